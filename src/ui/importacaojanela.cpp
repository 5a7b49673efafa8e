#include "ui/importacaojanela.h"

#include <QTableView>

#include "core/dialogos.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "ui/grade.h"
#include "ui/trabalholongo.h"

bool ArquivoParaImportar(const QString& caminho) {
  if (caminho.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("arquivo origem não definido"));
    return false;
  }
  if (!ExisteArquivo(caminho)) {
    dialogos().mostraMensagem(QStringLiteral("arquivo ") + caminho + QStringLiteral(" não encontrado"));
    return false;
  }
  return true;
}

bool ExcluiImportacaoDaLista(QWidget* janela, QTableView* lista, QString& codImporta,
                             const std::function<void(int, const std::function<void()>&)>& exclui,
                             const std::function<void()>& depois, const TextosExclusao& textos) {
  const QString escolhida = TextoDaLinhaAtual(lista, QStringLiteral("CODIGO"));
  // An empty list (or no row chosen) is said at once; the question comes only with a code.
  bool temCodigo = false;
  const int codigo = escolhida.toInt(&temCodigo);
  if (!temCodigo) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma importação selecionada na lista"));
    return false;
  }
  // A No leaves everything as it was, the import the window works on too.
  if (!PerguntaSimNao(textos.pergunta + escolhida)) return false;
  codImporta = escolhida;
  {
    TrabalhoLongo trabalho(janela);
    exclui(codigo, [&trabalho] { trabalho.Anda(); });
    depois();
  }
  dialogos().mostraMensagem(textos.concluida);
  // Enter goes to the list again, not to the deletion of the next import.
  lista->setFocus();
  return true;
}

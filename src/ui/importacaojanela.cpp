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
                             const std::function<void()>& depois) {
  codImporta = TextoDaLinhaAtual(lista, QStringLiteral("CODIGO"));
  // An empty list (or no row chosen) is said at once; the question comes only with a code.
  bool escolhida = false;
  const int codigo = codImporta.toInt(&escolhida);
  if (!escolhida) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma importação selecionada na lista"));
    return false;
  }
  if (!PerguntaSimNao(QStringLiteral("exclui a importação código ") + codImporta)) return false;
  {
    TrabalhoLongo trabalho(janela);
    exclui(codigo, [&trabalho] { trabalho.Anda(); });
    depois();
  }
  dialogos().mostraMensagem(QStringLiteral("Ok. exclusão concluída"));
  // Enter goes to the list again, not to the deletion of the next import.
  lista->setFocus();
  return true;
}

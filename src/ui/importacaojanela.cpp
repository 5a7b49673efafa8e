/*
 * Holds the steps the import pages share. ArquivoParaImportar checks a path before an import,
 * CriaGrupoImportacao builds the path field, its two buttons and the line counter, and
 * DefineArquivoParaImportar fills the path from a file dialog. ExcluiImportacaoDaLista reads the
 * code in the list's current row, asks, runs the deletion as long work, then stores the code and
 * refreshes through depois. ExcluiImportacaoComBarra wraps that deletion so that its progress,
 * tables emptied over their total, moves a progress bar.
 */
#include "ui/importacaojanela.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "ui/componentes.h"
#include "ui/grade.h"
#include "ui/trabalholongo.h"

bool ArquivoParaImportar(const QString& caminho) {
  if (caminho.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("arquivo origem não definido"));
    return false;
  }
  // The message names the path that was not found.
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
  // An empty text, from an empty list or a grid with no query, fails toInt just as a non-numeric
  // text does.
  const int codigo = escolhida.toInt(&temCodigo);
  if (!temCodigo) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma importação selecionada na lista"));
    return false;
  }
  // A No leaves everything as it was, the import the window works on too.
  if (!PerguntaSimNao(textos.pergunta + escolhida)) return false;
  {
    // The block ends the long work before the closing message; if exclui throws, trabalho is still
    // destroyed on the way out, and codImporta and depois are skipped.
    TrabalhoLongo trabalho(janela);
    // A refusal (the import is being written by another program now) changes nothing either.
    exclui(codigo, [&trabalho] { trabalho.Anda(); });
    // codImporta changes only after exclui has returned without throwing.
    codImporta = escolhida;
    depois();
  }
  dialogos().mostraMensagem(textos.concluida);
  // Enter goes to the list again, not to the deletion of the next import.
  lista->setFocus();
  return true;
}

GrupoImportacao CriaGrupoImportacao(QWidget* pai, const char* nomeGrupo, const char* nomeCaminho,
                                    const char* nomeDefinir, const char* nomeImportar, const char* nomeContagem) {
  GrupoImportacao r;
  r.grupo = Cria<QGroupBox>(pai, nomeGrupo, QStringLiteral(" DEFINIR ARQUIVO A IMPORTAR "));
  auto* g = new QVBoxLayout(r.grupo);
  r.caminho = Cria<QLineEdit>(r.grupo, nomeCaminho);
  g->addWidget(r.caminho);
  r.definir = CriaBotao(r.grupo, nomeDefinir, QStringLiteral("Definir"));
  r.importar = CriaBotao(r.grupo, nomeImportar, QStringLiteral("Importar"));
  g->addLayout(LinhaDeBotoes({r.definir, r.importar}));
  auto* contagem = new QHBoxLayout;
  contagem->addWidget(new QLabel(QStringLiteral("LINHAS LIDAS: "), r.grupo));
  r.contagem = CriaRotulo(r.grupo, nomeContagem);
  contagem->addWidget(r.contagem);
  contagem->addStretch();
  g->addLayout(contagem);
  return r;
}

void DefineArquivoParaImportar(QLineEdit* caminho, const QString& titulo) {
  const QString atual = caminho->text();
  const QString arquivo =
      dialogos().arquivoParaAbrir(titulo, atual.isEmpty() ? QString() : QFileInfo(atual).path(),
                                  QStringLiteral("Arquivos texto (*.txt);;Todos os arquivos (*)"));
  // A cancelled dialog gives an empty name and the path shown stays.
  if (!arquivo.isEmpty()) caminho->setText(arquivo);
}

bool ExcluiImportacaoComBarra(QWidget* janela, QTableView* lista, QProgressBar* barra, QString& codImporta,
                              const std::function<void(int, const std::function<void(int, int)>&)>& exclui,
                              const std::function<void()>& depois, const TextosExclusao& textos) {
  return ExcluiImportacaoDaLista(
      janela, lista, codImporta,
      [barra, &exclui](int cod, const std::function<void()>& anda) {
        // The bar starts from zero each time, whatever an earlier deletion left in it.
        barra->setValue(0);
        barra->show();
        // Esconde hides the bar when this lambda is left, normally or by an exception from exclui,
        // so a refused deletion does not leave the bar on screen.
        struct Esconde {
          QProgressBar* barra;
          ~Esconde() { barra->hide(); }
        } esconde{barra};
        exclui(cod, [barra, &anda](int feitas, int total) {
          // The maximum is set on every call from the total passed in: after 3 of 8 tables the bar
          // stands at 3 of 8.
          barra->setMaximum(total);
          barra->setValue(feitas);
          anda();
        });
      },
      depois, textos);
}

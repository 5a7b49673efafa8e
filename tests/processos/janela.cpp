// A program the tests start to end the window program by a signal at a moment of their choice. It
// runs the program as sped's main does (RodaPrograma), on the database of a folder (its sped.cfg and
// DADOS), and drives the windows as a user would. With "ociosa" it only shows the main window and
// prints "pronta"; with "importa ARQUIVO" it opens the database, then the EFD ICMS/IPI window, and
// imports ARQUIVO there, answering the boxes shown before a signal (the file's folder and name, the
// end), and prints "aguardando" once the counter says that the import waits for another program,
// "importando" once it counts lines. With "pergunta-dma ARQUIVO" it opens the database, then the
// DMA window, chooses ARQUIVO for "Importar Novo" and prints "pergunta" once the question
// "importa a DMA do texto …?" is open, which it leaves unanswered. With "na-tela MS" it holds its
// main thread MS milliseconds once its signals are taken (the program's own threads run meanwhile)
// before it makes the application, as a busy machine may; then it prints "pronta", the main window's
// system id and the centre of "Abre Banco de Dados" in it, and "aberto" once a click opened the
// database, and is left to be closed as a user closes it. It keeps no timer of its own that would
// wake the event loop meanwhile. Its standard error and its exit code are the program's; its
// standard output is its own and the program's.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QStackedWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/tfrinisped2.h"
#include "core/programa.h"
#include "core/sinais.h"
#include "ui/avisoespera.h"
#include "dma/tfrdmabahia.h"
#include "efd_icms/tfrspedefdicmsipi.h"

namespace {

void diz(const char* texto) {
  std::printf("%s\n", texto);
  std::fflush(stdout);
}

QString arquivoDma;  // "pergunta-dma": the file chosen in the file dialog

// Answers the boxes (but the DMA's question, which stays open), chooses the DMA file, and says
// once what the import's counter shows, at every turn of the loop (the import's own turns included).
void vigia() {
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
    static bool perguntou = false;
    if (!caixa->text().startsWith(QStringLiteral("importa a DMA do texto"))) caixa->accept();
    else if (!perguntou) {
      perguntou = true;
      diz("pergunta");
    }
  }
  if (auto* dialogo = qobject_cast<QFileDialog*>(modal); dialogo && !arquivoDma.isEmpty()) {
    dialogo->selectFile(arquivoDma);
    QMetaObject::invokeMethod(dialogo, "accept");
  }
  static bool aguardando = false, importando = false;
  if (!FrSpedEfdIcmsIpi) return;
  const QString contador = FrSpedEfdIcmsIpi->Label13->text();
  if (!aguardando && contador.startsWith(QStringLiteral("aguardando"))) {
    aguardando = true;
    diz("aguardando");
  }
  bool numero = false;
  if (!importando && contador.toLongLong(&numero) > 0 && numero) {
    importando = true;
    diz("importando");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The box of a wait inside the engine, started by the program itself (ui/avisoespera.h).
  if (const int caixa = RodaAvisoDeEspera(argc, argv); caixa >= 0) return caixa;
  InstalaSinais();
  const bool naTela = argc == 4 && std::strcmp(argv[2], "na-tela") == 0;
  if (naTela) ::usleep(useconds_t(std::atoi(argv[3])) * 1000);
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool importa = args.size() == 4 && args[2] == QLatin1String("importa");
  const bool perguntaDma = args.size() == 4 && args[2] == QLatin1String("pergunta-dma");
  if (!importa && !perguntaDma && !naTela && !(args.size() == 3 && args[2] == QLatin1String("ociosa"))) {
    std::fprintf(stderr, "uso: sped-janela PASTA ociosa|importa ARQUIVO|pergunta-dma ARQUIVO|na-tela MS\n");
    return 2;
  }
  // The folder and the file are the current folder's when relative.
  DefineCaminhoPrograma(QFileInfo(args[1]).absoluteFilePath() + "/sped");
  const QString arquivo = args.size() == 4 ? QFileInfo(args[3]).absoluteFilePath() : QString();
  if (perguntaDma) arquivoDma = arquivo;
  return RodaPrograma(app, [importa, perguntaDma, naTela, arquivo] {
    if (naTela) {
      // Once the window manager has placed and sized the window; a click that opens the database
      // turns the window to its modules' page.
      QTimer::singleShot(1500, [] {
        const QPoint centro = FrIniSped2->Button1->mapTo(FrIniSped2, FrIniSped2->Button1->rect().center());
        std::printf("pronta %llu %d %d\n", static_cast<unsigned long long>(FrIniSped2->winId()), centro.x(), centro.y());
        std::fflush(stdout);
      });
      QObject::connect(FrIniSped2->PageControl1, &QStackedWidget::currentChanged, [](int pagina) {
        if (pagina == 1) diz("aberto");
      });
      return;
    }
    if (!importa && !perguntaDma) {
      QTimer::singleShot(0, [] { diz("pronta"); });
      return;
    }
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, vigia);
    relogio->start(20);
    if (perguntaDma) {
      QTimer::singleShot(0, [] {
        FrIniSped2->Button1->click();  // "Abre Banco de Dados"
        // In the DMA window's own loop: "Importar Novo", whose file dialog vigia answers.
        QTimer::singleShot(0, [] { FrDmaBahia->Button11->click(); });
        FrIniSped2->Button5->click();  // "DMA - BAHIA", shown modally
      });
      return;
    }
    QTimer::singleShot(0, [arquivo] {
      FrIniSped2->Button1->click();  // "Abre Banco de Dados"
      // In the module window's own loop: its import page, the file, "Importar".
      QTimer::singleShot(0, [arquivo] {
        FrSpedEfdIcmsIpi->Button1->click();
        FrSpedEfdIcmsIpi->Edit1->setText(arquivo);
        FrSpedEfdIcmsIpi->Button10->click();
      });
      FrIniSped2->Button4->click();  // "EFD ICMS/IPI", shown modally
    });
  });
}

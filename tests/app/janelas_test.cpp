// The main window driven as a user would, offscreen, by the object names of its controls.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/tfrinisped2.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/sinais.h"
#include "core/tibtabmovra.h"
#include "dma/tfrdmabahia.h"
#include "ecd/tfrspedecd.h"
#include "ecf/tfrspedecf.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "fb/abertura.h"
#include "support/banco_teste.h"
#include "support/modal.h"
#include "ui/tfrmenssped.h"
#include "ui/trabalholongo.h"

using testing_support::NaProximaJanelaModal;

namespace {

struct Programa {
  testing_support::TempDir dir;
  testing_support::ProgramaEm em{dir.path()};
  DialogosGravados dialogos;
  Programa() { CriaJanelas(); }
  ~Programa() { DestroiJanelas(); }
  template <class T>
  T* achar(const char* nome) {
    return FrIniSped2->findChild<T*>(nome);
  }
};

// The shape of the cursor the application shows over its windows; -1 for the normal one.
int cursorAtual() { return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1; }

// Records the cursor and the status line at each turn of the event loop until its timer stops: a
// timer runs only while the loop turns, so its records show that the window keeps painting.
// aCada runs after each record.
struct Observador {
  QList<int> cursores;
  QStringList textos;
  std::function<void()> aCada;
  QTimer relogio;
  explicit Observador(QLabel* status) {
    QObject::connect(&relogio, &QTimer::timeout, [this, status] {
      cursores << cursorAtual();
      textos << status->text();
      if (aCada) aCada();
    });
    relogio.start(0);
  }
};

// "Abre Banco de Dados" pressed while another program keeps the opening waiting: once the wait shows
// its "Cancelar", sai leaves it (given the button). Returns the sentence the status bar showed then.
QString AbreESaiDaEspera(QLabel* status, const std::function<void(QPushButton*)>& sai) {
  Observador o(status);
  QString visto;
  o.aCada = [&] {
    auto* cancelar = FrIniSped2->findChild<QPushButton*>("CancelarEspera");
    if (!cancelar || !visto.isEmpty()) return;
    visto = status->text();
    sai(cancelar);
  };
  FrIniSped2->findChild<QPushButton*>("Button1")->click();
  return visto;
}

TEST(JanelaPrincipal, OpensTheDatabaseOpensEachModuleAndReturns) {
  Programa p;
  FrIniSped2->show();
  EXPECT_EQ(p.achar<QLabel>("Label1")->text(), "Sistema Movra e DMA-BA");
  EXPECT_TRUE(FrIniSped2->windowTitle().startsWith("sped, Versão de "));
  auto* paginas = p.achar<QStackedWidget>("PageControl1");
  EXPECT_EQ(paginas->currentIndex(), 0);

  p.achar<QPushButton>("Button1")->click();
  ASSERT_EQ(paginas->currentIndex(), 1) << p.dialogos.mensagens.join("\n").toStdString();
  EXPECT_TRUE(QFile::exists(p.dir.path() + "/DADOS/DBMOVRA.GDB"));
  EXPECT_EQ(p.achar<QLabel>("StatusBar1Painel0")->text(), "LOCALHOST");
  EXPECT_EQ(p.achar<QLabel>("StatusBar1Painel1")->text(), p.dir.path() + "/DADOS  -  DBMOVRA.GDB");

  // Each window opens maximized; a module window's caption and header title name its module.
  struct Caso {
    const char* botao;
    const char* janela;
    const char* legenda;
    const char* cabecalho;  // null: a window without the module title
  } casos[] = {
      {"Button2", "FrSpedECD", "Escrituração Contábil Digital (ECD) - sped, Versão de ", "Escrituração Contábil Digital (ECD)"},
      {"Button3", "FrSpedEcf", "Sistema Movra - E. Contábil Fiscal (ECF) - sped, Versão de ",
       "Sistema Movra - E. Contábil Fiscal (ECF)"},
      {"Button4", "FrSpedEfdIcmsIpi", "Sistema Movra - EFD - ICMS/IPI - sped, Versão de ", "Sistema Movra - EFD - ICMS/IPI"},
      {"Button8", "FrEfdContribuicoes", "SPED - EFD-CONTRIBUIÇÕES - sped, Versão de ", "SPED   -    EFD-CONTRIBUIÇÕES"},
      {"Button5", "FrDmaBahia", "DMA - BAHIA - sped, Versão de ", "DMA - BAHIA"},
      {"Button6", "FrMontaSql", "MONTA CONSULTAS SQL", nullptr},
      {"Button7", "FrAjustaDbSped", "AJUSTA DB SPED", nullptr}};
  for (const Caso& c : casos) {
    QString aberta, titulo, cabecalho;
    bool maximizada = false;
    NaProximaJanelaModal([&](QDialog* d) {
      aberta = d->objectName();
      titulo = d->windowTitle();
      maximizada = d->windowState() & Qt::WindowMaximized;
      if (auto* l = d->findChild<QLabel*>("Cabecalho")) cabecalho = l->text();
    });
    p.achar<QPushButton>(c.botao)->click();
    EXPECT_EQ(aberta, c.janela);
    EXPECT_TRUE(titulo.startsWith(QString::fromUtf8(c.legenda))) << titulo.toStdString();
    EXPECT_TRUE(maximizada) << c.janela;
    EXPECT_EQ(cabecalho, c.cabecalho ? QString::fromUtf8(c.cabecalho) : QString()) << c.janela;
  }
  EXPECT_TRUE(p.dialogos.excecoes.isEmpty()) << p.dialogos.excecoes.join("\n").toStdString();

  // Esc on the second page is "&Retornar": the database closes, the status bar empties.
  QTest::keyClick(p.achar<QPushButton>("Button2"), Qt::Key_Escape);
  EXPECT_EQ(paginas->currentIndex(), 0);
  EXPECT_FALSE(dmdbMovra->db.connected());
  EXPECT_TRUE(p.achar<QLabel>("StatusBar1Painel0")->text().isEmpty());
  // Opening again goes through the whole opening, which now finds everything in place.
  p.achar<QPushButton>("Button1")->click();
  EXPECT_EQ(paginas->currentIndex(), 1);
  EXPECT_EQ(p.dialogos.mensagens.size(), 1);  // only the creation message of the first opening
}

TEST(JanelaPrincipal, TheOpeningShowsAWaitCursorKeepsPaintingAndRestoresTheCursorOnEveryPath) {
  Programa p;
  // Messages record the cursor they were shown with.
  struct DialogosComCursor : DialogosGravados {
    QList<int> cursores;
    void mostraMensagem(const QString& t) override {
      cursores << cursorAtual();
      DialogosGravados::mostraMensagem(t);
    }
    void mostraErro(const QString& t) override {
      cursores << cursorAtual();
      DialogosGravados::mostraErro(t);
    }
  } dialogos;
  FrIniSped2->show();
  auto* status = p.achar<QLabel>("StatusBar1Painel1");
  Observador o(status);  // during the creation, the window keeps painting
  p.achar<QPushButton>("Button1")->click();
  o.relogio.stop();
  ASSERT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 1) << dialogos.mensagens.join("\n").toStdString();
  ASSERT_FALSE(o.cursores.isEmpty());
  EXPECT_EQ(o.cursores, QList<int>(o.cursores.size(), int(Qt::WaitCursor)));
  EXPECT_TRUE(o.textos.contains("criando as tabelas do banco de dados: 563 de 563")) << o.textos.join("|").toStdString();
  EXPECT_EQ(dialogos.cursores, QList<int>{-1});  // "criado", shown with the normal cursor
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(status->text(), p.dir.path() + "/DADOS  -  DBMOVRA.GDB");

  // A failed opening gives the cursor back too.
  p.achar<QPushButton>("BitBtn1")->click();
  QFile f(p.dir.path() + "/DADOS/DBMOVRA.GDB");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray(8192, 'x'));
  f.close();
  p.achar<QPushButton>("Button1")->click();
  EXPECT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_EQ(dialogos.cursores, (QList<int>{-1, -1}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While another program creates the database, the opening shows that it waits (the wait cursor and
// the sentence in the status bar, "Cancelar" beside it) and keeps painting. "Cancelar", Esc or
// closing the window leave the wait, long before it would give up, with nothing done (no database,
// nothing of its making, the creation's lock never taken), and the user is told so plainly. Once
// the other lets the lock go, an opening that waits opens what the other made.
TEST(JanelaPrincipal, WhileAnotherProgramCreatesTheDatabaseTheOpeningWaitsCanBeLeftAndThenOpensIt) {
  testing_support::BancoDeTeste feito(false);  // what the other program makes
  Programa p;
  FrIniSped2->show();
  const QString final = p.dir.path() + "/DADOS/DBMOVRA.GDB";
  ASSERT_TRUE(QDir().mkpath(p.dir.path() + "/DADOS"));
  QLockFile outro(final + ".trava");
  ASSERT_TRUE(outro.tryLock(0));
  auto* status = p.achar<QLabel>("StatusBar1Painel1");
  const QString sentenca = QString::fromUtf8("outro programa está criando o banco de dados: aguarde… (");
  const int espera = IbTabMovra.EsperaCriacaoMs;
  IbTabMovra.EsperaCriacaoMs = 20000;  // a fault fails the test, not after three minutes
  const struct Caso {
    const char* nome;
    std::function<void(QPushButton*)> sai;
  } casos[] = {{"Cancelar", [](QPushButton* cancelar) { cancelar->click(); }},
               {"Esc", [](QPushButton*) { QTest::keyClick(FrIniSped2->focusWidget(), Qt::Key_Escape); }},
               {"janela fechada", [](QPushButton*) { FrIniSped2->close(); }}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    p.dialogos.mensagens.clear();
    const QString visto = AbreESaiDaEspera(status, c.sai);
    QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);  // the main window closed asks it
    EXPECT_TRUE(visto.startsWith(sentenca)) << visto.toStdString();
    EXPECT_EQ(p.dialogos.mensagens, QStringList{"A abertura do banco de dados " + final +
                                                 " foi cancelada enquanto esperava outro programa: nada foi feito nele."});
    EXPECT_TRUE(p.dialogos.erros.isEmpty()) << p.dialogos.erros.join("\n").toStdString();
    EXPECT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(QDir(p.dir.path() + "/DADOS").entryList(QDir::Files | QDir::Hidden), QStringList{"DBMOVRA.GDB.trava"});
    EXPECT_EQ(FrIniSped2->findChild<QPushButton*>("CancelarEspera"), nullptr);
    EXPECT_EQ(status->parentWidget()->objectName(), "StatusBar1Linha1");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    FrIniSped2->show();
  }
  p.dialogos.mensagens.clear();
  Observador o(status);
  o.aCada = [&] {
    if (o.textos.size() != 5) return;  // the other program is done: its database, then its lock
    QFile::copy(feito.caminhoBanco(), final);
    outro.unlock();
  };
  p.achar<QPushButton>("Button1")->click();
  IbTabMovra.EsperaCriacaoMs = espera;
  o.relogio.stop();
  ASSERT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 1)
      << (p.dialogos.mensagens + p.dialogos.erros).join("\n").toStdString();
  ASSERT_GE(o.textos.size(), 5);
  EXPECT_EQ(o.cursores, QList<int>(o.cursores.size(), int(Qt::WaitCursor)));
  EXPECT_TRUE(o.textos[4].startsWith(sentenca)) << o.textos.join("|").toStdString();
  EXPECT_TRUE(p.dialogos.mensagens.isEmpty() && p.dialogos.erros.isEmpty())
      << (p.dialogos.mensagens + p.dialogos.erros).join("\n").toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(status->text(), p.dir.path() + "/DADOS  -  DBMOVRA.GDB");
}

// While another program attaches to the database (it holds the opening's gate), the opening says
// so in the status bar with "Cancelar" beside it; Cancelar leaves the wait with nothing opened, and
// the user is told so plainly, not as an error. Once the gate is free, the opening goes on.
TEST(JanelaPrincipal, WhileAnotherProgramAttachesTheOpeningWaitsAndCanBeLeft) {
  testing_support::BancoDeTeste feito(false);
  Programa p;
  FrIniSped2->show();
  const QString final = p.dir.path() + "/DADOS/DBMOVRA.GDB";
  ASSERT_TRUE(QDir().mkpath(p.dir.path() + "/DADOS"));
  ASSERT_TRUE(QFile::copy(feito.caminhoBanco(), final));
  const int portao =
      ::open(QFile::encodeName(fb::OpeningGate::fileOf(final)).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(portao, LOCK_EX | LOCK_NB), 0);
  const QString visto =
      AbreESaiDaEspera(p.achar<QLabel>("StatusBar1Painel1"), [](QPushButton* cancelar) { cancelar->click(); });
  EXPECT_TRUE(visto.startsWith(QString::fromUtf8("outro programa está abrindo o banco de dados: aguarde… (")))
      << visto.toStdString();
  EXPECT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_EQ(p.dialogos.mensagens, QStringList{"A abertura do banco de dados " + final +
                                               " foi cancelada enquanto esperava outro programa: nada foi feito nele."});
  EXPECT_TRUE(p.dialogos.erros.isEmpty()) << p.dialogos.erros.join("\n").toStdString();
  EXPECT_EQ(FrIniSped2->findChild<QPushButton*>("CancelarEspera"), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ::close(portao);
  p.achar<QPushButton>("Button1")->click();
  EXPECT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 1)
      << (p.dialogos.mensagens + p.dialogos.erros).join("\n").toStdString();
}

TEST(JanelaPrincipal, KeepsTheRemindersInTheirFile) {
  Programa p;
  FrIniSped2->show();
  auto* memo = p.achar<QPlainTextEdit>("Memo1");
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  FrIniSped2->close();  // nothing changed: no file
  EXPECT_FALSE(QFile::exists(p.dir.path() + "/LembretesSped.txt"));
  FrIniSped2->show();
  memo->setPlainText(QString::fromUtf8("pagar DARF – março"));
  QTest::keyClick(memo, Qt::Key_Escape);  // Esc on the first page closes, saving first
  EXPECT_FALSE(FrIniSped2->isVisible());
  EXPECT_EQ(testing_support::readFile(p.dir.path() + "/LembretesSped.txt"), QByteArray("pagar DARF \x96 mar\xE7o\r\n"));
  FrIniSped2->show();
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("pagar DARF – março"));
}

// SIGTERM, SIGINT and SIGHUP end the program as closing its main window does: the reminders typed
// are kept, the event loop ends with 128 + the signal, and the standard error names the signal
// once. The test takes the signals as the program's main does and sends each to itself.
TEST(JanelaPrincipal, ASignalEndsTheProgramAsClosingTheWindowKeepingTheReminders) {
  static const bool vigiados = (InstalaSinais(), VigiaSinais(), true);
  ASSERT_TRUE(vigiados);
  struct Caso {
    int sinal;
    const char* nome;
  } casos[] = {{SIGTERM, "SIGTERM (pedido de término do programa"},
               {SIGINT, "SIGINT (Ctrl+C no terminal)"},
               {SIGHUP, "SIGHUP (o terminal que iniciou o programa foi fechado)"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Programa p;
    FrIniSped2->show();
    p.achar<QPlainTextEdit>("Memo1")->setPlainText(QString::fromUtf8("pagar DARF – março"));
    QTimer limite;  // a signal that never ends the loop fails the test instead of hanging it
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    limite.start(20000);
    testing::internal::CaptureStderr();
    ::kill(getpid(), c.sinal);
    // As main says it: the loop may end with the 0 of the last window closed.
    const int cru = QApplication::exec();
    const int codigo = CodigoDeSaida(cru);
    const QString erro = QString::fromStdString(testing::internal::GetCapturedStderr());
    SimulaSinal(0);
    // The last window closed asked the application to quit too, after the loop had ended: that
    // request goes, so that the next case's loop ends by its own signal.
    QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
    EXPECT_EQ(codigo, 128 + c.sinal);
    EXPECT_FALSE(FrIniSped2->isVisible());
    EXPECT_EQ(testing_support::readFile(p.dir.path() + "/LembretesSped.txt"), QByteArray("pagar DARF \x96 mar\xE7o\r\n"));
    EXPECT_EQ(erro.count(QStringLiteral("o programa recebeu o sinal %1").arg(QString::fromUtf8(c.nome))), 1)
        << erro.toStdString();
  }
}

// Every module window shows the wait of its import the same way (they share it): on its import
// page the counter, which showed the count of an import before, takes the whole sentence across its
// row with "Cancelar" beside it, within the window, whose width stays, also with the validator's file
// names (175 characters, no space); Esc leaves the wait; after it the counter is empty and the button
// gone.
TEST(JanelaPrincipal, EveryModuleWindowShowsTheWaitWholeWithItsWayOut) {
  Programa p;
  QString longo;
  while (longo.size() < 171) longo += QStringLiteral("SPEDEFDICMSIPI_12345678000190_20230101_");
  longo = longo.left(171) + QStringLiteral(".txt");
  const QString motivos[] = {
      QString::fromUtf8("aguardando: outro programa (processo 4242) está importando o arquivo ecd.txt (ECD, importação "
                        "código 2) neste banco de dados; a importação do arquivo arquivo-de-nome-comprido.txt começa "
                        "quando aquela terminar."),
      QString::fromUtf8("aguardando: outro programa (processo 4242) está importando o arquivo %1 (ECD, importação código "
                        "2) neste banco de dados; a importação do arquivo %2 começa quando aquela terminar.")
          .arg(longo, "E" + longo.mid(1))};
  struct Caso {
    QDialog* janela;
    const char* contador;
  } casos[] = {{FrSpedECD, "Label69"},
               {FrSpedEcf, "Label58"},
               {FrSpedEfdIcmsIpi, "Label13"},
               {FrEfdContribuicoes, "LabelLinhasLidas"},
               {FrDmaBahia, "LabelLinhas"}};
  for (const Caso& c : casos) {
    for (const QString& motivo : motivos) {
      SCOPED_TRACE(c.janela->objectName().toStdString() + " " + std::to_string(motivo.size()));
      auto* rotulo = c.janela->findChild<QLabel*>(c.contador);
      ASSERT_NE(rotulo, nullptr);
      // Its import page in view, as the user has it.
      for (QWidget* w = rotulo; w && w != c.janela; w = w->parentWidget())
        if (auto* paginas = qobject_cast<QStackedWidget*>(w->parentWidget())) paginas->setCurrentWidget(w);
      c.janela->resize(1280, 800);
      c.janela->show();
      QTest::qWait(20);
      const int largura = c.janela->width();
      bool desistiu = false;
      {
        TrabalhoLongo trabalho(c.janela);
        trabalho.MostraContagem(rotulo, 2007);
        for (int segundos = 0; segundos < 3; ++segundos) trabalho.MostraEspera(rotulo, motivo, segundos);
        auto* cancelar = c.janela->findChild<QPushButton*>("CancelarEspera");
        ASSERT_NE(cancelar, nullptr);
        // Every letter, wherever a long name may break.
        EXPECT_EQ(rotulo->text().remove(QChar(0x200B)), motivo + " (2 s)");
        // The sentence stands in the counter's place in its row (in the area that would scroll it in
        // a lower window), the button beside it.
        auto* area = c.janela->findChild<QScrollArea*>("RolagemEspera");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(rotulo->parentWidget(), area->viewport());
        EXPECT_TRUE(cancelar->isVisible());
        EXPECT_GE(cancelar->x(), area->x() + area->width());
        EXPECT_EQ(cancelar->parentWidget(), area->parentWidget());
        EXPECT_TRUE(c.janela->rect().contains(QRect(cancelar->mapTo(c.janela, QPoint()), cancelar->size())));
        EXPECT_TRUE(c.janela->rect().contains(QRect(area->mapTo(c.janela, QPoint()), area->size())));
        EXPECT_GT(rotulo->width(), c.janela->width() / 2);
        // Every line in view: the window has room for them.
        EXPECT_GE(rotulo->height(), rotulo->heightForWidth(rotulo->width()));
        EXPECT_EQ(area->viewport()->height(), rotulo->height());
        EXPECT_LE(c.janela->minimumSizeHint().width(), largura);
        // Nothing asks the window to grow: the sentence's narrowest form fits within the label's row.
        EXPECT_LE(rotulo->minimumSizeHint().width(), rotulo->width());
        EXPECT_FALSE(trabalho.Desistiu());
        QTest::keyClick(rotulo, Qt::Key_Escape);
        desistiu = trabalho.Desistiu();
      }
      QTest::qWait(20);
      EXPECT_TRUE(desistiu);
      EXPECT_TRUE(c.janela->isVisible());  // Esc left the wait, not the window
      EXPECT_EQ(c.janela->width(), largura);
      EXPECT_TRUE(rotulo->text().isEmpty());
      EXPECT_EQ(c.janela->findChild<QPushButton*>("CancelarEspera"), nullptr);
      EXPECT_EQ(c.janela->findChild<QScrollArea*>("RolagemEspera"), nullptr);
      EXPECT_TRUE(rotulo->isVisible());  // the counter back in its place
      c.janela->hide();
    }
  }
}

TEST(JanelaPrincipal, AFailedOpeningStaysOnTheFirstPage) {
  Programa p;
  QFile cfg(p.dir.path() + "/sped.cfg");
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
  cfg.write("[CONEXAO]\nSERVIDOR=LOCALHOST\nUSUARIO=SYSDBA\nSENHA=\n");
  cfg.close();
  FrIniSped2->show();
  p.achar<QPushButton>("Button1")->click();
  EXPECT_EQ(p.achar<QStackedWidget>("PageControl1")->currentIndex(), 0);
  ASSERT_EQ(p.dialogos.erros.size(), 1);
  EXPECT_TRUE(p.dialogos.erros[0].contains("a senha da seção CONEXAO do arquivo " + p.dir.path() + "/sped.cfg está vazia"))
      << p.dialogos.erros[0].toStdString();
  EXPECT_TRUE(p.achar<QLabel>("StatusBar1Painel1")->text().isEmpty());
}

TEST(JanelaPrincipal, AFailureWhileShowingReachesTheExceptionBox) {
  Programa p;
  QDir(p.dir.path()).mkdir("LembretesSped.txt");  // a folder where the reminders file should be
  FrIniSped2->show();
  ASSERT_EQ(p.dialogos.excecoes.size(), 1);
  EXPECT_TRUE(p.dialogos.excecoes[0].contains("LembretesSped.txt")) << p.dialogos.excecoes[0].toStdString();
  EXPECT_TRUE(FrIniSped2->isVisible());
}

TEST(JanelaMensagens, NumbersTheLinesAndSavesTwoFiles) {
  testing_support::TempDir d;
  DialogosGravados dialogos;
  TFrMensSped w;
  w.Preenche("erro rotina X: falhou", {"SELECT a, b", "(", "FROM \"T\""});
  EXPECT_EQ(w.StringGrid1->rowCount(), 3);
  w.Preenche("de novo", {});
  EXPECT_EQ(w.StringGrid1->rowCount(), 1);
  w.Preenche("erro rotina X: falhou", {"SELECT a, b", "(", "FROM \"T\""});
  EXPECT_EQ(w.StringGrid1->item(2, 0)->text(), "3");
  dialogos.arquivos.push_back(d.file("erro.txt"));
  w.Button1Click();
  EXPECT_EQ(testing_support::readFile(d.file("erro.txt1.txt")), QByteArray("erro rotina X: falhou\r\n"));
  EXPECT_EQ(testing_support::readFile(d.file("erro.txt2.txt")),
            QByteArray("1,\"SELECT a, b\"\r\n2,(\r\n3,\"FROM \"\"T\"\"\"\r\n"));
  w.Button1Click();  // cancelled: nothing written
}

TEST(JanelaMensagens, AfterSavingEnterClosesTheWindow) {
  testing_support::TempDir d;
  DialogosGravados dialogos;
  TFrMensSped w;
  bool fechou = false;
  QObject::connect(&w, &QDialog::rejected, [&] { fechou = true; });
  w.Preenche("erro rotina X: falhou", {"SELECT 1"});
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  dialogos.arquivos.push_back(d.file("erro.txt"));
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(d.file("erro.txt1.txt")));
  EXPECT_TRUE(w.BitBtn1->hasFocus());
  EXPECT_FALSE(w.Button1->isDefault());
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_TRUE(fechou);
  EXPECT_EQ(dialogos.arquivos.size(), 0u);  // no second "Salvar"
}

}  // namespace

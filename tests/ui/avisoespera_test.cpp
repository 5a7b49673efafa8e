// The box of a wait inside the engine: whichever way the user leaves it, the program it stands for
// is asked to end (SIGTERM), and it fits the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

#include "ui/avisoespera.h"

namespace {

// Each way out gets its own freshly started process, so a signal sent in one case cannot satisfy
// the next case's check.
TEST(AvisoDeEspera, EveryWayOutOfTheBoxAsksTheProgramToEnd) {
  const QString espera = QStringLiteral(
      "O Firebird espera há 3 s pelo banco de dados /tmp/x/DADOS/DBMOVRA.GDB: outro programa que tem o banco de dados "
      "aberto está parado (isql-fb, processo 4242). Deixe-o continuar (fg no terminal dele, ou kill -CONT 4242).");
  // The three exits are clicking the escape button, pressing Esc and closing the window, and
  // SCOPED_TRACE labels any failure with the exit's name.
  const std::vector<std::pair<const char*, std::function<void(QMessageBox*)>>> saidas{
      {"Cancelar", [](QMessageBox* c) { c->escapeButton()->click(); }},
      {"Esc", [](QMessageBox* c) { QTest::keyClick(c, Qt::Key_Escape); }},
      {"fechar a janela", [](QMessageBox* c) { c->close(); }},
  };
  for (const auto& [nome, sai] : saidas) {
    SCOPED_TRACE(nome);
    QProcess programa;
    // A 600-second sleep cannot finish on its own within the wait below, so only the box's exit
    // can end it.
    programa.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(programa.waitForStarted());
    std::unique_ptr<QMessageBox> caixa(CriaAvisoDeEspera(espera, pid_t(programa.processId())));
    caixa->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caixa.get()));
    EXPECT_TRUE(caixa->text().startsWith(espera));
    EXPECT_TRUE(caixa->text().contains(QStringLiteral("Cancelar termina este programa")));
    EXPECT_EQ(caixa->escapeButton()->text(), QStringLiteral("Cancelar"));
    // The whole frame, not just the client area, must lie inside the screen's available geometry.
    EXPECT_TRUE(caixa->screen()->availableGeometry().contains(caixa->frameGeometry()));
    EXPECT_TRUE(programa.state() == QProcess::Running);
    sai(caixa.get());
    ASSERT_TRUE(programa.waitForFinished(30000));
    // CrashExit shows the process was stopped by a signal, not by a normal exit.
    EXPECT_EQ(programa.exitStatus(), QProcess::CrashExit);  // ended by its signal
  }
}

TEST(AvisoDeEspera, OnlyTheBoxsArgumentsRunTheBox) {
  char nome[] = "sped", outro[] = "--outro", pid[] = "1", texto[] = "x";
  char* argv[] = {nome, outro, pid, texto, nullptr};
  // With a different option in argv[1], or with no arguments after the program name, the call
  // returns -1.
  EXPECT_EQ(RodaAvisoDeEspera(4, argv), -1);
  EXPECT_EQ(RodaAvisoDeEspera(1, argv), -1);
}

}  // namespace

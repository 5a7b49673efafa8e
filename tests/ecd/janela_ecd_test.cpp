// The ECD window as a user meets it on the screen: panels that take their room from the grids,
// the import counter shown whole with the wait cursor, the focus after a deletion, and the
// registers of the list that the system does not store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ecd/janela_ecd.h"
#include "ui/trabalholongo.h"

namespace {

// The window on the screen at the size of a small monitor, as a user has it.
struct JanelaNaTela : JanelaEcd {
  JanelaNaTela() {
    w->resize(1000, 700);
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // Imports a file of the given content through the import page; returns the last message.
  QString importa(const QByteArray& conteudo) {
    QFile f(b.dir.file(QStringLiteral("ecd%1.txt").arg(++arquivos)));
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    f.close();
    clica("Button25");
    b.dialogos.arquivos.push_back(f.fileName());
    clica("Button26");
    clica("Button27");
    return b.dialogos.mensagens.value(b.dialogos.mensagens.size() - 1);
  }
  int arquivos = 0;
};

QByteArray ecdPequeno() {
  return "|0000|LECD|01012021|31122021|EMPRESA LTDA|00123456000191|SP|123456789|3550308||0|0|1|0||N|0||0|N|\r\n"
         "|0001|0|\r\n"
         "|I200|L1|05032021|1.234,56|N||\r\n"
         "|I250|1.01|10|1.234,56|D|ARQ|H01|PAGAMENTO|P1|\r\n"
         "|I250|2.01|10|1.234,56|C|ARQ|H01|PAGAMENTO|P1|\r\n"
         "|9999|6|\r\n";
}

// What the end of the small file says: its 0001 line is not stored.
const QString kFimEcdPequeno = QString::fromUtf8(
    "ok. Arquivo lido.\n\nLinhas não gravadas (registros que o sistema não guarda ou linhas que não são de registro): "
    "1 (0001: 1).");

TEST(JanelaEcdNaTela, EditPanelsTakeTheirRoomFromTheGridNeverFromTheScreen) {
  JanelaNaTela j;
  const QSize tamanho = j.w->size();
  j.clica("ButtonLayouts");
  struct Nivel {
    const char* grade;
    const char* painel;
    const char* operacoes[4];  // NOVO, ALTERA, EXCLUI, VER
    const char* cancela;
    const char* descer;  // the grid whose row opens this level (null for the versions)
  } niveis[] = {
      {"DBGrid1", "GroupBox1", {"Button3", "Button4", "Button5", "Button6"}, "BitBtn5", nullptr},
      {"DBGrid2", "GroupBox2", {"Button8", "Button9", "Button10", "Button11"}, "BitBtn7", "DBGrid1"},
      {"DBGrid3", "GroupBox6", {"Button13", "Button14", "Button15", "Button16"}, "BitBtn9", "DBGrid2"},
      {"DBGrid4", "GroupBox9", {"Button18", "Button19", "Button20", "Button21"}, "BitBtn12", "DBGrid3"},
  };
  for (const Nivel& n : niveis) {
    if (n.descer) j.duploClique(n.descer, 1 < j.achar<QTableView>(n.descer)->model()->rowCount() ? 1 : 0);
    auto* grade = j.achar<QTableView>(n.grade);
    const bool temLinhas = grade->model()->rowCount() > 0;
    for (int op = 0; op < (temLinhas ? 4 : 1); ++op) {
      SCOPED_TRACE(std::string(n.painel) + " " + n.operacoes[op]);
      j.clica(n.operacoes[op]);
      QApplication::processEvents();
      auto* painel = j.achar<QGroupBox>(n.painel);
      ASSERT_TRUE(painel->isVisible());
      EXPECT_EQ(j.w->size(), tamanho);
      // The grid keeps a few rows in view beside the open panel.
      EXPECT_GE(grade->height(), grade->minimumHeight());
      EXPECT_GT(grade->minimumHeight(), 4 * grade->fontMetrics().height());
      // EXCLUI and VER show the row as it is; EXCLUI keeps its confirm button.
      const bool soLeitura = op >= 2;
      for (QLineEdit* e : painel->findChildren<QLineEdit*>())
        if (e->isEnabled()) {
          EXPECT_EQ(e->isReadOnly(), soLeitura) << e->objectName().toStdString();
        }
      j.clica(n.cancela);
      EXPECT_FALSE(painel->isVisible());
      EXPECT_TRUE(grade->hasFocus());  // back to the list the panel came from
    }
  }
  QApplication::processEvents();
  EXPECT_EQ(j.w->size(), tamanho);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaEcdNaTela, TheImportCounterIsShownWholeUnderTheWaitCursor) {
  JanelaNaTela j;
  auto* contador = j.achar<QLabel>("Label69");
  // A six-digit count in the window's own layout, as the counter of a large file shows it.
  j.clica("Button25");
  {
    TrabalhoLongo trabalho(j.w);
    trabalho.MostraContagem(contador, 312345);
    EXPECT_EQ(contador->text(), "312345");
    EXPECT_GE(contador->width(), contador->fontMetrics().horizontalAdvance("312345"));
  }
  // A real import: the wait cursor while it runs (the window paints meanwhile: the timer below
  // fires inside the import), the whole count at the end, the normal cursor after it.
  Qt::CursorShape durante = Qt::ArrowCursor;
  QTimer::singleShot(0, [&] {
    if (QApplication::overrideCursor()) durante = QApplication::overrideCursor()->shape();
  });
  contador->setMinimumWidth(0);
  EXPECT_EQ(j.importa(ecdPequeno()), kFimEcdPequeno);
  EXPECT_EQ(durante, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(contador->text(), "6");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_REG_I250"), 2);
  EXPECT_TRUE(j.achar("Button28")->hasFocus());  // next: the list of imported files
}

TEST(JanelaEcdNaTela, AfterADeletionEnterIsNoLongerADeletionAndUnstoredRegistersAreNamed) {
  JanelaNaTela j;
  ASSERT_EQ(j.importa(ecdPequeno()), kFimEcdPequeno);
  ASSERT_EQ(j.importa(ecdPequeno()), kFimEcdPequeno);
  j.clica("Button28");
  auto* lista = j.achar<QTableView>("DBGrid6");
  ASSERT_EQ(lista->model()->rowCount(), 2);

  // A register of the catalogue list that has no table of its own.
  j.duploClique("DBGrid6", 0);
  auto* registros = j.achar<QTableView>("DBGrid27");
  QAbstractItemModel* m = registros->model();
  while (m->canFetchMore({})) m->fetchMore({});
  int coluna = -1, linha = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == "TEXTO_REG") coluna = c;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, coluna).data().toString() == "I030") linha = r;
  ASSERT_GE(linha, 0);
  j.duploClique("DBGrid27", linha);
  EXPECT_EQ(j.b.dialogos.mensagens.last(),
            "o registro I030 não é armazenado pelo sistema: a importação não guarda as suas linhas");
  EXPECT_EQ(j.achar<QStackedWidget>("PageControlTab5")->currentWidget()->objectName(), "TabSheet5_3");
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
  j.clica("BitBtn20");

  lista->setCurrentIndex(lista->model()->index(0, 0));
  j.achar("BitBtn22")->setFocus();
  j.clica("BitBtn22");
  EXPECT_EQ(j.b.dialogos.mensagens.last(), "Ok. exclusão concluída");
  ASSERT_EQ(lista->model()->rowCount(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(lista->hasFocus());
  EXPECT_FALSE(j.achar("BitBtn22")->isDefault());
  // Enter now asks nothing.
  const auto perguntas = j.b.dialogos.perguntas.size();
  QTest::keyClick(lista, Qt::Key_Return);
  EXPECT_EQ(j.b.dialogos.perguntas.size(), perguntas);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 1);
}

}  // namespace

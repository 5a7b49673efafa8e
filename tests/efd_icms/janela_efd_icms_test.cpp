// The EFD ICMS/IPI window driven as a user would, offscreen, by the object names of its controls:
// import, the imports list, the choice of an import, and deletion; a stopped import and its way out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/arquivoini.h"
#include "core/travaimportacao.h"
#include "efd_icms/arquivo_efd.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "support/janela_teste.h"

namespace {

// The end of the import of arquivoEfd() begins so: what it holds that no table stores is named (its
// block 9 counts follow).
const QString kFimEfd = QString::fromUtf8(
    "ok. Arquivo lido.\n\nLinhas não gravadas (registros que o sistema não guarda ou linhas que não são de registro): "
    "1 (\"linha sem barras\" (sem '|' no início): 1 (linha 14)).\nLinhas de registros não previstos, guardadas como não previstas: "
    "2 (X999: 1; c100: 1).");

struct JanelaEfd : JanelaDeTeste<TFrSpedEfdIcmsIpi> {
  // The page in view, with the inner page of its page control.
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    for (const char* interno : {"PageControlTab3", "PageControlTab6", "PageControlTab8"})
      if (auto* s = p->findChild<QStackedWidget*>(interno)) return p->objectName() + "/" + s->currentWidget()->objectName();
    return p->objectName();
  }
  // "Definir" answered with the path, then "Importar".
  void importa(const QString& caminho) {
    b.dialogos.arquivos.push_back(caminho);
    clica("Button9");
    clica("Button10");
  }
};

TEST(JanelaEfdIcms, ImportListChooseAndDelete) {
  JanelaEfd j;
  EXPECT_EQ(j.pagina(), "TabSheet1");
  j.clica("Button1");
  EXPECT_EQ(j.pagina(), "TabSheet3/TabSheet3_1");
  EXPECT_TRUE(j.achar<QLineEdit>("Edit1")->text().isEmpty());
  j.clica("Button10");
  EXPECT_EQ(j.ultimaMensagem(), "arquivo origem não definido");
  j.achar<QLineEdit>("Edit1")->setText(j.b.dir.file("nenhum.txt"));
  j.clica("Button10");
  EXPECT_EQ(j.ultimaMensagem(), "arquivo " + j.b.dir.file("nenhum.txt") + " não encontrado");

  const QString caminho = j.grava("efd_01.txt", arquivoEfd());
  j.importa(caminho);
  EXPECT_EQ(j.achar<QLineEdit>("Edit1")->text(), caminho);
  ASSERT_EQ(j.b.dialogos.mensagens.size(), 4);
  EXPECT_EQ(j.b.dialogos.mensagens[2], j.b.dir.path() + "/\nefd_01.txt");
  EXPECT_TRUE(j.b.dialogos.mensagens[3].startsWith(kFimEfd)) << j.b.dialogos.mensagens[3].toStdString();
  EXPECT_TRUE(j.b.dialogos.mensagens[3].contains("O registro |9999| informa 52 linhas; o arquivo tem 47 até ele (sem contar 1 linha(s) em branco)."))
      << j.b.dialogos.mensagens[3].toStdString();
  EXPECT_EQ(j.texto("Label13"), "49");
  EXPECT_EQ(j.w->CodImporta, "1");
  EXPECT_EQ(ObtemNomeArqImportaEfdIcms(QString()), caminho);

  // Back on the import page the last path is there and the counter is clear; the same name again
  // is refused.
  QTest::keyClick(j.achar<QLineEdit>("Edit1"), Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");
  j.clica("Button1");
  EXPECT_EQ(j.achar<QLineEdit>("Edit1")->text(), caminho);
  EXPECT_TRUE(j.texto("Label13").isEmpty());
  j.clica("Button10");
  EXPECT_EQ(j.ultimaMensagem(), "arquivo EFD-ICMS efd_01.txt já importado");
  j.clica("BitBtn6");

  // The list, and the choice of the import the consultations will use.
  j.clica("Button17");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_1");
  ASSERT_EQ(j.linhas("DBGrid10"), 1);
  j.duploClique("DBGrid10", 0);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  EXPECT_EQ(j.w->CodImportaSelecionada(), "1");
  EXPECT_EQ(j.texto("Label44"), "CODIMPORTA: 1");
  EXPECT_EQ(j.texto("Label45"), "DT_INI: 01012023");
  EXPECT_EQ(j.texto("Label47"), "NOME: EMPRESA D'OESTE LTDA");
  EXPECT_EQ(j.texto("Label48"), "CNPJ: 01234567000189");
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_1");
  EXPECT_EQ(j.w->CodImportaSelecionada(), "1");  // the list keeps the choice
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.w->CodImportaSelecionada().isEmpty());

  // Deletion: No keeps everything; Yes removes the import everywhere and frees its name.
  j.clica("Button28");
  EXPECT_EQ(j.pagina(), "TabSheet8/TabSheet8_1");
  ASSERT_EQ(j.linhas("DBGrid28"), 1);
  EXPECT_EQ(j.celula("DBGrid28", 0, "SITUACAO"), "COMPLETA");
  j.b.dialogos.respostas = {false};
  j.clica("Button29");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), QString::fromUtf8("EXCLUI A IMPORTAÇÃO CÓDIGO 1?"));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 46);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 1);
  EXPECT_EQ(j.linhas("DBGrid28"), 1);
  j.clica("Button29");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), QString::fromUtf8("EXCLUI A IMPORTAÇÃO CÓDIGO 1?"));
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("operação concluída"));
  EXPECT_FALSE(j.achar<QProgressBar>("ProgressBar1")->isVisible());
  EXPECT_EQ(j.linhas("DBGrid28"), 0);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 0);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_C170"), 0);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 0);
  j.clica("Button29");  // an empty list: said at once, nothing asked
  EXPECT_EQ(j.ultimaMensagem(), "nenhuma importação selecionada na lista");
  EXPECT_EQ(j.b.dialogos.perguntas.size(), 2);
  j.clica("BitBtn19");
  EXPECT_EQ(j.consultasEmUso(), 0);

  j.clica("Button1");
  j.clica("Button10");
  EXPECT_TRUE(j.ultimaMensagem().startsWith(kFimEfd)) << j.ultimaMensagem().toStdString();
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

// Another program importing into the database: "Importar" waits for it with the wait cursor and
// the window painting, its counter saying why and for how long, and imports once the other ends.
TEST(JanelaEfdIcms, AnImportWaitsForAnotherProgramSayingWhyInItsCounter) {
  JanelaEfd j;
  j.clica("Button1");
  TravaImportacao outro(j.b.dm);
  TrabalhoNoBanco ecd;
  ecd.tipo = "ECD";
  ecd.cabecalho = "ECD_CADIMPORTA";
  ecd.caminho = "/outra/pasta/ecd.txt";
  ecd.codigo = "2";
  ecd.processo = 4242;
  ASSERT_TRUE(outro.Tenta(ecd));
  // Once the counter has said for a second that it waits, the other program ends.
  QString contador;
  bool cursorDeEspera = false;
  QTimer vigia;
  QElapsedTimer desde;
  desde.start();
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    const QString agora = j.texto("Label13");
    if (!agora.endsWith("(1 s)") && desde.elapsed() < 60000) return;
    contador = agora;
    cursorDeEspera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    outro.Libera();
    vigia.stop();
  });
  vigia.start(50);
  j.importa(j.grava("efd_01.txt", arquivoEfd()));
  EXPECT_TRUE(contador.startsWith(QString::fromUtf8(
      "aguardando: outro programa (processo 4242) está importando o arquivo ecd.txt (ECD, importação código 2) neste "
      "banco de dados; a importação do arquivo efd_01.txt começa quando aquela terminar. (1 s)")))
      << contador.toStdString();
  EXPECT_TRUE(cursorDeEspera);
  EXPECT_TRUE(j.ultimaMensagem().startsWith(kFimEfd)) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.texto("Label13"), "49");
  EXPECT_EQ(j.w->findChild<QPushButton*>("CancelarEspera"), nullptr);  // the wait's way out went with it
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 1);

  // The deletion of an import that another program is writing now is refused, as a message, and
  // nothing goes.
  TrabalhoNoBanco efd = ecd;
  efd.tipo = "EFD ICMS/IPI";
  efd.cabecalho = "EFD_I0_0128_IMPORTA";
  efd.caminho = "/outra/pasta/efd_01.txt";
  efd.codigo = "1";
  ASSERT_TRUE(outro.Tenta(efd));
  j.clica("BitBtn6");
  j.clica("Button28");
  j.clica("Button29");
  EXPECT_EQ(j.ultimaMensagem(),
            QString::fromUtf8("a importação código 1 não pode ser excluída agora: outro programa (processo 4242) está "
                              "importando o arquivo efd_01.txt (EFD ICMS/IPI, importação código 1) neste momento, e as "
                              "linhas dessa importação estão sendo gravadas. Espere que ela termine; depois, se ainda "
                              "quiser, exclua-a."));
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 1);
  EXPECT_GT(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 0);
}

// While the import only waits for another program, the user may leave: "Cancelar", Esc and the
// window's closing end the wait, the file is not imported and nothing of it is written, and the
// window and the database stay as they were; every other click is still dropped. The sentence of
// the wait reads whole beside the button whatever the counter showed before (the count of an
// import made before on the page), in a wide window and in one as low as the window may be, and
// whatever the names it holds: the validator's file names (175 characters, no space) wrap within
// the window, which keeps its width during the wait and after it, "Cancelar" in view. Once the
// other program is done, the same window imports the file.
TEST(JanelaEfdIcms, TheUserLeavesAWaitByCancelEscOrClosingAndNothingOfTheFileIsWritten) {
  JanelaEfd j;
  j.w->show();
  j.clica("Button1");
  j.importa(j.grava("efd_00.txt", arquivoEfd()));
  ASSERT_EQ(j.texto("Label13"), "49");
  const qint64 linhasAntes = j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO");
  const QString arquivo = j.grava("efd_01.txt", arquivoEfd());
  // Names as the validator makes them: long, without a space or any other place to break a line.
  QString longo;
  while (longo.size() < 171) longo += QStringLiteral("SPEDEFDICMSIPI_12345678000190_20230101_");
  longo = longo.left(171) + QStringLiteral(".txt");
  ASSERT_EQ(longo.size(), 175);
  const QString arquivoLongo = j.grava("E" + longo.mid(1), arquivoEfd());
  TravaImportacao outro(j.b.dm);

  struct Caso {
    const char* como;
    QSize tamanho;
    bool fecha;        // the window goes
    bool nomesLongos;  // the two files' names are the validator's
  } casos[] = {{"Cancelar", {1280, 800}, false, false},
               {"Esc", {1000, 400}, false, false},
               {"fechar", {1600, 500}, true, false},
               {"Cancelar", {1280, 800}, false, true},
               {"Esc", {900, 450}, false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.como) + (c.nomesLongos ? " nomes longos" : ""));
    TrabalhoNoBanco ecd;
    ecd.tipo = "ECD";
    ecd.cabecalho = "ECD_CADIMPORTA";
    ecd.caminho = "/outra/pasta/" + (c.nomesLongos ? longo : QStringLiteral("ecd.txt"));
    ecd.processo = 4242;
    outro.Libera();
    ASSERT_TRUE(outro.Tenta(ecd));
    const QString meu = c.nomesLongos ? arquivoLongo : arquivo;
    const QString nomeMeu = QFileInfo(meu).fileName();
    if (!j.w->isVisible()) j.w->show();
    j.w->resize(c.tamanho);
    QTest::qWait(20);
    const int largura = j.w->width();
    j.clica("Button1");
    j.digita("Edit1", meu);
    auto* rotulo = j.achar<QLabel>("Label13");
    int vezes = 0;
    QString texto, pagina;
    bool inteiro = false, aoLado = false, largo = false, dentro = false, cancelarVisivel = false, cabe = false;
    int larguraNaEspera = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (!rotulo->text().startsWith("aguardando") || ++vezes < 3) return;  // laid out by now
      vigia.stop();
      texto = rotulo->text();
      auto* cancelar = j.w->findChild<QPushButton*>("CancelarEspera");
      ASSERT_NE(cancelar, nullptr);
      // The whole sentence: as many lines as its width needs, within the window, beside the button.
      inteiro = rotulo->wordWrap() && rotulo->height() >= rotulo->heightForWidth(rotulo->width()) &&
                rotulo->mapTo(j.w, QPoint(0, rotulo->height())).y() <= j.w->height();
      aoLado = cancelar->isVisible() && cancelar->x() >= rotulo->x() + rotulo->width();
      largo = rotulo->width() > j.w->width() / 2;
      larguraNaEspera = j.w->width();
      // Nothing asks the window to grow: the label's narrowest form fits its row, the window's its width.
      cabe = rotulo->minimumSizeHint().width() <= rotulo->width() && j.w->minimumSizeHint().width() <= largura &&
             j.w->minimumWidth() <= largura;
      dentro = j.w->rect().contains(QRect(rotulo->mapTo(j.w, QPoint()), rotulo->size()));
      cancelarVisivel = cancelar->isVisible() && j.w->rect().contains(QRect(cancelar->mapTo(j.w, QPoint()), cancelar->size()));
      // Any other click is dropped while the import waits.
      QTest::mouseClick(j.achar("BitBtn6"), Qt::LeftButton);
      pagina = j.pagina();
      if (QLatin1String(c.como) == "Cancelar") QTest::mouseClick(cancelar, Qt::LeftButton);
      else if (QLatin1String(c.como) == "Esc") QTest::keyClick(j.achar<QLineEdit>("Edit1"), Qt::Key_Escape);
      else j.w->close();
    });
    vigia.start(20);
    j.clica("Button10");
    // Every letter of the sentence is there (the places where a long name may break add none).
    EXPECT_TRUE(texto.remove(QChar(0x200B))
                    .startsWith(QString::fromUtf8("aguardando: outro programa (processo 4242) está importando o arquivo ") +
                                QFileInfo(ecd.caminho).fileName() +
                                QString::fromUtf8(" (ECD) neste banco de dados; a importação do arquivo ") + nomeMeu +
                                QString::fromUtf8(" começa quando aquela terminar. (")))
        << texto.toStdString();
    EXPECT_TRUE(inteiro) << rotulo->width() << "x" << rotulo->height();
    EXPECT_TRUE(aoLado);
    EXPECT_TRUE(largo) << rotulo->width();
    EXPECT_TRUE(dentro) << rotulo->width() << " in " << j.w->width();
    EXPECT_TRUE(cancelarVisivel);
    EXPECT_TRUE(cabe);
    EXPECT_EQ(larguraNaEspera, largura);
    EXPECT_EQ(pagina, "TabSheet3/TabSheet3_1");
    EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("A importação do arquivo %1 foi cancelada enquanto esperava outro "
                                                    "programa: o arquivo não foi importado, e nada dele foi gravado.")
                                      .arg(nomeMeu));
    EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
    EXPECT_EQ(j.w->isVisible(), !c.fecha);
    if (!c.fecha) {
      QTest::qWait(50);  // a change of the window's size would be made by now
      EXPECT_EQ(j.w->width(), largura);  // not wider after the wait either
    }
    // Nothing of the file, and the counter and the page as before the click.
    EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE ARQUIVO_NOME = '" + nomeMeu + "'"), 0);
    EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), linhasAntes);
    EXPECT_TRUE(rotulo->text().isEmpty()) << rotulo->text().toStdString();
    EXPECT_FALSE(rotulo->wordWrap());
    EXPECT_EQ(j.w->findChild<QPushButton*>("CancelarEspera"), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TravaImportacao::Ocupante(j.b.dm)->caminho, ecd.caminho);  // the other program's lock untouched
  }

  // The other program done, the same window imports the file.
  outro.Libera();
  j.w->show();
  j.clica("Button1");
  j.digita("Edit1", arquivo);
  j.clica("Button10");
  EXPECT_TRUE(j.ultimaMensagem().startsWith(kFimEfd)) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.texto("Label13"), "49");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE ARQUIVO_NOME = 'efd_01.txt' AND CONTROLE = 1"), 1);
}

TEST(JanelaEfdIcms, AStoppedImportSaysWhereAndMustBeDeletedBeforeTheFileComesAgain) {
  JanelaEfd j;
  QByteArray arquivo = arquivoEfd();
  arquivo.replace("|C001|0|\r\n|C100|0|1|", "|C001|0|\r\n|C1OO|0|1|");  // the first note's code mistyped
  const QString caminho = j.grava("efd_02.txt", arquivo);
  j.clica("Button1");
  j.importa(caminho);
  ASSERT_EQ(j.b.dialogos.excecoes.size(), 1);
  const QString erro = j.b.dialogos.excecoes[0];
  EXPECT_TRUE(erro.contains("o registro C170 não tem antes dele, neste arquivo, o registro C100")) << erro.toStdString();
  EXPECT_TRUE(erro.contains("na linha 17;")) << erro.toStdString();
  EXPECT_TRUE(erro.contains("exclua-a antes de importar de novo o arquivo efd_02.txt")) << erro.toStdString();
  EXPECT_EQ(j.b.dialogos.errosSql.size(), 1);  // the message window came first
  EXPECT_EQ(j.texto("Label13"), "17");
  EXPECT_EQ(ObtemNomeArqImportaEfdIcms(QString()), caminho);

  j.clica("Button10");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("arquivo EFD-ICMS efd_02.txt já importado\nA importação anterior "
                                                  "(código 1) está incompleta, e nenhum programa a grava agora. "
                                                  "Exclua-a antes de importar o arquivo de novo."));
  j.clica("BitBtn6");
  j.clica("Button28");
  EXPECT_EQ(j.celula("DBGrid28", 0, "SITUACAO"), "INCOMPLETA");  // the list says which imports are partial
  j.clica("Button29");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("operação concluída"));
  QFile::remove(caminho);
  j.grava("efd_02.txt", arquivoEfd());
  j.clica("BitBtn19");
  j.clica("Button1");
  j.clica("Button10");
  EXPECT_TRUE(j.ultimaMensagem().startsWith(kFimEfd)) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_C170"), 1);
}

}  // namespace

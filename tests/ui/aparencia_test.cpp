// What every window shows the same way: grid cells as an accountant reads them, Qt's dialogs in
// Portuguese, failures of a handler in the exception box, the wait cursor and a live window during
// long work, and Ctrl+End reaching the last row of a long grid.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QHBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QTreeView>
#include <cstdlib>
#include <functional>

#include "core/errosarquivo.h"
#include "core/importacoes.h"
#include "core/importador.h"
#include "core/rotinasgerais.h"
#include "core/sinais.h"
#include "fb/error.h"
#include "support/banco_teste.h"
#include "support/modal.h"
#include "ui/aparencia.h"
#include "ui/componentes.h"
#include "ui/dialogosjanelas.h"
#include "ui/formatograde.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/trabalholongo.h"

using testing_support::BancoDeTeste;

namespace {

fb::Column coluna(const char* nome, fb::FieldType tipo, int escala = 0) {
  fb::Column c;
  c.name = QString::fromLatin1(nome);
  c.type = tipo;
  c.scale = escala;
  return c;
}

TEST(FormatoGrade, AmountsKeepTheirScaleAndDatesTheirEightDigits) {
  using T = fb::FieldType;
  struct Caso {
    fb::Column coluna;
    QVariant valor;
    const char* texto;
  } casos[] = {
      {coluna("VL_DC", T::Numeric, -2), qint64(100000), "1.000,00"},
      {coluna("VL_DC", T::Numeric, -2), qint64(-150), "-1,50"},
      {coluna("VL_DC", T::Numeric, -2), qint64(6170), "61,70"},
      {coluna("VL_DC", T::Numeric, -2), qint64(-5), "-0,05"},
      {coluna("VL_DC", T::Numeric, -2), qint64(0), "0,00"},
      {coluna("VL_DC", T::Numeric, -2), qint64(123456789012345678), "1.234.567.890.123.456,78"},
      {coluna("VL_DC", T::Numeric, -2), qint64(-999999), "-9.999,99"},
      {coluna("PERC", T::Numeric, -4), qint64(125), "0,0125"},
      {coluna("QTD", T::Numeric, 0), qint64(1234567), "1234567"},
      {coluna("TAXA", T::Double), 1234.5, "1.234,5"},
      {coluna("TAXA", T::Double), -0.25, "-0,25"},
      // Keys, codes and counts are no amounts.
      {coluna("CODIGO", T::Integer), 1234567, "1234567"},
      {coluna("COD_MUN", T::Integer), 3550308, "3550308"},
      {coluna("LINHA_TXT", T::BigInt), qint64(300000), "300000"},
      // Dates of the files kept as DDMMYYYY integers.
      {coluna("DT_INI", T::Integer), 1012023, "01012023"},
      {coluna("DT_FIN", T::Integer), 31122023, "31122023"},
      {coluna("DT_LCTO", T::Integer), 5032021, "05032021"},
      {coluna("DAT_ABERT", T::Integer), 1022020, "01022020"},
      {coluna("VIG_INI", T::Integer), 9092019, "09092019"},
      {coluna("DATA", T::Integer), 2012024, "02012024"},
      {coluna("DT_ALT", T::Integer), 0, "0"},  // no date: shown as it is
      {coluna("DT_INI", T::Text), QStringLiteral("1012023"), "1012023"},  // a text column keeps its text
      {coluna("INICIO_VIGENCIA", T::Date), QDate(2000, 1, 2), "02/01/2000"},
      {coluna("VL_DC", T::Numeric, -2), QVariant(), ""},
      {coluna("DT_INI", T::Integer), QVariant(), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.coluna.name.toStdString() + " " + c.valor.toString().toStdString());
    EXPECT_EQ(TextoGrade(c.valor, c.coluna), QString::fromUtf8(c.texto));
  }
  for (const char* nome : {"CODIGO", "CODIMPORTA", "IND_DAD", "ANO", "NIVEL", "COD_NAT", "DATAS"})
    EXPECT_FALSE(ColunaDataInteira(coluna(nome, T::Integer))) << nome;
}

TEST(FormatoGrade, AGridShowsAQueryAsAnAccountantReadsIt) {
  BancoDeTeste b;
  dmdbMovra = &b.dm;
  QTableView grade;
  LigaGrade(&grade, b.dm.AbreConsultaPadrao(
                        "teste: ", {"SELECT CAST(1000 AS DECIMAL(18,2)) AS VL_DC, CAST(-1.5 AS DECIMAL(18,2)) AS VL_CRED,",
                                    "CAST(1012023 AS INTEGER) AS DT_INI, CAST(1234567 AS INTEGER) AS CODIGO,",
                                    "DATE '2023-01-02' AS DATA_IMP, CAST('I250' AS VARCHAR(4)) AS REG FROM RDB$DATABASE"}));
  QAbstractItemModel* m = grade.model();
  const char* esperado[] = {"1.000,00", "-1,50", "01012023", "1234567", "02/01/2023", "I250"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(m->index(0, c).data().toString(), esperado[c]) << c;
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(m->index(0, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter)) << c;
  EXPECT_EQ(m->index(0, 5).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
  // What other code reads of the row keeps the plain form (keys, the edit panels, exports).
  grade.setCurrentIndex(m->index(0, 0));
  EXPECT_EQ(TextoDaLinhaAtual(&grade, "VL_DC"), "1000");
  EXPECT_EQ(TextoDaLinhaAtual(&grade, "DT_INI"), "1012023");
  FechaQueryGenerico(&grade);
  dmdbMovra = nullptr;
}

TEST(Aparencia, QuestionBoxesAndStandardButtonsSpeakPortuguese) {
  ASSERT_TRUE(PreparaAparencia()) << "qtbase_pt_BR.qm não encontrado (pacote qt6-translations-l10n)";
  DialogosJanelas dialogos;
  QStringList botoes;
  testing_support::NaProximaJanelaModal([&](QDialog* d) {
    auto* caixa = qobject_cast<QMessageBox*>(d);
    ASSERT_NE(caixa, nullptr);
    for (QAbstractButton* b : caixa->buttons()) botoes << b->text().remove('&');
  });
  EXPECT_FALSE(dialogos.perguntaSimNao("exclui a importação código 1?", "INFORME"));
  botoes.sort();
  EXPECT_EQ(botoes, QStringList({"Não", "Sim"}));
}

// The boxes that show a file's name (its folder and name before an import, the message of a wait
// cancelled, the DMA's question, the refusal of a name too long), with a name as the validator
// makes them: 175 characters, no space. The box stays within the screen and every character
// shows, the name wrapped inside it; what the user copies from it is the text as it is.
TEST(Aparencia, ABoxShowsALongFileNameWholeAndCopiesItAsItIs) {
  PreparaAparencia();
  DialogosJanelas dialogos;
  QString nome;
  while (nome.size() < 171) nome += QStringLiteral("SPEDEFDICMSIPI_12345678000190_20230101_");
  nome = nome.left(171) + QStringLiteral(".txt");
  const QString pasta = QStringLiteral("/home/contador/arquivos fiscais/2023/");
  const QString textos[] = {
      pasta + "\n" + nome,
      "importa a DMA do texto " + pasta + nome + "?",
      "A importação do arquivo " + nome +
          " foi cancelada enquanto esperava outro programa: o arquivo não foi importado, e nada dele foi gravado.",
      "o nome do arquivo tem 175 caracteres, mais do que os 100 que a importação guarda: dê ao arquivo um nome mais "
      "curto e importe-o de novo.\nNome: " + nome,
      "ok. Arquivo lido."};
  const std::function<void(const QString&)> formas[] = {[&](const QString& t) { dialogos.mostraMensagem(t); },
                                                        [&](const QString& t) { dialogos.perguntaSimNao(t, "INFORME"); },
                                                        [&](const QString& t) { dialogos.mostraErro(t); }};
  for (const QString& texto : textos) {
    for (size_t f = 0; f < std::size(formas); ++f) {
      SCOPED_TRACE(texto.left(30).toStdString() + " " + std::to_string(f));
      bool visto = false;
      testing_support::NaProximaJanelaModal([&](QDialog* d) {
        auto* caixa = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(caixa, nullptr);
        auto* t = caixa->findChild<QTextEdit*>("TextoDaCaixa");
        ASSERT_NE(t, nullptr);
        visto = true;
        EXPECT_EQ(caixa->text(), texto);
        EXPECT_LE(caixa->width(), caixa->screen()->availableGeometry().width());
        EXPECT_TRUE(t->isVisible());
        EXPECT_TRUE(caixa->rect().contains(QRect(t->mapTo(caixa, QPoint()), t->size())));
        // No line past the text's right edge, none below its bottom.
        EXPECT_LE(t->document()->size().width(), t->viewport()->width());
        EXPECT_LE(t->document()->size().height(), t->viewport()->height());
        // A short text stays on one line.
        if (texto.size() < 40) {
          EXPECT_LT(t->document()->size().height(), 2 * t->fontMetrics().lineSpacing());
        }
        t->selectAll();
        t->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), texto);
      });
      formas[f](texto);
      EXPECT_TRUE(visto);
    }
  }
}

// Every line of a box's text is in view, with no scroll bar, whatever the lengths of the folder and
// the name it shows: at some lengths a scroll bar that showed while the box was laid out narrowed
// the text, which wrapped to one line more and kept the bar, hiding the last line ("…901.t" and
// no "xt?"). Each of the program's boxes that shows a file, each length of path from 100 to 300
// characters in three shapes (split between folder and name; a long folder with a validator's name
// of 175; a long name in a short folder), with and without spaces. Font metrics differ between
// platforms: run it under X too (xvfb-run -s "-screen 0 1280x1024x24").
struct CaixaComArquivo {
  const char* nome;
  std::function<void(const QString& pasta, const QString& nome)> mostra;
};
void PrintTo(const CaixaComArquivo& c, std::ostream* os) { *os << c.nome; }

class TextoInteiroNaCaixa : public testing::TestWithParam<CaixaComArquivo> {};

TEST_P(TextoInteiroNaCaixa, EveryLineShowsWithoutAScrollBar) {
  PreparaAparencia();
  DialogosJanelas janelas;
  struct Instala {
    Dialogos* anterior;
    ~Instala() { defineDialogos(anterior); }
  } instala{defineDialogos(&janelas)};
  const auto repete = [](const QString& pedaco, int tamanho) {
    QString t;
    while (t.size() < tamanho) t += pedaco;
    return t.left(tamanho);
  };
  QStringList escondidas;  // the cases with a line out of view or a bar, with what the box showed
  for (const QString& pedaco : {QStringLiteral("1234567890"), QStringLiteral("abc defgh ")}) {
    const auto pasta = [&](int tamanho) { return "/" + repete(pedaco, tamanho - 2) + "/"; };
    const auto nome = [&](int tamanho) { return repete(pedaco, tamanho - 4) + ".txt"; };
    for (int tamanho = 100; tamanho <= 300; ++tamanho) {
      const std::pair<QString, QString> formas[] = {{pasta(tamanho / 2), nome(tamanho - tamanho / 2)},
                                                    {pasta(tamanho), nome(175)},
                                                    {pasta(30), nome(tamanho)}};
      for (const auto& [p, n] : formas) {
        bool vista = false;
        testing_support::NaProximaJanelaModal([&](QDialog* d) {
          vista = true;
          if (!QTest::qWaitForWindowExposed(d)) return escondidas.append("caixa não exposta");
          QCoreApplication::processEvents();  // the scroll bars show and hide on a queued call
          auto* t = d->findChild<QTextEdit*>("TextoDaCaixa");
          if (!t) return escondidas.append("caixa sem o texto");
          QTextCursor c(t->document());
          c.movePosition(QTextCursor::End);
          const QRect fim = t->cursorRect(c);
          c.movePosition(QTextCursor::PreviousCharacter);
          const QRect ultimo(QPoint(t->cursorRect(c).left(), fim.top()), QPoint(fim.left() - 1, fim.bottom()));
          if (t->verticalScrollBar()->isVisible() || t->document()->size().height() > t->viewport()->height() ||
              !t->viewport()->rect().contains(ultimo))
            escondidas.append(QStringLiteral("pasta %1 + nome %2%3: texto %4x%5, documento %6, barra %7")
                                  .arg(p.size())
                                  .arg(n.size())
                                  .arg(pedaco.contains(' ') ? " (com espaços)" : "")
                                  .arg(t->viewport()->width())
                                  .arg(t->viewport()->height())
                                  .arg(t->document()->size().height())
                                  .arg(t->verticalScrollBar()->isVisible()));
        });
        GetParam().mostra(p, n);
        if (!vista) escondidas.append(QStringLiteral("pasta %1 + nome %2: nenhuma caixa").arg(p.size()).arg(n.size()));
      }
    }
  }
  EXPECT_EQ(escondidas, QStringList()) << escondidas.join('\n').toStdString();
}

ImportacaoAnterior IncompletaSemQuemAGrave() {
  ImportacaoAnterior a;
  a.codigo = 1;
  a.incompleta = true;
  a.gravacao = ImportacaoAnterior::Gravacao::Parada;
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Caixas, TextoInteiroNaCaixa,
    testing::Values(
        CaixaComArquivo{"PastaENomeAntesDaImportacao", [](const QString& p, const QString& n) { MostraArquivoImportado(p + n); }},
        CaixaComArquivo{"PerguntaDaDma",
                        [](const QString& p, const QString& n) { PerguntaSimNao("importa a DMA do texto " + p + n); }},
        CaixaComArquivo{"RecusaDoNomeLongo",
                        [](const QString&, const QString& n) {
                          dialogos().mostraMensagem(
                              QString("o nome do arquivo tem %1 caracteres, mais do que os 100 que a importação guarda: "
                                      "dê ao arquivo um nome mais curto e importe-o de novo.\nNome: %2")
                                  .arg(n.size())
                                  .arg(n));
                        }},
        CaixaComArquivo{"RecusaDoArquivoJaImportado",
                        [](const QString&, const QString& n) {
                          dialogos().mostraMensagem("arquivo EFD-ICMS " + n + " já importado" +
                                                    AvisoImportacaoIncompleta(IncompletaSemQuemAGrave()));
                        }},
        CaixaComArquivo{"ErroDoArquivoQueNaoAbre",
                        [](const QString& p, const QString& n) {
                          dialogos().mostraExcecao(MensagemArquivoNaoAberto(p + n, "Permission denied"));
                        }}),
    [](const testing::TestParamInfo<CaixaComArquivo>& i) { return std::string(i.param.nome); });

// A text taller than the screen scrolls, its bar in view, in a box that stays within the screen.
TEST(Aparencia, ATextTallerThanTheScreenScrollsWithItsBarShown) {
  PreparaAparencia();
  DialogosJanelas dialogos;
  QStringList linhas;
  for (int i = 1; i <= 300; ++i) linhas << QStringLiteral("linha %1 do texto").arg(i);
  bool vista = false;
  testing_support::NaProximaJanelaModal([&](QDialog* d) {
    vista = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QCoreApplication::processEvents();
    auto* t = d->findChild<QTextEdit*>("TextoDaCaixa");
    ASSERT_NE(t, nullptr);
    EXPECT_LE(d->height(), d->screen()->availableGeometry().height());
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_GT(t->verticalScrollBar()->maximum(), 0);
  });
  dialogos.mostraMensagem(linhas.join('\n'));
  EXPECT_TRUE(vista);
}

// The program's file dialog speaks Portuguese and writes Brazilian dates in an environment whose
// language is not Portuguese (LANG=C, or no LANG at all, as on many servers). The environment's
// locale is read when the application starts, so the test runs itself again in each one.
TEST(Aparencia, TheFileDialogSpeaksPortugueseWhateverTheEnvironmentsLanguage) {
  const char* marca = "SPED_TESTE_DIALOGO_EM_AMBIENTE";
  if (!qEnvironmentVariableIsSet(marca)) {
    for (const char* lang : {"C", ""}) {
      SCOPED_TRACE(*lang ? "LANG=C" : "sem LANG");
      QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
      for (const char* v : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE", "LANG"}) ambiente.remove(v);
      if (*lang) ambiente.insert("LANG", lang);
      ambiente.insert(marca, "1");
      QProcess p;
      p.setProcessEnvironment(ambiente);
      p.setProcessChannelMode(QProcess::MergedChannels);
      p.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=Aparencia.TheFileDialogSpeaksPortugueseWhateverTheEnvironmentsLanguage"});
      ASSERT_TRUE(p.waitForFinished(120000));
      const QString saida = QString::fromLocal8Bit(p.readAll());
      EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
      EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    }
    return;
  }
  ASSERT_NE(QLocale::system().language(), QLocale::Portuguese);
  ASSERT_TRUE(PreparaAparencia());
  testing_support::TempDir pasta;
  const QString arquivo = pasta.write("notas.csv", QByteArray(1536, 'x'));
  const QDateTime quando(QDate(2023, 12, 13), QTime(10, 5));
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QDir(pasta.path()).mkdir("DADOS"));
  DialogosJanelas dialogos;
  QStringList textos, tipos;
  QString data, tamanho;
  testing_support::NaProximaJanelaModal([&](QDialog* d) {
    auto* lista = d->findChild<QTreeView*>("treeView");
    ASSERT_NE(lista, nullptr) << "a caixa de arquivos não é a do Qt";
    QAbstractItemModel* m = lista->model();
    // The folder is read by a thread of the dialog: its rows come a moment later.
    const QModelIndex raiz = lista->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(raiz) == 2; }, 10000));
    for (int r = 0; r < m->rowCount(raiz); ++r) {
      tipos << m->index(r, 2, raiz).data().toString();
      if (m->index(r, 0, raiz).data().toString() == "notas.csv") {
        data = m->index(r, 3, raiz).data().toString();
        tamanho = m->index(r, 1, raiz).data().toString();
      }
    }
    for (int c = 0; c < m->columnCount(raiz); ++c) textos << m->headerData(c, Qt::Horizontal).toString();
    for (QLabel* l : d->findChildren<QLabel*>()) textos << l->text().remove('&');
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) textos << b->text().remove('&') << b->toolTip();
    if (auto* lado = d->findChild<QListView*>("sidebar"))
      for (int r = 0; r < lado->model()->rowCount(); ++r) textos << lado->model()->index(r, 0).data().toString();
    if (auto* onde = d->findChild<QComboBox*>("lookInCombo"))
      for (int r = 0; r < onde->count(); ++r) textos << onde->itemText(r);
  });
  dialogos.arquivoParaAbrir("Arquivo DMA", pasta.path(), "Arquivos CSV (*.csv);;Todos os arquivos (*)");
  EXPECT_EQ(data, "13/12/2023 10:05");
  EXPECT_EQ(tamanho, "1,50 KiB");
  EXPECT_TRUE(tipos.contains("Pasta")) << tipos.join(" | ").toStdString();
  const QString todos = textos.join(" | ");
  for (const char* portugues : {"Nome", "Tamanho", "Tipo", "Data de modificação", "Computador", "Cancelar"})
    EXPECT_TRUE(textos.contains(portugues)) << portugues << ": " << todos.toStdString();
  for (const char* ingles : {"Name", "Size", "Date Modified", "Computer", "Cancel", "Open", "Look in:", "Folder"})
    EXPECT_FALSE(textos.contains(ingles)) << ingles << ": " << todos.toStdString();
  // The C library still reads and writes numbers the C way.
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}

// A caption's mnemonic mark never reaches a title bar: not through the dialog seam (a file dialog
// or a question titled "&Salvar"), nor in a window's title made from a caption.
TEST(Aparencia, TitlesShowNoMnemonicMarks) {
  EXPECT_EQ(TituloDeJanela("&Salvar"), "Salvar");
  EXPECT_EQ(TituloDeJanela("Fecha&r && Sair&"), "Fechar & Sair");
  DialogosJanelas dialogos;
  QStringList titulos;
  auto guarda = [&](QDialog* d) { titulos << d->windowTitle(); };
  testing_support::NaProximaJanelaModal(guarda);
  dialogos.arquivoParaSalvar("&Salvar", QString(), QString());
  testing_support::NaProximaJanelaModal(guarda);
  dialogos.arquivoParaAbrir("&ler", QString(), QString());
  testing_support::NaProximaJanelaModal(guarda);
  dialogos.perguntaSimNao("grava?", "&INFORME");
  EXPECT_EQ(titulos, QStringList({"Salvar", "ler", "INFORME"}));
}

// Once a signal came, no box is shown: what it would show goes to the standard error, and a text
// shown in two boxes in turn (an import's stop: the message window with its statement, then the
// exception box that ends the handler) is printed once; so is the signal's sentence: once said,
// it is not printed again, alone or before what a stopped work says. A question has no answer
// then: it stops its handler (ErroSinal), so that nothing after it says that anything was done.
TEST(Aparencia, AfterASignalEachMessageIsPrintedOnce) {
  DialogosJanelas dialogos;
  const QString parada = QString::fromUtf8(
      "erro rotina TFrSpedECD::Importa: o programa recebeu o sinal SIGHUP (o terminal que iniciou o programa foi "
      "fechado) e está terminando.\nImportação interrompida na linha 9; as linhas até a 4 foram gravadas (última "
      "linha gravada: 4), e as linhas de 5 a 9 não foram gravadas.");
  SimulaSinal(SIGHUP);
  testing::internal::CaptureStderr();
  dialogos.mostraErroSql(parada, {"INSERT INTO ECD_REG_I250"});
  dialogos.mostraExcecao(parada);
  dialogos.mostraMensagem("ok. Arquivo lido.");
  EXPECT_THROW(dialogos.perguntaSimNao("exclui a importação código 1?", "INFORME"), ErroSinal);
  dialogos.mostraExcecao(ErroSinal(SIGHUP).text());
  dialogos.mostraExcecao(ErroSinal(SIGHUP, "Carga interrompida na linha 3 do texto; as linhas anteriores foram gravadas.").text());
  const QString saida = QString::fromStdString(testing::internal::GetCapturedStderr());
  SimulaSinal(0);
  EXPECT_EQ(saida, parada +
                       "\nok. Arquivo lido.\nexclui a importação código 1?\nCarga interrompida na linha 3 do texto; as "
                       "linhas anteriores foram gravadas.\n");
}

// A signal that comes while a question is open (the box closes with the event loops) leaves it
// without an answer, whatever button the box reports: "Sim" starts nothing, "Não" is not the user's,
// and the handler stops at the question, naming nothing more than the signal did.
TEST(Aparencia, AQuestionOpenWhenASignalComesHasNoAnswer) {
  DialogosJanelas dialogos;
  for (QMessageBox::StandardButton botao : {QMessageBox::Yes, QMessageBox::No}) {
    testing_support::NaProximaJanelaModal([botao](QDialog* d) {
      SimulaSinal(SIGTERM);
      qobject_cast<QMessageBox*>(d)->button(botao)->click();
    });
    testing::internal::CaptureStderr();
    bool parou = false;
    try {
      dialogos.perguntaSimNao("importa a DMA do texto /dados/DMA_MARCO.txt?", "INFORME");
    } catch (const ErroSinal& e) {
      parou = e.sinal() == SIGTERM;
    }
    const QString saida = QString::fromStdString(testing::internal::GetCapturedStderr());
    SimulaSinal(0);
    EXPECT_TRUE(parou) << botao;
    // The question was on screen: it is not printed, and the signal is the watcher's to name.
    EXPECT_FALSE(saida.contains("importa a DMA") || saida.contains("sinal")) << botao << saida.toStdString();
  }
  // Without a signal, the answer is the user's.
  testing_support::NaProximaJanelaModal([](QDialog* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click(); });
  EXPECT_FALSE(dialogos.perguntaSimNao("importa a DMA do texto /dados/DMA_MARCO.txt?", "INFORME"));
  testing_support::NaProximaJanelaModal([](QDialog* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(dialogos.perguntaSimNao("importa a DMA do texto /dados/DMA_MARCO.txt?", "INFORME"));
}

struct Janela : QWidget {
  int vezes = 0;
  void falha() {
    ++vezes;
    throw fb::Error("a tabela ECD_REG_I250 não pôde ser lida");
  }
  void recebe(bool marcado) { vezes += marcado ? 10 : 100; }
};

TEST(Fronteira, AFailingHandlerEndsInTheExceptionBoxAndTheProgramGoesOn) {
  DialogosGravados dialogos;
  Janela janela;
  QPushButton botao(&janela);
  LigaNaFronteira(&botao, &QPushButton::clicked, &janela, &Janela::falha);
  LigaNaFronteira(&botao, &QPushButton::pressed, &janela, &Janela::falha);
  EXPECT_NO_THROW(botao.click());
  EXPECT_EQ(janela.vezes, 2);
  EXPECT_EQ(dialogos.excecoes, QStringList({"a tabela ECD_REG_I250 não pôde ser lida", "a tabela ECD_REG_I250 não pôde ser lida"}));
  // The handler receives the signal's arguments it asks for.
  LigaNaFronteira(&botao, &QPushButton::toggled, &janela, &Janela::recebe);
  botao.setCheckable(true);
  botao.setChecked(true);
  EXPECT_EQ(janela.vezes, 12);
}

TEST(TrabalhoLongo, WaitCursorLiveCounterAndNoCloseWhileTheWorkRuns) {
  DialogosGravados dialogos;
  QWidget janela;
  auto* l = new QHBoxLayout(&janela);
  auto* rotulo = new QLabel(&janela);
  l->addWidget(rotulo);
  l->addStretch();
  janela.resize(400, 60);
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    TrabalhoLongo trabalho(&janela);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    for (qint64 n : {4, 45, 456, 4567, 45678, 456789}) {
      trabalho.MostraContagem(rotulo, n);
      EXPECT_EQ(rotulo->text(), QString::number(n));
      EXPECT_GE(rotulo->width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text())) << n;
    }
    // A message box opened by the work has the normal cursor; the wait cursor comes back after it.
    testing_support::NaProximaJanelaModal([](QDialog*) { EXPECT_EQ(QApplication::overrideCursor(), nullptr); });
    QMessageBox::information(&janela, "sped", "arquivo lido");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(janela.close());
}

TEST(TrabalhoLongo, ClicksAndKeysMadeWhileTheWorkRunsDoNotActAfterIt) {
  QWidget janela;
  auto* botao = new QPushButton("&Retornar", &janela);
  int cliques = 0;
  QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  botao->setFocus();
  // Input that waits in the queue until the work lets the windows have it.
  auto clica = [&] {
    const QPointF p = QRectF(botao->rect()).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(botao, new QMouseEvent(t, p, botao->mapToGlobal(p), Qt::LeftButton,
                                                         t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                         Qt::NoModifier));
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(botao, new QKeyEvent(t, Qt::Key_Space, Qt::NoModifier, " "));
  };
  {
    TrabalhoLongo trabalho(&janela);
    clica();
    trabalho.Anda();
    clica();  // still queued when the work ends
  }
  QApplication::processEvents();
  EXPECT_EQ(cliques, 0);
  clica();
  QApplication::processEvents();
  EXPECT_EQ(cliques, 2);  // after the work, the click and the key act
}

TEST(NavegacaoGrade, CtrlEndReachesTheLastRowAtOnce) {
  BancoDeTeste b;
  dmdbMovra = &b.dm;
  QWidget janela;
  QTableView* grade = CriaGrade(&janela, "DBGrid1");
  // 3,600 rows, more than the first chunks the grid fetches.
  LigaGrade(grade, b.dm.AbreConsultaPadrao(
                       "teste: ", {"WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL",
                                   "SELECT I + 1 FROM N WHERE I < 59)",
                                   "SELECT A.I * 60 + B.I AS LINHA FROM N A CROSS JOIN N B ORDER BY 1"}));
  grade->setCurrentIndex(grade->model()->index(0, 0));
  ASSERT_LT(grade->model()->rowCount(), 3600);
  QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grade->currentIndex().row(), 3599);
  EXPECT_EQ(grade->currentIndex().data().toString(), "3599");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grade->currentIndex().row(), 0);
  FechaQueryGenerico(grade);
  dmdbMovra = nullptr;
}

}  // namespace

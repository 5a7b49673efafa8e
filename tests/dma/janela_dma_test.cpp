// The DMA window as a user works it, through its object names: import files (a name imported
// before is refused), see them listed, open the register grids of one import, run both
// consultations with their totals and export them, read a file's text and a line's fields, and
// browse the layout catalogue.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "arquivo_dma.h"
#include "core/rotinasgerais.h"
#include "core/travaimportacao.h"
#include "dma/tfrcadastros.h"
#include "dma/tfrdmabahia.h"
#include "dma/tfrdmabaregistros.h"
#include "support/consultas_teste.h"
#include "support/janela_teste.h"
#include "support/modal.h"

using namespace dma_teste;
using testing_support::NaProximaJanelaModal;

namespace {

struct JanelaDma : JanelaDeTeste<TFrDmaBahia> {
  TFrDmaBaRegistros* registros = new TFrDmaBaRegistros;
  TFrCadastros* cadastros = new TFrCadastros;
  JanelaDma() {
    FrDmaBahia = w;
    FrDmaBaRegistros = registros;
    FrCadastros = cadastros;
  }
  ~JanelaDma() {
    delete registros;
    delete cadastros;
    FrDmaBaRegistros = nullptr;
    FrCadastros = nullptr;
    FrDmaBahia = nullptr;
  }
  // "Importar Novo" of the file (Yes to the question unless told otherwise).
  void importa(const QString& caminho) {
    b.dialogos.arquivos.push_back(caminho);
    clica("Button11");
  }
  QString pagina() { return w->PageControl1->currentWidget()->objectName(); }
};

// The amount of a line in cents, columns counted from 1.
qlonglong valor(const QString& linha, int inicio) { return linha.mid(inicio - 1, 12).toLongLong(); }
QString formatado(qlonglong centavos) { return FormataValorDecimal(centavos / 100.0); }

TEST(JanelaDma, ImportsAFileOnceByItsNameAndShowsItsTextAndFields) {
  JanelaDma j;
  const std::vector<Registro> regs = RegistrosArquivoA();
  const QString caminho = j.b.dir.write("DMA_MARCO.txt", ArquivoDma(regs));
  j.clica("Button12");
  EXPECT_EQ(j.pagina(), "TabSheet6");
  EXPECT_EQ(j.linhas("DBGrid5"), 0);

  j.importa(caminho);
  EXPECT_EQ(j.b.dialogos.perguntas.value(0), "importa a DMA do texto " + caminho + "?");
  // The lines kept whole are counted by type.
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída\n\n")) << j.ultimaMensagem().toStdString();
  EXPECT_TRUE(j.ultimaMensagem().contains("DMA_112_NAOPREVISTO: 6 (07: 1, 19: 1, 20: 1, 30: 1, 31: 1, X: 1).\n"))
      << j.ultimaMensagem().toStdString();
  // The text after the last field of line 1 is not stored, and is named.
  EXPECT_TRUE(j.ultimaMensagem().endsWith("não foi gravado (uma quebra de linha perdida junta duas linhas assim): 1 "
                                          "(00: 1), na linha 1."))
      << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.linhas("DBGrid5"), 1);
  EXPECT_EQ(j.celula("DBGrid5", 0, "NOME_ARQUIVO"), "DMA_MARCO.txt");
  EXPECT_EQ(j.texto("LabelLinhas"), QString::number(regs.size() + 2));
  EXPECT_EQ(j.w->CodImporta, "1");

  // The same name from another folder is refused, naming the import that has it.
  QDir(j.b.dir.path()).mkdir("outra");
  const QString outro = j.b.dir.write("outra/DMA_MARCO.txt", ArquivoDma(RegistrosArquivoB()));
  const int perguntas = int(j.b.dialogos.perguntas.size());
  j.importa(outro);
  EXPECT_EQ(j.ultimaMensagem(), "arquivo já importado (DMA_MARCO.txt), Vide registro codigo 1");
  EXPECT_EQ(j.b.dialogos.perguntas.size(), perguntas);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 1);

  // Cancelled dialog: nothing, not even a message. No to the question: nothing imported.
  const int mensagens = int(j.b.dialogos.mensagens.size());
  j.clica("Button11");
  EXPECT_EQ(j.b.dialogos.mensagens.size(), mensagens);
  j.b.dialogos.respostas.push_back(false);
  j.importa(j.b.dir.write("DMA_ABRIL.txt", ArquivoDma(RegistrosArquivoB())));
  EXPECT_EQ(j.ultimaMensagem(), "operação concluída");
  EXPECT_EQ(j.texto("LabelLinhas"), "");  // not the count of the import before
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 1);

  // A file that stops at a line leaves nothing, and its message names the line.
  std::vector<Registro> ruim = RegistrosArquivoB();
  ruim[4].campos[5].texto = "00000000000X";
  j.importa(j.b.dir.write("DMA_RUIM.txt", ArquivoDma(ruim)));
  ASSERT_FALSE(j.b.dialogos.errosSql.isEmpty());
  EXPECT_TRUE(j.b.dialogos.errosSql.last().contains("linha 6 do arquivo recusada")) << j.b.dialogos.errosSql.last().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG14"), 1);

  // An import the program was ended during left only its header row, never marked complete:
  // the file is imported all the same, and that row goes.
  j.b.dm.EnviaComandoDb("INSERT INTO DMA_111_IMPORTA (CODIGO, DATA_IMP, HORA_IMP, DESCRICAO, DIR_ARQUIVO, "
                        "NOME_ARQUIVO, CONTROLE) VALUES (77, CURRENT_DATE, CURRENT_TIME, 'X', '/', 'DMA_ABRIL.txt', 0)");
  j.clica("Button12");
  EXPECT_EQ(j.celula("DBGrid5", 1, "SITUACAO"), "INCOMPLETA");
  j.importa(j.b.dir.file("DMA_ABRIL.txt"));
  EXPECT_EQ(j.ultimaMensagem(), "operação concluída");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE CODIGO = 77"), 0);
  EXPECT_EQ(j.linhas("DBGrid5"), 2);
  EXPECT_EQ(j.celula("DBGrid5", 1, "SITUACAO").trimmed(), "COMPLETA");

  // The text of a file, and the fields of its lines.
  j.b.dialogos.arquivos.push_back(caminho);
  j.clica("Button13");
  EXPECT_EQ(j.w->PageControlTab6->currentWidget()->objectName(), "TabSheet6_2");
  QStringList esperadas;
  for (const Registro& r : regs) esperadas << r.linha();
  esperadas.insert(2, "   ");
  esperadas << "\x1A";
  EXPECT_EQ(j.itens("ListBox3"), esperadas);
  j.duploCliqueItem("ListBox3", regs[0].linha());
  EXPECT_TRUE(j.ultimaMensagem().startsWith(regs[0].linha() + "\n\n001 --> 002\r\n003 --> 005\r\n008 --> 001\r\n"
                                            "009 --> 011\r\n020 --> 035\r\n055 --> 004\r\n00\r\nDMABA\r\n"))
      << j.ultimaMensagem().toStdString();
  j.duploCliqueItem("ListBox3", "07 uma linha de tipo desconhecido");
  EXPECT_EQ(j.ultimaMensagem(), "falta desmontar o regiastro abaixo:\n\n07 uma linha de tipo desconhecido");
  j.esc();
  EXPECT_EQ(j.w->PageControlTab6->currentWidget()->objectName(), "TabSheet6_1");
  // A line of UTF-8 among lines of Windows-1252 shows as written, and its fields give the import's
  // refusal: nothing tells how its columns are counted (here counted in bytes, its name's field ends
  // inside the "Ã" of SERTÃO, and its characters store it). So does a line whose name is UTF-8 and
  // whose DMA_MUDA_CONDICAO is "Ç" in Windows-1252: the import refuses to cut it.
  const QByteArray registro = fb::toWin1252(regs[1].linha());
  QByteArray utf8 = registro;
  utf8.replace(29, 50, "COM\xC3\x89RCIO D'OESTE DE PE\xC3\x87" "AS E ACESS\xC3\x93RIOS DO SERT\xC3\x83O  ");
  QByteArray curto = registro;
  curto.replace(29, 50, "COM\xC3\x89RCIO D'OESTE" + QByteArray(33, ' '));
  QByteArray misto = curto;
  misto[20] = '\xC7';
  QString mistoEscrito = QString::fromUtf8(curto);
  mistoEscrito[20] = QChar(0xC7);
  j.b.dialogos.arquivos.push_back(
      j.b.dir.write("MISTO.txt", fb::toWin1252(regs[0].linha()) + "\r\n" + utf8 + "\r\n" + misto + "\r\n"));
  j.clica("Button13");
  EXPECT_EQ(j.itens("ListBox3"), QStringList({regs[0].linha(), QString::fromUtf8(utf8), mistoEscrito}));
  const qsizetype antes = j.b.dialogos.excecoes.size();
  j.duploCliqueItem("ListBox3", QString::fromUtf8(utf8));
  ASSERT_EQ(j.b.dialogos.excecoes.size(), antes + 1);
  EXPECT_TRUE(j.b.dialogos.excecoes.last().contains(
      QString::fromUtf8("num arquivo em Windows-1252 (texto colado de outro programa), e as suas duas leituras dão "
                        "campos diferentes, e contando as suas colunas em bytes ela não pode ser gravada")))
      << j.b.dialogos.excecoes.last().toStdString();
  const qsizetype excecoes = j.b.dialogos.excecoes.size();
  j.duploCliqueItem("ListBox3", mistoEscrito);
  ASSERT_EQ(j.b.dialogos.excecoes.size(), excecoes + 1);
  EXPECT_TRUE(j.b.dialogos.excecoes.last().contains(QString::fromUtf8("campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, "
                                                                  "\"COMÉRCIO D'OESTE") +
                                                QString(33, ' ') + QString::fromUtf8("\"): o campo tem texto em UTF-8")))
      << j.b.dialogos.excecoes.last().toStdString();
  j.esc();
  j.clica("BitBtn6");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

// A file of UTF-8 laid out in bytes whose accented lines, a type-01 record with DMA_CONSOLIDADA
// filled and a type-21 one ending in END_UF, both counts can store with fields apart: before
// anything is stored the window shows the two readings of the first such line side by side and
// asks how the file counts its columns, whatever the other lines of its type hold. "Cancelar"
// stores nothing; "Bytes" and "Caracteres" read the whole file so. A line that only one count can
// store may be damaged: it is named, saying why, and the line shown is the first both counts can
// store; where there is none, the question says that nothing tells. A file whose two readings give
// the same values is not asked.
TEST(JanelaDma, AFileThatDoesNotTellHowItCountsItsColumnsIsAskedBeforeAnythingIsStored) {
  JanelaDma j;
  j.clica("Button12");
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");  // 36 characters, 37 bytes
  const QString jose = QString::fromUtf8("JOSÉ D'ÁVILA");                          // 12 characters, 14 bytes
  const QString r00 = QStringLiteral("00DMABA101234567890JOSE DAVILA").leftJustified(54) + "2023";
  const QString r01 = QStringLiteral("01200812123456789NNNN31122008") + posto.leftJustified(49) + "03310473180022N";
  const QString r21 = QStringLiteral("212008121234567890012345BA") + jose.leftJustified(33) + "RUA" +
                      QString::fromUtf8("PRAÇA DA SÉ").leftJustified(28) + "BA";
  const QByteArray arquivo = (QStringList{r00, r01, r21, "9900001"}.join("\r\n") + "\r\n").toUtf8();
  const QString colunas = "SELECT COD_MUNICIPIO || '|' || COD_INSPETORIA || '|' || DMA_CONSOLIDADA FROM DMA_REG01 "
                          "WHERE COD_DMAIMP = (SELECT MAX(CODIGO) FROM DMA_111_IMPORTA)";

  j.b.dialogos.escolhas.push_back(2);
  j.importa(j.b.dir.write("DMA_BYTES.txt", arquivo));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 1);
  EXPECT_TRUE(j.b.dialogos.escolhasFeitas[0].startsWith(
      "O arquivo DMA_BYTES.txt está em UTF-8, e nada nele diz se as colunas dos seus campos contam caracteres ou "
      "bytes"))
      << j.b.dialogos.escolhasFeitas[0].toStdString();
  EXPECT_TRUE(j.b.dialogos.escolhasFeitas[0].contains(
      "A linha 2 (registro do tipo 01) pode ser gravada das duas maneiras, com os valores diferentes que os campos "
      "abaixo mostram: eles dizem qual contagem é a certa (um campo lido fora do lugar ganha brancos, perde "
      "algarismos ou traz os do vizinho).\n\nComo o arquivo conta as suas colunas?"))
      << j.b.dialogos.escolhasFeitas[0].toStdString();
  EXPECT_EQ(j.b.dialogos.botoesEscolhas[0], QStringList({"Caracteres", "Bytes", "Cancelar"}));
  const QList<QStringList> tabela = j.b.dialogos.tabelasEscolhas[0];
  ASSERT_GE(tabela.size(), 3);
  EXPECT_EQ(tabela[0], QStringList({"Campo", "Contando caracteres", "Contando bytes"}));
  EXPECT_EQ(tabela[1], QStringList({"(a linha tem)", "93 caracteres", "94 bytes"}));
  EXPECT_TRUE(tabela.contains(QStringList({"COD_MUNICIPIO", "\"33104\"", "\"03310\""})));
  EXPECT_TRUE(tabela.contains(QStringList({"DMA_CONSOLIDADA", "(vazio)", "\"N\""})));
  EXPECT_EQ(j.ultimaMensagem(), "importação cancelada: nada do arquivo DMA_BYTES.txt foi gravado.");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 0);

  j.b.dialogos.escolhas.push_back(1);
  j.importa(j.b.dir.file("DMA_BYTES.txt"));
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(testing_support::texto(j.b, colunas), "03310|22|N");
  EXPECT_EQ(testing_support::texto(j.b, "SELECT NOME_CONTABILISTA || END_UF FROM DMA_REG21"), jose.leftJustified(33) + "BA");

  // Counted in characters as the user says: the fields of that reading.
  j.b.dialogos.escolhas.push_back(0);
  j.importa(j.b.dir.write("DMA_CARACTERES.txt", arquivo));
  EXPECT_EQ(j.b.dialogos.escolhasFeitas.size(), 3);
  EXPECT_EQ(testing_support::texto(j.b, colunas), QString());  // DMA_CONSOLIDADA past the line's end: NULL
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO = '33104' AND COD_INSPETORIA = '2N'"), 1);

  // A line of type 00 that only its bytes can store (counted in characters, the line's end cuts its
  // year) tells nothing: a line of characters with its year cut looks the same. The user is shown
  // the type-01 line after it, which both counts store, and told why one count cannot store the
  // type-00 line, never that it points to the other.
  const QString r00EmBytes = QStringLiteral("00DMABA101234567890") + jose.leftJustified(33) + "2023";
  j.b.dialogos.escolhas.push_back(1);
  j.importa(j.b.dir.write("DMA_DIZ.txt", (QStringList{r00EmBytes, r01, r21, "9900001"}.join("\r\n")).toUtf8()));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 4);
  EXPECT_TRUE(j.b.dialogos.escolhasFeitas[3].contains(
      "A linha 2 (registro do tipo 01) pode ser gravada das duas maneiras, com os valores diferentes que os campos "
      "abaixo mostram: eles dizem qual contagem é a certa (um campo lido fora do lugar ganha brancos, perde "
      "algarismos ou traz os do vizinho). A linha 1 (registro do tipo 00), antes dela, também é lida de duas "
      "maneiras. Contando caracteres, a linha 1 não pode ser gravada: o fim da linha corta no meio o campo "
      "ANO_LEIAUTE (número inteiro). Ela pode estar danificada, e isso não diz como o arquivo conta as suas "
      "colunas.\n\n"))
      << j.b.dialogos.escolhasFeitas[3].toStdString();
  EXPECT_TRUE(j.b.dialogos.tabelasEscolhas[3].contains(QStringList({"COD_MUNICIPIO", "\"33104\"", "\"03310\""})));
  EXPECT_EQ(testing_support::texto(j.b, colunas), "03310|22|N");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 3);

  // The text of that file shows a line read two ways as the refusal that names both readings:
  // nobody has said there how the file counts.
  j.b.dialogos.arquivos.push_back(j.b.dir.file("DMA_DIZ.txt"));
  j.clica("BitBtn6");
  j.clica("Button13");
  const qsizetype excecoes = j.b.dialogos.excecoes.size();
  j.duploCliqueItem("ListBox3", r01);
  ASSERT_EQ(j.b.dialogos.excecoes.size(), excecoes + 1);
  EXPECT_TRUE(j.b.dialogos.excecoes.last().contains("\nLidos das duas maneiras, os valores desta linha dizem qual "
                                                    "contagem é a certa (a linha tem 93 caracteres e 94 bytes):\n"))
      << j.b.dialogos.excecoes.last().toStdString();
  EXPECT_TRUE(j.b.dialogos.excecoes.last().contains("\nCOD_MUNICIPIO: \"33104\" contando caracteres, \"03310\" "
                                                    "contando bytes\n"))
      << j.b.dialogos.excecoes.last().toStdString();

  // Every line padded with a blank past its record: both counts store the type-01 line, and it
  // tells nothing. The user is asked, and the answer holds.
  j.clica("BitBtn6");
  j.b.dialogos.escolhas.push_back(1);
  j.importa(j.b.dir.write("DMA_PREENCHIDO.txt", (QStringList{r00 + " ", r01 + " ", "9900001 "}.join("\r\n")).toUtf8()));
  EXPECT_EQ(j.b.dialogos.escolhasFeitas.size(), 5);
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(testing_support::texto(j.b, colunas), "03310|22|N");

  // Two firms of ASCII whose DMA_CONSOLIDADA "1" the third's line, counted in bytes, reads by
  // chance: what the other lines hold tells nothing, and the user is asked.
  const auto firma = [](const char* ie, const QString& nome, const char* resto) {
    return QStringLiteral("01202303") + ie + "NNSN31122022" + nome.leftJustified(50) + resto;
  };
  j.b.dialogos.escolhas.push_back(0);
  j.importa(j.b.dir.write("DMA_TRES.txt", (QStringList{r00, firma("012345678", "MERCADO BOM PRECO", "027404711302071"),
                                                       firma("087654321", "POSTO AGUA FRIA", "033104731800221"),
                                                       firma("055555555", QString::fromUtf8("JOSÉ DA SILVA"),
                                                             "27408471210011 "),
                                                       "9900001"}
                                               .join("\r\n"))
                                                  .toUtf8()));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 6);
  EXPECT_TRUE(j.b.dialogos.escolhasFeitas[5].contains("A linha 4 (registro do tipo 01) pode ser gravada das duas maneiras"));
  EXPECT_TRUE(j.b.dialogos.tabelasEscolhas[5].contains(QStringList({"DMA_CONSOLIDADA", "\" \"", "\"1\""})));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO = '27408' AND COD_INSPETORIA = '11' AND "
                      "DMA_CONSOLIDADA IS NULL"),
            1);

  // The accent in the record's last field, padded: the two readings give the same values, and
  // there is nothing to ask.
  const QString r22 = QStringLiteral("22202303012345678") + QStringLiteral("CENTRO").leftJustified(41) +
                      QStringLiteral("4000000002740") + QString::fromUtf8("CAMAÇARI").leftJustified(30);
  j.importa(j.b.dir.write("DMA_IGUAL.txt", (QStringList{r00, r22 + " ", "9900001"}.join("\r\n")).toUtf8()));
  EXPECT_EQ(j.b.dialogos.escolhasFeitas.size(), 6);
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG22 WHERE END_NOME_MUNIC STARTING WITH 'CAMA'"), 1);

  // Four accents in the name and a blank year (54 characters, 58 bytes): counted either way, the
  // same name and a NULL year, beside a record of ASCII. Nothing to ask.
  const QString r00Branco =
      QStringLiteral("00DMABA101234567890") + QString::fromUtf8("JOSÉ D'ARAÚJO CONCEIÇÃO").leftJustified(35);
  const QString r01Ascii = QStringLiteral("01200812123456789NNNN31122008") +
                           QStringLiteral("POSTO AGUA FRIA LTDA").leftJustified(50) + "03310473180022N";
  j.importa(j.b.dir.write("DMA_ANO_BRANCO.txt", (QStringList{r00Branco, r01Ascii, "9900001"}.join("\r\n")).toUtf8()));
  EXPECT_EQ(j.b.dialogos.escolhasFeitas.size(), 6);
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG00 WHERE ANO_LEIAUTE IS NULL AND NOME_RESPONS STARTING WITH 'JOS'"), 1);

  // Laid out in characters, record 00 cut inside its year, the accented records 01 and 21 whole: the
  // question shows record 01 side by side (its town "27408" counting characters, "   27" counting
  // bytes), and names record 00 as maybe damaged. Answered "Caracteres", record 00 is refused for
  // its year and nothing is stored; never a row a column off.
  const QString araujo = QStringLiteral("00DMABA101234567890") +
                         QString::fromUtf8("JOSÉ D'ARAÚJO CONCEIÇÃO").leftJustified(35);
  const QString comercio = QStringLiteral("01202303055555555NNSN31122022") +
                           QString::fromUtf8("COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA").leftJustified(50) +
                           "27408471210011N";
  const QString maria = QStringLiteral("212023030555555550012345BA") +
                        QString::fromUtf8("MARIA JOSÉ DE SÁ").leftJustified(35) + "RUA" +
                        QStringLiteral("CONSELHEIRO DANTAS").leftJustified(30) + "BA";
  j.b.dialogos.escolhas.push_back(0);
  j.importa(j.b.dir.write("DMA_ANO_CORTADO.txt",
                          (QStringList{araujo + "20", comercio, maria, "9900001"}.join("\r\n")).toUtf8()));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 7);
  const QString pergunta = j.b.dialogos.escolhasFeitas[6];
  EXPECT_TRUE(pergunta.contains("A linha 2 (registro do tipo 01) pode ser gravada das duas maneiras")) << pergunta.toStdString();
  EXPECT_TRUE(pergunta.contains("A linha 1 (registro do tipo 00), antes dela, também é lida de duas maneiras. Contando "
                                "caracteres, a linha 1 não pode ser gravada: o fim da linha corta no meio o campo "
                                "ANO_LEIAUTE (número inteiro). Ela pode estar danificada"))
      << pergunta.toStdString();
  EXPECT_FALSE(pergunta.contains("só contando")) << pergunta.toStdString();
  const QList<QStringList> lado = j.b.dialogos.tabelasEscolhas[6];
  EXPECT_EQ(lado.value(1), QStringList({"(a linha tem)", "94 caracteres", "97 bytes"}));
  EXPECT_TRUE(lado.contains(QStringList({"COD_MUNICIPIO", "\"27408\"", "\"   27\""})));
  EXPECT_TRUE(lado.contains(QStringList({"COD_ATIV_ECONOMICA", "\"4712100\"", "\"4084712\""})));
  // The name differs only in its trailing blanks: the same value, not shown.
  for (const QStringList& campo : lado) EXPECT_NE(campo.value(0), "NOME_CONTRIBUINTE");
  ASSERT_FALSE(j.b.dialogos.errosSql.isEmpty());
  EXPECT_TRUE(j.b.dialogos.errosSql.last().contains("linha 1 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a 58 "
                                                    "da linha, \"20\")"))
      << j.b.dialogos.errosSql.last().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE NOME_ARQUIVO = 'DMA_ANO_CORTADO.txt'"), 0);
  // The same file with its year whole, answered "Caracteres": records 01 and 21 as written.
  j.b.dialogos.escolhas.push_back(0);
  j.importa(j.b.dir.write("DMA_ANO_INTEIRO.txt",
                          (QStringList{araujo + "2009", comercio, maria, "9900001"}.join("\r\n")).toUtf8()));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 8);
  EXPECT_TRUE(j.ultimaMensagem().startsWith("operação concluída")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO = '27408' AND COD_ATIV_ECONOMICA = '4712100' "
                      "AND COD_INSPETORIA = '11' AND DMA_CONSOLIDADA = 'N'"),
            1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_REG21 WHERE END_TIPO_LOG = 'RUA' AND END_UF = 'BA' AND "
                      "END_NOME_LOG STARTING WITH 'CONSELHEIRO DANTAS'"),
            1);
  EXPECT_EQ(j.b.conta("SELECT (SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO NOT SIMILAR TO '[0-9]{5}' AND "
                      "COD_DMAIMP = I.CODIGO) + (SELECT COUNT(*) FROM DMA_REG21 WHERE END_TIPO_LOG <> 'RUA' AND "
                      "COD_DMAIMP = I.CODIGO) FROM DMA_111_IMPORTA I WHERE I.NOME_ARQUIVO = 'DMA_ANO_INTEIRO.txt'"),
            0);

  // Only record 00, cut inside its year, is read two ways (the others are ASCII): no line tells the
  // count, and the question says so, showing record 00 and why one count cannot store it.
  const QString r01Ascii2 = QStringLiteral("01202303055555555NNSN31122022") +
                            QStringLiteral("COMERCIO DE ALIMENTOS SAO JOAO LTDA").leftJustified(50) + "27408471210011N";
  j.b.dialogos.escolhas.push_back(2);
  j.importa(j.b.dir.write("DMA_SO_DANIFICADA.txt", (QStringList{araujo + "20", r01Ascii2, "9900001"}.join("\r\n")).toUtf8()));
  ASSERT_EQ(j.b.dialogos.escolhasFeitas.size(), 9);
  EXPECT_TRUE(j.b.dialogos.escolhasFeitas[8].contains(
      "A linha 1 (registro do tipo 00) é a primeira que dá valores diferentes lida de uma maneira e da outra, nos "
      "campos abaixo, mas nenhuma linha do arquivo pode ser gravada das duas maneiras com valores diferentes, que "
      "mostrariam qual contagem é a certa. Contando caracteres, a linha 1 não pode ser gravada: o fim da linha corta "
      "no meio o campo ANO_LEIAUTE (número inteiro). Ela pode estar danificada, e isso não diz como o arquivo conta "
      "as suas colunas.\n\n"))
      << j.b.dialogos.escolhasFeitas[8].toStdString();
  EXPECT_TRUE(j.b.dialogos.tabelasEscolhas[8].contains(QStringList({"ANO_LEIAUTE", "\"20\"", "\"    \""})));
  EXPECT_EQ(j.ultimaMensagem(), "importação cancelada: nada do arquivo DMA_SO_DANIFICADA.txt foi gravado.");
}

TEST(JanelaDma, RegisterGridsConsultationsAndTheirExports) {
  JanelaDma j;
  j.clica("Button12");
  const std::vector<Registro> a = RegistrosArquivoA(), bRegs = RegistrosArquivoB();
  j.importa(j.b.dir.write("DMA_A.txt", ArquivoDma(a)));
  j.importa(j.b.dir.write("DMA_B.txt", ArquivoDma(bRegs)));
  j.clica("BitBtn6");

  // The imports list, and the grids of the second import.
  j.clica("Button5");
  EXPECT_EQ(j.pagina(), "TabSheet3");
  ASSERT_EQ(j.linhas("DBGrid2"), 2);
  bool aberta = false;
  NaProximaJanelaModal([&](QDialog* d) {
    aberta = d == j.registros;
    auto* abas = j.registros->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(abas, nullptr);
    EXPECT_EQ(abas->count(), 20);
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(abas->tabText(6), "   Reg 12    ");
    auto linhas = [&](const char* grade) { return j.registros->findChild<QTableView*>(grade)->model()->rowCount(); };
    EXPECT_EQ(linhas("DBGrid6"), 4);   // type 11 of B
    EXPECT_EQ(linhas("DBGrid5"), 2);   // type 10 of B
    EXPECT_EQ(linhas("DBGrid1"), 0);   // B has no type 00
    EXPECT_EQ(linhas("DBGrid17"), 0);  // type 30 is kept whole, not here
    qlonglong saidas = 0;
    for (const Registro& r : bRegs)
      if (r.linha().startsWith("11")) saidas += valor(r.linha(), 22);
    EXPECT_EQ(j.registros->findChild<QLabel*>("Label66")->text(), formatado(saidas));
    EXPECT_EQ(j.registros->findChild<QLabel*>("Label42")->text(), "0,00");
    EXPECT_EQ(j.registros->findChild<QLabel*>("Label27")->text(), "TIPO 11 - Saídas por operação");
    EXPECT_EQ(j.registros->findChild<QLabel*>("Label38")->text(), "não previsto");
    EXPECT_EQ(j.registros->findChild<QLabel*>("Label40")->text(), "não previsto");
  });
  j.duploClique("DBGrid2", 1);
  EXPECT_TRUE(aberta);
  // The window left gives back its twenty grids' queries; the list keeps its own.
  EXPECT_EQ(j.consultasEmUso(), 1);
  j.clica("BitBtn3");

  // Monthly balances: each import's type 14 beside its own type 15, and the seven totals.
  j.clica("Button6");
  EXPECT_EQ(j.pagina(), "TabSheet4");
  EXPECT_EQ(j.linhas("DBGrid3"), 3);
  qlonglong debitos = 0;
  for (const auto* regs : {&a, &bRegs})
    for (const Registro& r : *regs)
      if (r.linha().startsWith("14")) debitos += valor(r.linha(), 18);
  EXPECT_EQ(j.texto("Labelx1"), formatado(debitos));
  const QString planilha = j.b.dir.file("saldos.csv");
  j.b.dialogos.arquivos.push_back(planilha);
  j.clica("Button7");
  EXPECT_TRUE(j.b.dialogos.propostos.last().endsWith("/ExportaEXCEL/PlanilhaApuraIcmsDMA.csv"));
  const QStringList csv = QString::fromLatin1(testing_support::readFile(planilha)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(csv.size(), 4);
  EXPECT_TRUE(csv[0].startsWith("COD_DMAIMP;CODIGO;ANOREF;MESREF;VLR_DEB_SAI;")) << csv[0].toStdString();
  j.clica("BitBtn4");

  // Entries against exits: each side summed per import and month; the balance is their difference.
  j.clica("Button9");
  EXPECT_EQ(j.pagina(), "TabSheet5");
  EXPECT_EQ(j.linhas("DBGrid4"), 4);  // March of A, March, April and May of B
  qlonglong entradas = 0, saidas = 0;
  for (const auto* regs : {&a, &bRegs})
    for (const Registro& r : *regs) {
      if (r.linha().startsWith("10")) entradas += valor(r.linha(), 22);
      if (r.linha().startsWith("11")) saidas += valor(r.linha(), 22);
    }
  EXPECT_EQ(j.texto("Label9"), "CONTABIL");
  EXPECT_EQ(j.texto("Labelx1_1"), formatado(entradas));
  EXPECT_EQ(j.texto("Labelx1_5"), formatado(saidas));
  EXPECT_EQ(j.texto("Labelx1_9"), formatado(entradas - saidas));
  const QString comparativo = j.b.dir.file("comparativo.csv");
  j.b.dialogos.arquivos.push_back(comparativo);
  j.clica("Button10");
  EXPECT_TRUE(j.b.dialogos.propostos.last().endsWith("/ExportaEXCEL/DMA_ComparaEntradasSaidas.csv"));
  EXPECT_EQ(QString::fromLatin1(testing_support::readFile(comparativo)).split("\r\n", Qt::SkipEmptyParts).size(), 5);
  j.esc();
  EXPECT_EQ(j.pagina(), "TabSheet1");
}

// Whatever an attempt of "Importar Novo" ends in, the list then shows what the database holds,
// another program's imports of meanwhile among them. A folder or a name longer than the header
// row keeps is refused before the question, once, as a message: nothing is asked, nothing waits.
TEST(JanelaDma, EveryAttemptShowsTheListAsItIsAndALongPathIsRefusedBeforeTheQuestion) {
  JanelaDma j;
  const QByteArray dma = ArquivoDma(RegistrosArquivoB());
  j.importa(j.b.dir.write("DMA_MARCO.txt", dma));
  QString nomeLongo;
  while (nomeLongo.size() < 171) nomeLongo += QStringLiteral("DMA_BA_12345678_202303_");
  nomeLongo = nomeLongo.left(171) + QStringLiteral(".txt");
  const QString pastaLonga = j.b.dir.path() + "/" + QString(110, 'p') + "/";
  ASSERT_TRUE(QDir().mkpath(pastaLonga));
  TravaImportacao outro(j.b.dm);
  TrabalhoNoBanco ecd;
  ecd.tipo = "ECD";
  ecd.cabecalho = "ECD_CADIMPORTA";
  ecd.caminho = "/outra/pasta/ecd.txt";
  ecd.processo = 4242;
  // Another program's import, committed while the list is on screen.
  int codigo = 500;
  const auto importaDeOutro = [&](const QString& nome) {
    j.b.dm.EnviaComandoDb(QString("INSERT INTO DMA_111_IMPORTA (CODIGO, DATA_IMP, HORA_IMP, DESCRICAO, DIR_ARQUIVO, "
                                  "NOME_ARQUIVO, CONTROLE) VALUES (%1, CURRENT_DATE, CURRENT_TIME, 'X', '/outra/', '%2', 1)")
                              .arg(++codigo)
                              .arg(nome));
  };
  enum class Espera { Nenhuma, Cancela, OutroImportaONome };
  struct Caso {
    const char* nome;
    QString caminho;
    bool pergunta, resposta;
    Espera espera;
    QString mensagem;  // what the attempt ends with
    int novas;         // the rows the list gains besides the other program's first one
  } casos[] = {
      {"nome longo", j.b.dir.write(nomeLongo, dma), false, true, Espera::Nenhuma,
       "o nome do arquivo tem 175 caracteres, mais do que os 100 que a importação guarda: dê ao arquivo um nome mais "
       "curto e importe-o de novo.\nNome: " + nomeLongo,
       0},
      {"pasta longa", j.b.dir.write(pastaLonga.mid(j.b.dir.path().size() + 1) + "DMA_ABRIL.txt", dma), false, true,
       Espera::Nenhuma,
       QString("o caminho da pasta do arquivo tem %1 caracteres, mais do que os 100 que a importação guarda: copie o "
               "arquivo para uma pasta de caminho mais curto e importe-o de lá.\nPasta: %2")
           .arg(pastaLonga.size())
           .arg(pastaLonga),
       0},
      {"já importado", j.b.dir.file("DMA_MARCO.txt"), false, true, Espera::Nenhuma,
       "arquivo já importado (DMA_MARCO.txt), Vide registro codigo 1", 0},
      {"Não", j.b.dir.write("DMA_MAIO.txt", dma), true, false, Espera::Nenhuma, "operação concluída", 0},
      {"espera cancelada", j.b.dir.file("DMA_MAIO.txt"), true, true, Espera::Cancela,
       "A importação do arquivo DMA_MAIO.txt foi cancelada enquanto esperava outro programa: o arquivo não foi "
       "importado, e nada dele foi gravado.",
       0},
      {"recusado depois da espera", j.b.dir.file("DMA_MAIO.txt"), true, true, Espera::OutroImportaONome,
       "arquivo já importado (DMA_MAIO.txt), Vide registro codigo 507", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    j.clica("BitBtn6");
    j.clica("Button12");
    const int antes = j.linhas("DBGrid5");
    importaDeOutro(QStringLiteral("OUTRO_%1.txt").arg(codigo + 1));
    const qsizetype perguntas = j.b.dialogos.perguntas.size(), errosSql = j.b.dialogos.errosSql.size();
    QTimer vigia;
    if (c.espera != Espera::Nenhuma) {
      ASSERT_TRUE(outro.Tenta(ecd));
      QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!j.texto("LabelLinhas").startsWith("aguardando")) return;
        vigia.stop();
        if (c.espera == Espera::Cancela) {
          QTest::keyClick(j.achar<QLabel>("LabelLinhas"), Qt::Key_Escape);
        } else {
          importaDeOutro("DMA_MAIO.txt");
          outro.Libera();
        }
      });
      vigia.start(20);
    }
    j.b.dialogos.respostas.push_back(c.resposta);
    j.importa(c.caminho);
    if (c.espera != Espera::Nenhuma) outro.Libera();
    j.b.dialogos.respostas.clear();
    EXPECT_EQ(j.b.dialogos.perguntas.size(), perguntas + (c.pergunta ? 1 : 0));
    EXPECT_EQ(j.ultimaMensagem(), c.mensagem);
    EXPECT_EQ(j.b.dialogos.errosSql.size(), errosSql);  // told once
    EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
    EXPECT_EQ(j.linhas("DBGrid5"), antes + 1 + c.novas);
  }
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE CODIGO < 500"), 1);
}

// An import killed before its end by an earlier version left its header row without rows: opening
// the window removes it, and keeps every complete import.
TEST(JanelaDma, OpeningTheWindowRemovesAHeaderLeftWithoutRows) {
  JanelaDma j;
  for (const char* c : {"9001, 0", "9002, 1"})
    j.b.dm.EnviaComandoDb(QString("INSERT INTO DMA_111_IMPORTA (CODIGO, CONTROLE, NOME_ARQUIVO, DATA_IMP, HORA_IMP, "
                                  "DESCRICAO, DIR_ARQUIVO) VALUES (%1, 'X.txt', CURRENT_DATE, CURRENT_TIME, 'D', '/')")
                              .arg(c));
  NaProximaJanelaModal([](QDialog*) {});
  j.w->Execute();
  EXPECT_EQ(j.b.conta("SELECT LIST(CODIGO) FROM DMA_111_IMPORTA"), 9002);
}

TEST(JanelaDma, AnEmptyListOpensNothing) {
  JanelaDma j;
  j.clica("Button5");
  EXPECT_EQ(j.linhas("DBGrid2"), 0);
  emit j.achar<QTableView>("DBGrid2")->doubleClicked(QModelIndex());
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());
  EXPECT_EQ(j.consultasEmUso(), 1);
  // With nothing imported the totals are zero.
  j.clica("BitBtn3");
  j.clica("Button9");
  EXPECT_EQ(j.texto("Labelx1_12"), "0,00");
}

TEST(JanelaDma, TheLayoutCatalogueListsTypesFieldsAndExportsThem) {
  JanelaDma j;
  NaProximaJanelaModal([&](QDialog* d) {
    ASSERT_EQ(d, j.cadastros);
    auto* c = j.cadastros;
    auto* tipos = c->findChild<QTableView*>("DBGrid1");
    ASSERT_EQ(tipos->model()->rowCount(), 16);
    tipos->setCurrentIndex(tipos->model()->index(1, 0));
    emit tipos->doubleClicked(tipos->currentIndex());
    EXPECT_EQ(c->PageControl2->currentWidget()->objectName(), "TabSheet3");
    EXPECT_EQ(c->findChild<QLabel*>("Label4")->text(), "01");
    EXPECT_EQ(c->findChild<QTableView*>("DBGrid2")->model()->rowCount(), 14);
    j.b.dialogos.arquivos.push_back(j.b.dir.file("campos.csv"));
    c->findChild<QPushButton*>("Button3")->click();
    EXPECT_TRUE(j.b.dialogos.propostos.last().endsWith("/ExportaEXCEL/CAMPOSTAB01.csv"));
    EXPECT_EQ(QString::fromLatin1(testing_support::readFile(j.b.dir.file("campos.csv"))).count("\r\n"), 15);
    c->findChild<QPushButton*>("BitBtn2")->click();
    c->findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(j.ultimaMensagem().startsWith("DADOS DA TABELA:\n2 - 01 - TIPO 01")) << j.ultimaMensagem().toStdString();
    c->findChild<QPushButton*>("Button2")->click();
    EXPECT_TRUE(j.ultimaMensagem().startsWith("1 - 2\n3 - 4\n7 - 2\n9 - 9\n18 - 1")) << j.ultimaMensagem().toStdString();
  });
  j.clica("Button2");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());

  // Closed by "&Retornar" it gives the code of the type under the cursor; by Esc, 0.
  QTimer::singleShot(0, [&] {
    auto* tipos = j.cadastros->findChild<QTableView*>("DBGrid1");
    tipos->setCurrentIndex(tipos->model()->index(3, 0));
    j.cadastros->findChild<QPushButton*>("BitBtn1")->click();
  });
  EXPECT_EQ(j.cadastros->Execute(), 4);
  QTimer::singleShot(0, [&] {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(j.cadastros, &e);
  });
  EXPECT_EQ(j.cadastros->Execute(), 0);
}

}  // namespace

// The import of DMA files: a file holding every record type lands field by field in its tables,
// the lines of types without layout whole among the unforeseen ones, blank lines and the
// end-of-file mark skipped; a line that cannot be stored leaves nothing of its file, and the
// mended file is imported afterwards under the same name.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "arquivo_dma.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "dma/importadma.h"
#include "dma/layoutsdma.h"
#include "support/banco_teste.h"
#include "support/consultas_teste.h"

using namespace dma_teste;
using testing_support::BancoDeTeste;

namespace {

// Every row of the import in a table, in key order, with the columns asked for.
std::vector<std::vector<QVariant>> linhas(BancoDeTeste& b, const QString& tabela, const QStringList& colunas,
                                          const QString& codImporta) {
  DataSource* ds = b.dm.AbreConsultaPadrao(
      QString(), {"SELECT " + colunas.join(", ") + " FROM " + tabela + " WHERE COD_DMAIMP = ? ORDER BY CODIGO"},
      {codImporta.toInt()});
  fb::Query& q = *ds->dataSet();
  q.fetchAll();
  std::vector<std::vector<QVariant>> r;
  for (int i = 0; i < q.rowCount(); ++i) {
    r.emplace_back();
    for (int c = 0; c < q.fieldCount(); ++c) r.back().push_back(q.value(i, c));
  }
  b.dm.FechaQueryGenerico(ds);
  return r;
}

int total(BancoDeTeste& b, const QString& tabela) { return int(b.conta("SELECT COUNT(*) FROM " + tabela)); }

TEST(ImportaDma, AFileOfEveryRecordTypeLandsFieldByField) {
  BancoDeTeste b;
  const std::vector<Registro> registros = RegistrosArquivoA();
  const QString caminho = b.dir.write("DMA_MARCO.txt", ArquivoDma(registros));
  ImportadorDma imp(b.dm);
  qint64 contado = 0;
  imp.aoContar = [&](qint64 n) { contado = n; };
  imp.Importa(caminho);
  ASSERT_FALSE(imp.CodImporta.isEmpty());
  EXPECT_TRUE(imp.Completa);
  EXPECT_EQ(contado, qint64(registros.size()) + 2);  // the blank line and the Ctrl-Z count as read
  EXPECT_EQ(imp.cc_linha, contado);

  // The header row: the folder with its separator, the name, the fixed description.
  EXPECT_EQ(testing_support::texto(b, "SELECT DIR_ARQUIVO FROM DMA_111_IMPORTA"), QFileInfo(caminho).path() + "/");
  EXPECT_EQ(testing_support::texto(b, "SELECT NOME_ARQUIVO FROM DMA_111_IMPORTA"), "DMA_MARCO.txt");
  EXPECT_EQ(testing_support::texto(b, "SELECT DESCRICAO FROM DMA_111_IMPORTA"), "ARQUIVO DMA IMPORTADO");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE DATA_IMP = CURRENT_DATE"), 1);

  // Every record of a stored type, column by column, in file order within its table.
  std::map<QString, std::vector<const Registro*>> porTabela;
  QStringList inteiras;
  for (const Registro& r : registros) {
    if (r.tabela.isEmpty()) inteiras << r.linha();
    else porTabela[r.tabela].push_back(&r);
  }
  EXPECT_EQ(porTabela.size(), 16u);
  for (const auto& [tabela, regs] : porTabela) {
    QStringList colunas;
    for (const Campo& c : regs.front()->campos) colunas << c.coluna;
    const auto rows = linhas(b, tabela, colunas, imp.CodImporta);
    ASSERT_EQ(rows.size(), regs.size()) << tabela.toStdString();
    for (size_t i = 0; i < regs.size(); ++i)
      for (size_t c = 0; c < regs[i]->campos.size(); ++c) {
        const Campo& campo = regs[i]->campos[c];
        const QVariant& v = rows[i][c];
        SCOPED_TRACE(tabela.toStdString() + "." + campo.coluna.toStdString());
        ASSERT_EQ(v.isNull(), campo.esperado.isNull()) << v.toString().toStdString();
        if (campo.esperado.isNull()) continue;
        if (campo.esperado.typeId() == QMetaType::QDate) {
          EXPECT_EQ(v.toDate(), campo.esperado.toDate());
        } else if (campo.esperado.typeId() == QMetaType::QString) {
          EXPECT_EQ(v.toString(), campo.esperado.toString());
        } else {
          EXPECT_EQ(v.toLongLong(), campo.esperado.toLongLong());  // numbers, amounts in cents
        }
      }
  }
  // Codes keep their zeros; the lines of the types without layout and of no type stay whole.
  EXPECT_EQ(testing_support::texto(b, "SELECT TIPO_NAT_EST FROM DMA_REG12"), "01");
  QStringList guardadas;
  for (const auto& r : linhas(b, "DMA_112_NAOPREVISTO", {"TEXTO_LINHA"}, imp.CodImporta)) guardadas << r[0].toString();
  EXPECT_EQ(guardadas, inteiras);
  EXPECT_EQ(imp.RegistrosGravados, qint64(registros.size()));
  for (const char* t : {"DMA_REG19", "DMA_REG20", "DMA_REG30", "DMA_REG31"}) EXPECT_EQ(total(b, t), 0) << t;
}

TEST(ImportaDma, ALineThatCannotBeStoredLeavesNothingOfItsFile) {
  BancoDeTeste b;
  std::vector<Registro> registros = RegistrosArquivoB();
  const std::vector<Registro> bons = registros;
  // Line 4 (after the blank line 3): an amount with a letter.
  registros[2].campos[8].texto = "0000001234A5";
  struct Caso {
    const char* oQue;
    std::vector<Registro> registros;
    QString esperado;
  };
  Registro semAno = bons[1];
  semAno.campos[1].texto = "    ";  // ANOREF is required
  std::vector<Registro> comAnoEmBranco = bons;
  comAnoEmBranco[1] = semAno;
  // An amount whose last character is a control byte (Ctrl-T) after eleven digits: no blank.
  std::vector<Registro> comControle = bons;
  comControle[2].campos[8].texto = QStringLiteral("00000009502\x14");
  const Caso casos[] = {
      {"valor com letra", registros, "linha 4 do arquivo recusada"},
      {"ano em branco", comAnoEmBranco, "linha 2 do arquivo recusada"},
      {"valor com um caractere de controle no fim", comControle, "código 20 (Ctrl-T)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    const QString caminho = b.dir.write("DMA_ABRIL.txt", ArquivoDma(c.registros));
    ImportadorDma imp(b.dm);
    try {
      imp.Importa(caminho);
      ADD_FAILURE() << "importado";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.text().toStdString();
    }
    EXPECT_TRUE(imp.CodImporta.isEmpty());
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
    for (const QString& t : TabelasImportacaoDma()) EXPECT_EQ(total(b, t), 0) << t.toStdString();
  }
  ASSERT_EQ(b.dialogos.errosSql.size(), 3);
  EXPECT_TRUE(b.dialogos.errosSql[0].contains("VLR_BASECALC")) << b.dialogos.errosSql[0].toStdString();

  // Mended, the file of the same name is imported.
  ImportadorDma imp(b.dm);
  imp.Importa(b.dir.write("DMA_ABRIL.txt", ArquivoDma(bons)));
  EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 1);
  EXPECT_EQ(total(b, "DMA_REG11"), 4);
}

TEST(ImportaDma, AFileThatCannotBeOpenedWritesNoHeader) {
  BancoDeTeste b;
  ImportadorDma imp(b.dm);
  EXPECT_THROW(imp.Importa(b.dir.file("nao_existe.txt")), fb::Error);
  EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
}

// A folder or a file name longer than the header row keeps is named as such, with its length and
// the longest the import keeps; nothing of the file is stored.
TEST(ImportaDma, AFolderOrNameTooLongForTheHeaderRowSaysWhich) {
  struct Caso {
    int pasta, nome;  // lengths of the folder's path (with its final '/') and of the name
    QString esperado;
  } casos[] = {
      {124, 8, "o caminho da pasta do arquivo tem 124 caracteres, mais do que os 100 que a importação guarda"},
      {40, 110, "o nome do arquivo tem 110 caracteres, mais do que os 100 que a importação guarda"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado.toStdString());
    BancoDeTeste b;
    QString pasta = b.dir.path() + "/";
    pasta += QString(c.pasta - pasta.size() - 1, 'p') + "/";
    ASSERT_EQ(pasta.size(), c.pasta);
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString caminho = pasta + QString(c.nome - 4, 'n') + ".txt";
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ArquivoDma(RegistrosArquivoB(), true, false));
    f.close();
    ImportadorDma imp(b.dm);
    try {
      imp.Importa(caminho);
      FAIL() << "importado";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.what();
      EXPECT_FALSE(e.text().contains("parâmetro")) << e.what();
    }
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
    EXPECT_EQ(total(b, "DMA_REG10"), 0);
  }
}

}  // namespace

namespace {

// The end remarks of the import of a file, or the refusal that stopped it.
QString importaDma(ImportadorDma& imp, const QString& caminho) {
  try {
    imp.Importa(caminho);
    return imp.Relatorio;
  } catch (const ErroImportacao& e) {
    return e.text();
  }
}

// The lines of file B (line 3 is blank, line 12 the closing record) with one
// change made.
QByteArray arquivoB(const std::function<void(QList<QByteArray>& )> &muda) {
  QList<QByteArray> l = ArquivoDma(RegistrosArquivoB(), true, false).split('\n');
  for (QByteArray& x : l) x.chop(x.endsWith('\r') ? 1 : 0);
  if (l.back().isEmpty()) l.removeLast();
  muda(l);
  return l.join("\r\n") + "\r\n";
}

// Each value is the file's or the file is refused; a file that is no DMA file
// leaves nothing; what the file shows of itself (text past a record, no closing
// record) is named at the end.
TEST(ImportaDma, EachValueAsTheFileHasItAndOnlyDmaFiles) {
  struct Caso {
    const char* oQue;
    QByteArray arquivo;
    QStringList naMensagem;  // of the refusal, or of the end's remarks when the
                             // file is imported
    bool importado;
  } casos[] = {
      {"valor cortado pelo fim da linha",
       arquivoB([](auto& l) { l[1].truncate(40); }),
       {"linha 2 do arquivo recusada", "VLR_BASECALC (colunas 34 a 45 da linha, \"0000009\")",
        "a linha termina na coluna 40", "nada deste arquivo foi gravado, e a importação não fica registrada"},
       false},
      {"arquivo cortado no meio da última linha",
       arquivoB([](auto& l) {
         l.removeLast();
         l.back().truncate(28);
       }),
       {"linha 11 do arquivo recusada", "VLR_CONTABIL (colunas 22 a 33"},
       false},
      {"vazio", "", {"o arquivo não é um arquivo de DMA: está vazio."}, false},
      {"gzip",
       QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xED\xC1\x01\r\n\x00\x00", 17),
       {"o arquivo não é um arquivo de DMA: sua primeira linha (linha 1) não é um registro de um tipo que um arquivo "
        "de DMA tenha."},
       false},
      {"UTF-16",
       QByteArray("\xFF\xFE"
                  "0\x00"
                  "1\x00"
                  "2\x00",
                  8) +
           "\r\x00\n\x00",
       {"não é um arquivo de DMA"},
       false},
      {"EFD Contribuições",
       "|0000|006|0|||01112020|30112020|EMPRESA|12345678901230|SP|2360575||00|"
       "9|\r\n|9999|2|\r\n",
       {"não é um arquivo de DMA: sua primeira linha (linha 1)", "Início da linha 1: \"|0000|006|0|||01112020"},
       false},
      {"EFD ICMS/IPI assinado", testing_support::readFile(SAMPLES_DIR "/efd-icms-ipi/parseefd-2012-01-v005-signed.txt"),
       {"não é um arquivo de DMA: sua primeira linha (linha 1)", "Início da linha 1: \"|0000|005|0|"},
       false},
      // Bytes a text file does not hold refuse their line: a CR inside a line whose lines end in
      // CR LF, NUL bytes where a crash zeroed the file or a value.
      {"CR dentro do nome", arquivoB([](auto& l) { l[0][35] = '\r'; }),
       {"a linha 1 do arquivo tem um CR (retorno de carro, código 13) na coluna 36",
        "nada deste arquivo foi gravado, e a importação não fica registrada"},
       false},
      {"linhas zeradas",
       arquivoB([](auto& l) {
         for (int i = 4; i < 8; ++i) l[i].fill('\0');
       }),
       {"a linha 5 do arquivo tem um byte nulo (código 0) na coluna 1"},
       false},
      {"valor zerado", arquivoB([](auto& l) { l[1].replace(21, 12, QByteArray(12, '\0')); }),
       {"a linha 2 do arquivo tem um byte nulo (código 0) na coluna 22"},
       false},
      // A line of UTF-8 in a file of Windows-1252 (its first line's "Ç"): its value is quoted as
      // the line is shown, in UTF-8. Neither count can store it (counted in characters, the line's
      // end cuts VLR_OUTRAS): each reading says why, the one in bytes by the amount's refusal.
      {"valor em UTF-8",
       arquivoB([](auto& l) {
         l[0][35] = '\xC7';
         l[1].replace(21, 12, "\xC3\x89\xC3\x87" "00046695");
       }),
       {"linha 2 do arquivo recusada: campo VLR_CONTABIL (colunas 22 a 33 da linha, \"ÉÇ0004669500\")",
        "VLR_CONTABIL \"ÉÇ00046695\", VLR_BASECALC \"000000900000\", VLR_ISENTAS \"000000150000\", VLR_OUTRAS "
        "\"000000050000\"; assim ela não pode ser gravada: o campo VLR_CONTABIL recusaria o valor que lhe cabe (campo "
        "VLR_CONTABIL (colunas 22 a 33 da linha, \"ÉÇ00046695\"): não é um valor"},
       false},
      // A character a message cannot show is named by its code and column.
      {"valor com Ctrl-Z", arquivoB([](auto& l) { l[1][25] = '\x1A'; }),
       {"linha 2 do arquivo recusada: campo VLR_CONTABIL (colunas 22 a 33 da linha, \"0000[código 26]1100000\"): um "
        "caractere de controle de código 26 (Ctrl-Z) na coluna 26 da linha, num campo de valor"},
       false},
      // A line kept whole with Windows-1252 text that reads as two bytes of UTF-8 (É® reads ɮ) and a
      // character of UTF-8 that Windows-1252 lacks (→): refused for that character, at its column.
      {"→ numa linha guardada inteira",
       arquivoB([](auto& l) {
         l[0][35] = '\xC7';  // a file of Windows-1252
         l.insert(1, "07 NESCAF\xC9\xAE \xE2\x86\x92 X");
       }),
       {"linha 2 do arquivo recusada: o texto contém o caractere \"→\" (U+2192), que não existe em Windows-1252 (na "
        "coluna 12 da linha)",
        "nada deste arquivo foi gravado"},
       false},
      {"→ numa linha guardada inteira, com outro acento",
       arquivoB([](auto& l) { l.insert(1, "07 A\xC7\xC3O NESCAF\xC9\xAE \xE2\x86\x92 X"); }),
       {"linha 2 do arquivo recusada: o texto contém o caractere \"→\" (U+2192), que não existe em Windows-1252 (na "
        "coluna 17 da linha)"},
       false},
      {"duas linhas juntas",
       arquivoB([](auto& l) {
         l[3] += l[4];
         l.removeAt(4);
       }),
       {"Linhas com texto depois do último campo do seu tipo, que não foi "
        "gravado (uma quebra de linha perdida junta "
        "duas linhas assim): 1 (11: 1), na linha 4."},
       true},
      {"sem o registro de encerramento",
       arquivoB([](auto& l) { l.removeLast(); }),
       {"O último registro do arquivo (linha 11) é do tipo 10, e não o de "
        "encerramento (tipo 99): o arquivo pode ter "
        "sido cortado."},
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    ImportadorDma imp(b.dm);
    const QString mensagem = importaDma(imp, b.dir.write("DMA.txt", c.arquivo));
    for (const QString& parte : c.naMensagem) EXPECT_TRUE(mensagem.contains(parte)) << mensagem.toStdString();
    EXPECT_EQ(!imp.CodImporta.isEmpty(), c.importado) << mensagem.toStdString();
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), c.importado ? 1 : 0);
    if (!c.importado) {
      for (const QString& t : TabelasImportacaoDma()) EXPECT_EQ(total(b, t), 0) << t.toStdString();
    }
  }
  // Lines that all end in a lone CR are read as lines.
  {
    BancoDeTeste b;
    ImportadorDma imp(b.dm);
    imp.Importa(b.dir.write("DMA.txt", arquivoB([](auto&) {}).replace("\r\n", "\r")));
    EXPECT_TRUE(imp.Completa);
    EXPECT_EQ(imp.Relatorio, "");
    EXPECT_EQ(total(b, "DMA_REG10"), 2);
  }
  // The joined lines: the second is not stored.
  {
    BancoDeTeste b;
    ImportadorDma imp(b.dm);
    imp.Importa(b.dir.write("DMA.txt", arquivoB([](auto& l) {
                              l[3] += l[4];
                              l.removeAt(4);
                            })));
    EXPECT_EQ(total(b, "DMA_REG11"), 3);
  }
}

// A field wholly past the line's end is NULL and a text cut short keeps what
// the line has.
// A line of UTF-8 in a DMA file of Windows-1252 (its first line's "Ç"), here a second type 01
// record, whose two readings give fields apart is refused, naming both readings, whether both
// counts can store it, whatever its length (its fields after the name are all text), or only one
// (counted in bytes, its name's end parts a character). A line whose name was pasted in UTF-8 while
// another field stays Windows-1252 tells neither: it is refused, naming the field.
TEST(ImportaDma, ALineOfUtf8IsCutAtTheColumnsItWasLaidOutBy) {
  const QByteArray nome = "COM\xC3\x89RCIO D'OESTE";  // 16 characters, 17 bytes
  const QString escrito = QString::fromUtf8(nome);
  // 48 characters and 52 bytes: counted in bytes, the name's field ends inside the "Ã" of SERTÃO.
  const QByteArray longo = "COM\xC3\x89RCIO D'OESTE DE PE\xC3\x87" "AS E ACESS\xC3\x93RIOS DO SERT\xC3\x83O";
  struct Caso {
    const char* contando;
    int brancos;     // after the name, in its field of 50 columns
    QByteArray fim;  // after the record's last field
    QString gravado;
    QStringList naMensagem;
    bool muda1252 = false;  // DMA_MUDA_CONDICAO (column 21) holds "Ç" in Windows-1252
    bool aparada = false;   // DMA_CONSOLIDADA blank, and trimmed
    QByteArray outroNome = {};  // in place of nome
  } casos[] = {
      {"caracteres, com outro campo em Windows-1252", 34, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + escrito +
            QString(33, ' ') +
            "\"): o campo tem texto em UTF-8, com caracteres de mais de um byte, e o resto da linha está em "
            "Windows-1252: não se pode saber se as colunas da linha contam caracteres ou bytes, e os campos seriam "
            "gravados fora do lugar. Grave a linha toda numa só codificação, com os seus campos nas colunas do leiaute.",
        "nada deste arquivo foi gravado"},
       true},
      {"bytes, com outro campo em Windows-1252", 33, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + escrito +
        QString(33, ' ') + "\"): o campo tem texto em UTF-8"},
       true},
      // Only its characters can store it, and that tells nothing: a line of bytes with a byte lost
      // would look the same.
      {"caracteres, um caractere partido contando bytes", 2, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "num arquivo em Windows-1252 (texto colado de outro programa), e as suas duas leituras dão campos diferentes, "
        "e contando as suas colunas em bytes ela não pode ser gravada (abaixo, essa leitura diz por quê): a linha pode "
        "estar danificada, e isso não diz que as colunas contem caracteres",
        "\nContando bytes (a linha tem 98 bytes): o fim do campo NOME_CONTRIBUINTE cai no meio do caractere \"Ã\"",
        "nada deste arquivo foi gravado"},
       false, false, longo},
      // Counted in bytes, the line has one column more than its record, with the "N" of
      // DMA_CONSOLIDADA past it: the import would store that reading too.
      {"caracteres", 34, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + escrito +
            QString(34, ' ') + "\"): a linha está em UTF-8, com caracteres de mais de um byte, num arquivo em "
            "Windows-1252 (texto colado de outro programa), e pode ser gravada contando as suas colunas em caracteres e "
            "em bytes, com campos diferentes: nada no arquivo diz se as colunas desta linha contam caracteres ou bytes, "
            "e a linha não é gravada por palpite.",
        "\nNada numa linha em UTF-8 dentro de um arquivo em Windows-1252 diz como as suas colunas são contadas",
        "DMA_CONSOLIDADA \"N\".\nContando bytes (a linha tem 95 bytes): NOME_CONTRIBUINTE \"" + escrito +
            QString(33, ' ') + "\", COD_MUNICIPIO \" 0274\", COD_ATIV_ECONOMICA \"0471130\", COD_INSPETORIA \"20\", "
            "DMA_CONSOLIDADA \"7\".",
        "nada deste arquivo foi gravado"}},
      // As long as the record in bytes, and in characters a line whose last character was trimmed:
      // nothing in the file tells which count holds.
      {"bytes, ou caracteres aparada", 33, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + escrito +
            QString(33, ' ') + "0\"): a linha está em UTF-8, com caracteres de mais de um byte, num arquivo em "
            "Windows-1252 (texto colado de outro programa), e pode ser gravada contando as suas colunas em caracteres e "
            "em bytes, com campos diferentes",
        "\nContando caracteres (a linha tem 93 caracteres): NOME_CONTRIBUINTE \"" + escrito + QString(33, ' ') +
            "0\", COD_MUNICIPIO \"27404\", COD_ATIV_ECONOMICA \"7113020\", COD_INSPETORIA \"7N\", DMA_CONSOLIDADA "
            "vazio.\nContando bytes (a linha tem 94 bytes): NOME_CONTRIBUINTE \"" + escrito + QString(33, ' ') +
            "\", COD_MUNICIPIO \"02740\", COD_ATIV_ECONOMICA \"4711302\", COD_INSPETORIA \"07\", DMA_CONSOLIDADA "
            "\"N\".",
        "nada deste arquivo foi gravado"}},
      // Laid out in characters with DMA_CONSOLIDADA's blank trimmed: as long as the record in bytes.
      {"caracteres, aparada", 34, "", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "\nContando caracteres (a linha tem 93 caracteres): NOME_CONTRIBUINTE \"" + escrito + QString(34, ' ') +
            "\", COD_MUNICIPIO \"02740\", COD_ATIV_ECONOMICA \"4711302\", COD_INSPETORIA \"07\", DMA_CONSOLIDADA "
            "vazio.\nContando bytes (a linha tem 94 bytes): NOME_CONTRIBUINTE \"" + escrito +
            QString(33, ' ') + "\", COD_MUNICIPIO \" 0274\", COD_ATIV_ECONOMICA \"0471130\", COD_INSPETORIA \"20\", "
            "DMA_CONSOLIDADA \"7\".",
        "nada deste arquivo foi gravado"},
       false, true},
      {"bytes, texto além do registro nas duas contagens", 33, "XY", {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + escrito +
            QString(33, ' ') + "0\"): a linha está em UTF-8",
        "e pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes",
        "\nContando bytes (a linha tem 96 bytes): NOME_CONTRIBUINTE \"" + escrito + QString(33, ' ') + "\"",
        "nada deste arquivo foi gravado"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.contando);
    BancoDeTeste b;
    const QByteArray arquivo = arquivoB([&](auto& l) {
      l[0][35] = '\xC7';
      QByteArray utf8 = l[0];
      utf8.replace(29, 50, (c.outroNome.isEmpty() ? nome : c.outroNome) + QByteArray(c.brancos, ' '));
      if (c.muda1252) utf8[20] = '\xC7';
      if (c.aparada) utf8.chop(1);
      l.insert(1, utf8 + c.fim);
    });
    ImportadorDma imp(b.dm);
    const QString mensagem = importaDma(imp, b.dir.write("DMA.txt", arquivo));
    for (const QString& parte : c.naMensagem) EXPECT_TRUE(mensagem.contains(parte)) << mensagem.toStdString();
    // A line pasted into a file of Windows-1252 is no file of UTF-8.
    EXPECT_FALSE(mensagem.contains("arquivo em UTF-8")) << mensagem.toStdString();
    if (c.gravado.isEmpty()) {
      EXPECT_EQ(total(b, "DMA_REG01"), 0);
      continue;
    }
    const auto registros = linhas(b, "DMA_REG01",
                                  {"NOME_CONTRIBUINTE", "COD_MUNICIPIO", "COD_ATIV_ECONOMICA", "COD_INSPETORIA",
                                   "DMA_CONSOLIDADA"},
                                  imp.CodImporta);
    ASSERT_EQ(registros.size(), 2u);
    QStringList campos;
    for (const QVariant& v : registros[1]) campos << v.toString();
    EXPECT_EQ(campos, QStringList({c.gravado, "02740", "4711302", "07", "N"}));
  }
}

// A type-21 line of UTF-8 whose "É" (C3 89) falls, counted in bytes, across the end of
// NOME_CONTABILISTA: only its characters can store it, whatever its length (a line short of its
// record, its END_UF left out, too), and that tells nothing (a line laid out in bytes with a byte
// lost looks the same). Without a count it is refused, naming its two readings, and nothing of the
// file is stored; in a file of UTF-8 whose count the user says is characters it is stored as
// written. Pasted into a file of Windows-1252, where nobody says how it counts, it is refused. A
// type-00 line whose "É" ends its name and whose year the line's end cuts is stored by neither
// count: refused either way, naming the field the given count cannot store.
TEST(ImportaDma, AUtf8LineOnlyOneCountCanStoreIsReadOnlyAsTheUserSays) {
  const QByteArray inicio = "21202303012345678" "0012345BA";
  const QByteArray nome = QByteArray("MARIA DA SILVA JOS").leftJustified(34, ' ') + "\xC3\x89";
  const QByteArray rua = QByteArray("RUA DA AGUA").leftJustified(30, ' ');
  const QByteArray r00 = "00DMABA101234567890" + QByteArray("JOSE DA SILVA").leftJustified(34, ' ') + "\xC3\x89" "20";
  const QString nenhuma =
      "não pode ser gravada contando as suas colunas nem em caracteres nem em bytes (cada leitura, abaixo, diz por "
      "quê): a linha pode estar danificada";
  const QString soCaracteres =
      "as suas duas leituras dão campos diferentes, e contando as suas colunas em bytes ela não pode ser gravada "
      "(abaixo, essa leitura diz por quê): a linha pode estar danificada, e isso não diz que as colunas contem "
      "caracteres";
  const QString porQue =
      "\nContando caracteres (a linha tem 56 caracteres): NOME_RESPONS \"" + QString::fromUtf8(r00.mid(19, 36)) +
      "\", ANO_LEIAUTE \"20\"; assim ela não pode ser gravada: o fim da linha corta no meio o campo ANO_LEIAUTE "
      "(número inteiro).\nContando bytes (a linha tem 57 bytes): o fim do campo NOME_RESPONS cai no meio do "
      "caractere \"É\" (colunas 54 e 55 em bytes), que ficaria partido entre dois campos.";
  struct Caso {
    const char* oQue;
    QByteArray linha;
    bool arquivo1252;     // the file's first line holds "Ç" in Windows-1252
    QStringList gravado;  // counted in characters: NOME_CONTABILISTA, END_TIPO_LOG, END_NOME_LOG, END_UF; empty: refused
    QStringList naMensagem;  // without a count
  } casos[] = {
      {"96 bytes, em Windows-1252", inicio + nome + "RU" + rua + "BA", true, {},
       {"linha 2 do arquivo recusada: campo NOME_CONTABILISTA", "num arquivo em Windows-1252 (texto colado de outro "
        "programa), e " + soCaracteres}},
      {"96 bytes, terminando num branco, em UTF-8", inicio + nome + "RU" + rua + "B ", false,
       {QString::fromUtf8(nome), "RUR", QString::fromUtf8(rua.mid(1)) + "B", ""},
       {"linha 2 do arquivo recusada: campo NOME_CONTABILISTA", soCaracteres}},
      {"96 bytes, em UTF-8", inicio + nome + "RU" + rua + "BA", false,
       {QString::fromUtf8(nome), "RUR", QString::fromUtf8(rua.mid(1)) + "B", "A"},
       {soCaracteres}},
      {"96 caracteres, em Windows-1252", inicio + nome + "RUA" + rua + "BA", true, {}, {soCaracteres}},
      {"94 caracteres, sem o END_UF, em UTF-8", inicio + nome + "RUA" + rua, false,
       {QString::fromUtf8(nome), "RUA", QString::fromUtf8(rua), ""},
       {soCaracteres}},
      {"nenhuma das duas, em Windows-1252", r00, true, {},
       {"linha 2 do arquivo recusada: campo NOME_RESPONS (colunas 20 a 54 da linha, \"" + QString::fromUtf8(r00.mid(19, 36)) +
            "\"): a linha está em UTF-8, com caracteres de mais de um byte, num arquivo em Windows-1252 (texto colado "
            "de outro programa), e " + nenhuma,
        porQue}},
      {"nenhuma das duas, em UTF-8", r00, false, {},
       {"linha 2 do arquivo recusada: campo NOME_RESPONS (colunas 20 a 54 da linha, \"" + QString::fromUtf8(r00.mid(19, 36)) +
            "\"): a linha está em UTF-8, com caracteres de mais de um byte, e " + nenhuma +
            ". Nada diz se as colunas do arquivo contam caracteres ou bytes",
        "Corrija a linha para que os seus campos fiquem nas colunas do leiaute.\nNada num arquivo em UTF-8 diz como", porQue,
        // The file has no line both counts can store: nothing tells its count.
        porQue + "\nNenhuma linha do arquivo pode ser gravada contando as suas colunas em caracteres e em bytes com "
                 "valores diferentes"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    const QString caminho = b.dir.write("DMA.txt", arquivoB([&](auto& l) {
                                          if (c.arquivo1252) l[0][35] = '\xC7';
                                          l.insert(1, c.linha);
                                        }));
    for (const std::optional<ContagemDma> contagem : {std::optional<ContagemDma>(), std::optional(ContagemDma::Caracteres)}) {
      if (contagem && c.arquivo1252) continue;
      ImportadorDma imp(b.dm);
      imp.ContagemEscolhida = contagem;
      const QString mensagem = importaDma(imp, caminho);
      if (!contagem || c.gravado.isEmpty()) {
        const QStringList partes = contagem ? QStringList{"linha 2 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a "
                                                          "58 da linha, \"20\")", "como foi dito ao importá-lo. Contando "
                                                          "caracteres, o fim da linha corta no meio o campo ANO_LEIAUTE"}
                                            : c.naMensagem;
        for (const QString& parte : partes + QStringList{"nada deste arquivo foi gravado"})
          EXPECT_TRUE(mensagem.contains(parte)) << mensagem.toStdString();
        EXPECT_TRUE(imp.CodImporta.isEmpty());
        for (const QString& t : TabelasImportacaoDma()) EXPECT_EQ(total(b, t), 0) << t.toStdString();
        EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
        continue;
      }
      const auto r =
          linhas(b, "DMA_REG21", {"NOME_CONTABILISTA", "END_TIPO_LOG", "END_NOME_LOG", "END_UF"}, imp.CodImporta);
      ASSERT_EQ(r.size(), 1u) << mensagem.toStdString();
      QStringList campos;
      for (const QVariant& v : r[0]) campos << v.toString();
      EXPECT_EQ(campos, c.gravado);
    }
  }
}

// A file of UTF-8 is laid out one way, in characters or in bytes, and nothing in it tells which: a
// line whose two readings give values apart is refused without the user's count, naming the two
// readings, whatever its length, whatever the other lines of its type hold and whether one count
// cannot store it; with the count, every line is read that way, a line whose trailing blank was
// trimmed among them, its missing field empty, and a line that count cannot store is refused,
// naming its field. A line whose readings give the same values (a text field's trailing blanks
// aside) is stored without a count. A refused line leaves nothing of its file.
TEST(ImportaDma, AUtf8FileIsReadOnlyAsTheUserSaysItWasLaidOut) {
  const QString inicio01 = QStringLiteral("01200812123456789NNNN31122008");
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");  // 36 characters, 37 bytes
  const QString fim01 = QStringLiteral("03310473180022");
  // 93 characters and 94 bytes, as long as the record in bytes: its last blank trimmed.
  const QString aparadaEmCaracteres = inicio01 + posto.leftJustified(50) + fim01;
  const QString aparadaEmBytes = inicio01 + posto.leftJustified(49) + fim01;  // 93 bytes
  const QString jose = QString::fromUtf8("JOSÉ D'ÁVILA");                       // 12 characters, 14 bytes
  const QString r00 = QStringLiteral("00DMABA101234567890JOSE DAVILA").leftJustified(54) + "2023";
  // Type-00 lines that tell: laid out in characters with the name filled, counted in bytes the year
  // reads "RA20"; laid out in bytes, counted in characters the line's end cuts the year.
  const QString r00EmCaracteres =
      QStringLiteral("00DMABA101234567890") + QString::fromUtf8("ANNA MARIA JOSÉ DE SÁ SOUZA PEREIRA") + "2023";
  const QString r00EmBytes = QStringLiteral("00DMABA101234567890") + jose.leftJustified(33) + "2023";
  const QString inicio22 = QStringLiteral("22200812123456789");
  const QString r22Igual = inicio22 + QStringLiteral("CENTRO").leftJustified(41) + QStringLiteral("4000000002740") +
                           QString::fromUtf8("CAMAÇARI");
  // The same, its town padded to the record's end counted in characters: in bytes, it has a blank
  // less, and the line a blank past its record.
  const QString r22IgualInteira = r22Igual.leftJustified(101);
  const QString camacari = QString::fromUtf8("CAMAÇARI");
  const QString r99 = QStringLiteral("9900001");
  // Laid out in bytes with DMA_CONSOLIDADA filled, and a type-21 line that ends in END_UF: counted
  // in characters, lines whose last blanks were trimmed. Lines of ASCII of their types beside them.
  const QString emBytes01 = inicio01 + posto.leftJustified(49) + fim01 + "N";
  // Lines of ASCII of their types beside them whose codes the count in bytes gives, and the names
  // (and streets) spelled two ways.
  const QString ascii01 = inicio01 + QStringLiteral("POSTO AGUA FRIA LTDA").leftJustified(50) + fim01 + "N";
  const QString outroNome01 = inicio01 + QStringLiteral("POSTO AGUA FRIA").leftJustified(50) + fim01 + "N";
  const QString ascii01Branco = inicio01 + QStringLiteral("POSTO AGUA FRIA LTDA").leftJustified(50) + fim01 + " ";
  // Another contributor's line, laid out in characters with its last blank trimmed: counted in
  // bytes, its COD_INSPETORIA reads the others' "22" by chance ("5611202" and "21").
  const QString outraEmpresa01 =
      inicio01 + QString::fromUtf8("MERCADINHO SÃO BENTO").leftJustified(50) + "02919" + "5611202" + "21";
  const QString inicio21 = QStringLiteral("212008121234567890012345BA");
  const QString emBytes21 =
      inicio21 + jose.leftJustified(33) + "RUA" + QString::fromUtf8("PRAÇA DA SÉ").leftJustified(28) + "BA";
  const QString ascii21 = inicio21 + QStringLiteral("JOSE DAVILA").leftJustified(35) + "RUA" +
                          QStringLiteral("PRACA DA SE").leftJustified(30) + "BA";
  const QString outro21 = inicio21 + QStringLiteral("JOSE DE AVILA").leftJustified(35) + "RUA" +
                          QStringLiteral("PRACA DA SE 2").leftJustified(30) + "BA";
  // "É" across the end of NOME_CONTABILISTA counted in bytes: only its characters store it, short
  // of its record and ending in a blank as it is.
  const QString partido21 = inicio21 + QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) + QString::fromUtf8("É") +
                            "RU" + QStringLiteral("RUA DA AGUA").leftJustified(30) + "B ";
  const QStringList colunas01 = {"COD_MUNICIPIO", "COD_ATIV_ECONOMICA", "COD_INSPETORIA", "DMA_CONSOLIDADA"};
  const QStringList gravado01 = {"03310", "4731800", "22", QString()};
  const QStringList gravado01N = {"03310", "4731800", "22", "N"};
  using C = ContagemDma;
  struct Caso {
    const char* oQue;
    QStringList linhas;
    QString tabela;
    QStringList colunas, gravado;  // gravado empty: refused; else the last row of the table
    QStringList naMensagem;
    std::optional<ContagemDma> escolhida = std::nullopt;  // the user's answer
  } casos[] = {
      // What the other lines of a type hold tells nothing: the user says the count.
      {"em bytes, as outras linhas do tipo com os códigos da contagem em bytes",
       {r00, ascii01, outroNome01, emBytes01, ascii21, outro21, emBytes21, r99},
       {},
       {},
       {},
       {"linha 4 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes. Nada diz se as "
        "colunas do arquivo",
        "nada deste arquivo foi gravado"}},
      {"em bytes, as outras linhas do tipo com os códigos, escolhido: bytes",
       {r00, ascii01, outroNome01, emBytes01, ascii21, outro21, emBytes21, r99},
       "DMA_REG21",
       {"NOME_CONTABILISTA", "END_NOME_LOG", "END_UF"},
       {jose.leftJustified(33), QString::fromUtf8("PRAÇA DA SÉ").leftJustified(28), "BA"},
       {},
       C::Bytes},
      {"em caracteres, a linha de ASCII com os códigos da contagem em caracteres",
       {r00, ascii01Branco, aparadaEmCaracteres, r99},
       {},
       {},
       {},
       {"linha 3 do arquivo recusada: campo NOME_CONTRIBUINTE", "nada deste arquivo foi gravado"}},
      // Padded past their records, both counts store the lines laid out in bytes: the file does
      // not tell, and is read as the user says.
      {"em bytes, um branco além de cada registro",
       {r00 + " ", emBytes01 + " ", r99 + " "},
       {},
       {},
       {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes. Nada diz se as "
        "colunas do arquivo",
        "nada deste arquivo foi gravado"}},
      {"em bytes, um branco além de cada registro, escolhido: bytes", {r00 + " ", emBytes01 + " ", r99 + " "},
       "DMA_REG01", colunas01, gravado01N, {}, C::Bytes},
      {"em bytes, preenchidas até 120 colunas, escolhido: bytes",
       {r00.leftJustified(120), emBytes01.leftJustified(120), r99.leftJustified(120)}, "DMA_REG01", colunas01,
       gravado01N, {}, C::Bytes},
      // One of its codes matches the others' by chance counted in bytes: no count fits it throughout.
      {"em caracteres, a linha de outra empresa",
       {r00, ascii01, outroNome01, outraEmpresa01, r99},
       {},
       {},
       {},
       {"linha 4 do arquivo recusada: campo NOME_CONTRIBUINTE", "Nada diz se as colunas do arquivo",
        "nada deste arquivo foi gravado"}},
      {"em caracteres, a linha de outra empresa, escolhido: caracteres",
       {r00, ascii01, outroNome01, outraEmpresa01, r99}, "DMA_REG01", colunas01,
       {"02919", "5611202", "21", QString()}, {}, C::Caracteres},
      {"escolhido: bytes", {r00, aparadaEmBytes, r99}, "DMA_REG01", colunas01, gravado01, {}, C::Bytes},
      {"escolhido: caracteres", {r00, aparadaEmCaracteres, r99}, "DMA_REG01", colunas01, gravado01, {}, C::Caracteres},
      // The user's count is how the file is read: a line laid out the other way is refused.
      {"escolhido: bytes, e uma linha que só caracteres pode gravar",
       {r00EmCaracteres, aparadaEmCaracteres, r99},
       {},
       {},
       {},
       {"linha 1 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"RA20\")",
        "o arquivo conta as suas colunas em bytes, como foi dito ao importá-lo. Contando bytes, o campo ANO_LEIAUTE "
        "recusaria o valor que lhe cabe (campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"RA20\"): não é um número "
        "inteiro). Corrija a linha",
        "contadas em bytes, ou, se o arquivo as conta em caracteres, importe-o de novo dizendo isso.\nContando "
        "caracteres",
        "nada deste arquivo foi gravado"},
       C::Bytes},
      {"escolhido: bytes, e uma linha que não cabe em bytes",
       {r00, aparadaEmBytes, partido21, r99},
       {},
       {},
       {},
       {"linha 3 do arquivo recusada: campo NOME_CONTABILISTA (colunas 27 a 61 da linha",
        "o arquivo conta as suas colunas em bytes, como foi dito ao importá-lo. Contando bytes, o fim do campo "
        "NOME_CONTABILISTA cai no meio do caractere",
        "nada deste arquivo foi gravado"},
       C::Bytes},
      {"em caracteres, escolhido: caracteres", {r00EmCaracteres, aparadaEmCaracteres, r99}, "DMA_REG01", colunas01,
       gravado01, {}, C::Caracteres},
      {"em bytes, escolhido: bytes", {r00EmBytes, aparadaEmBytes, r99}, "DMA_REG01", colunas01, gravado01, {},
       C::Bytes},
      // A line that only one count can store tells nothing: a damaged line of the other looks the same.
      {"em caracteres: o ano recusado contando bytes", {r00EmCaracteres, aparadaEmCaracteres, r99},
       {},
       {},
       {},
       {"linha 1 do arquivo recusada: campo NOME_RESPONS",
        "as suas duas leituras dão campos diferentes, e contando as suas colunas em bytes ela não pode ser gravada "
        "(abaixo, essa leitura diz por quê): a linha pode estar danificada, e isso não diz que as colunas contem "
        "caracteres",
        // The line after it, which both counts store, is the one whose values tell.
        "\nA linha 2 (registro do tipo 01) pode ser gravada contando as suas colunas em caracteres e em bytes, e os "
        "seus valores, lidos das duas maneiras, dizem qual contagem é a certa:\nCOD_MUNICIPIO: \"03310\" contando "
        "caracteres, \" 0331\" contando bytes",
        "nada deste arquivo foi gravado"}},
      {"em bytes, o ano cortado contando caracteres numa linha depois da aparada", {r00, aparadaEmBytes, r00EmBytes, r99},
       {},
       {},
       {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE", "nada deste arquivo foi gravado"}},
      {"nenhuma linha diz, os dois cortes iguais", {r00, r22Igual, r99}, "DMA_REG22", {"END_NOME_MUNIC"},
       {camacari}, {}},
      // The two readings give the same values, only the town's trailing blanks apart: nothing to
      // ask. The town keeps the blanks of the file's count, where the file tells one.
      {"nenhuma linha diz, os mesmos valores, um branco além do registro", {r00, r22IgualInteira + " ", r99 + " "},
       "DMA_REG22", {"END_NOME_MUNIC"}, {camacari.leftJustified(30)}, {}},
      {"nenhuma linha diz, os mesmos valores, preenchida até 120 colunas",
       {r00.leftJustified(120), r22IgualInteira.leftJustified(120), r99.leftJustified(120)}, "DMA_REG22",
       {"END_NOME_MUNIC"}, {camacari.leftJustified(30)}, {}},
      {"em bytes, os mesmos valores, preenchida até 120 colunas",
       {r00EmBytes, r22IgualInteira.leftJustified(120), r99}, "DMA_REG22", {"END_NOME_MUNIC"},
       {camacari.leftJustified(29)}, {}, C::Bytes},
      {"os mesmos valores, escolhido: bytes", {r00, r22IgualInteira, r99}, "DMA_REG22", {"END_NOME_MUNIC"},
       {camacari.leftJustified(29)}, {}, C::Bytes},
      {"nenhuma linha diz, os dois cortes diferentes",
       {r00, aparadaEmCaracteres, r99},
       {},
       {},
       {},
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE (colunas 30 a 79 da linha, \"" + posto +
            QString(14, ' ') +
            "\"): a linha está em UTF-8, com caracteres de mais de um byte, e pode ser gravada contando as suas colunas "
            "em caracteres e em bytes, com campos diferentes. Nada diz se as colunas do arquivo contam caracteres ou "
            "bytes",
        // Its fields side by side, but the name, whose trailing blanks alone differ.
        "\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa (a linha tem 93 caracteres e "
        "94 bytes):\nCOD_MUNICIPIO: \"03310\" contando caracteres, \" 0331\" contando bytes\nCOD_ATIV_ECONOMICA: "
        "\"4731800\" contando caracteres, \"0473180\" contando bytes\nCOD_INSPETORIA: \"22\" contando caracteres, "
        "\"02\" contando bytes\nDMA_CONSOLIDADA: vazio contando caracteres, \"2\" contando bytes\n",
        "nada deste arquivo foi gravado"}},
      // The advice names the way to say the count, for a file right either way.
      {"nenhuma linha diz, com linhas de ASCII do tipo",
       {r00, ascii01, emBytes01, aparadaEmCaracteres, r99},
       {},
       {},
       {},
       {"linha 3 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "Nada diz se as colunas do arquivo contam caracteres ou bytes",
        "e ele não é gravado por palpite. Se o arquivo está certo, importe-o de novo e responda, quando a importação "
        "perguntar, se as suas colunas contam caracteres ou bytes. Se não, corrija a linha para que os seus campos "
        "fiquem nas colunas do leiaute.\nNada num arquivo em UTF-8 diz como as suas colunas são contadas"}},
      {"escolhido: caracteres, e uma linha que só bytes pode gravar",
       {r00EmCaracteres, partido21, r00EmBytes, r99},
       {},
       {},
       {},
       {"linha 3 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"23\")",
        "o arquivo conta as suas colunas em caracteres, como foi dito ao importá-lo. Contando caracteres, o fim da "
        "linha corta no meio o campo ANO_LEIAUTE (número inteiro). Corrija a linha",
        "nada deste arquivo foi gravado"},
       C::Caracteres},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    ImportadorDma imp(b.dm);
    imp.ContagemEscolhida = c.escolhida;
    const QString mensagem =
        importaDma(imp, b.dir.write("DMA.txt", (c.linhas.join(QStringLiteral("\r\n")) + "\r\n").toUtf8()));
    for (const QString& parte : c.naMensagem) EXPECT_TRUE(mensagem.contains(parte)) << mensagem.toStdString();
    if (c.gravado.isEmpty()) {
      EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
      continue;
    }
    ASSERT_TRUE(imp.Completa) << mensagem.toStdString();
    const auto r = linhas(b, c.tabela, c.colunas, imp.CodImporta);
    ASSERT_FALSE(r.empty());
    QStringList campos;
    for (const QVariant& v : r.back()) campos << v.toString();
    EXPECT_EQ(campos, c.gravado);
    EXPECT_TRUE(r.back().back().isNull() == c.gravado.back().isNull());
  }
  // The line the window asks about is named by its number in the file: a lone CR inside an earlier
  // line of a file whose lines end in CR LF leaves that line one.
  BancoDeTeste b;
  const QString caminho =
      b.dir.write("DMA.txt", (QStringList{r00, "07 X\rY", r00EmBytes, r99}.join("\r\n") + "\r\n").toUtf8());
  const std::optional<ContagemArquivoDma> contagem = ContagemDoArquivoDma(caminho);
  ASSERT_TRUE(contagem && contagem->PrimeiraEmDuasLeituras());
  EXPECT_EQ(contagem->PrimeiraEmDuasLeituras()->numero, 3);
}

// Lines that both counts can store, with values apart, tell nothing whatever their length: a line
// laid out in bytes with text past its record (its characters read it with that text in its last
// fields), one laid out in characters that ends at a field's start or inside its last text field
// (its bytes read it as long as its record). Each is refused without an answer, naming it and both
// readings, and nothing is stored; with the right answer every field is the file's, and the line
// beside it (a type-01 record that counted in bytes would move its codes a column) is too. Pasted
// in UTF-8 into a file of Windows-1252, the same lines are refused the same way.
TEST(ImportaDma, ALineBothCountsCanStoreTellsNothingWhateverItsLength) {
  const auto emBytes = [](const char* t, int largura) {
    const QString s = QString::fromUtf8(t);
    return s + QString(largura - int(s.toUtf8().size()), ' ');
  };
  const auto emCaracteres = [](const char* t, int largura) { return QString::fromUtf8(t).leftJustified(largura); };
  const QString r00 = QStringLiteral("00DMABA101234567890JOSE CONTADOR").leftJustified(54) + "2023";
  const QString r00em1252 = QStringLiteral("00DMABA101234567890") + emCaracteres("JOSÉ CONTADOR", 35) + "2023";
  const QString r99 = QStringLiteral("9900001");
  const QString inicio01 = QStringLiteral("01202303055555555NNSN31122022");
  const QString inicio21 = QStringLiteral("212023030555555550012345BA");
  // Laid out in bytes: 95 bytes and 94 characters with its "X"; a second firm after it.
  const QString x01 = inicio01 + emBytes("JOSÉ DA SILVA", 50) + "27408471210011N" + "X";
  const QString outro01 = QStringLiteral("01202303066666666NNSN31122022") + emBytes("AÇOUGUE BOA VISTA", 50) +
                          "02740471130207S";
  const QString xy21 = inicio21 + emBytes("JOSÉ D'ÁVILA", 35) + "RUA" + emBytes("CONSELHEIRO DANTAS", 30) + "BA" + "XY";
  // Laid out in characters: END_UF's blank left out (94 characters, 96 bytes), and a type-22 record
  // cut in its town's blanks to 100 characters (101 bytes).
  const QString semUf21 = inicio21 + emCaracteres("MARIA JOSÉ DE SÁ", 35) + "RUA" + emCaracteres("CONSELHEIRO DANTAS", 30);
  const QString cortado22 = (QStringLiteral("22202303055555555") + emCaracteres("SÃO CAETANO", 16) +
                             QStringLiteral("100").leftJustified(9) + QStringLiteral("07133334444").leftJustified(16) +
                             "4000000002740" + QStringLiteral("SALVADOR").leftJustified(30))
                                .left(100);
  const QString jose01 = inicio01 + emCaracteres("JOSÉ DA SILVA", 50) + "27408471210011" + " ";
  const QString de01 = "SELECT LIST(V, ' ') FROM (SELECT COD_MUNICIPIO || '/' || COD_ATIV_ECONOMICA || '/' || "
                       "COD_INSPETORIA || '/' || COALESCE(DMA_CONSOLIDADA, '-') AS V FROM DMA_REG01 ORDER BY CODIGO)";
  const QString de21 = "SELECT TRIM(NOME_CONTABILISTA) || '/' || END_TIPO_LOG || '/' || TRIM(END_NOME_LOG) || '/' || "
                       "COALESCE(END_UF, '-') FROM DMA_REG21";
  const QString de22 = "SELECT TRIM(END_BAIRRO) || '/' || TRIM(END_NUMERO) || '/' || END_CEP || '/' || END_COD_MUNICIP || "
                       "'/' || TRIM(END_NOME_MUNIC) FROM DMA_REG22";
  using C = ContagemDma;
  struct Caso {
    const char* oQue;
    QStringList linhas;
    QString recusa;  // the line and field of the refusal without an answer
    std::optional<ContagemDma> certa = std::nullopt;  // none: a file of Windows-1252, its first line's "É" in it
    QString consulta = {}, gravado = {};              // with the right answer
  } casos[] = {
      {"01 em bytes com um X além do registro", {r00, x01, outro01, r99}, "linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
       C::Bytes, de01, "27408/4712100/11/N 02740/4711302/07/S"},
      {"21 em bytes, dois acentos e XY além do registro", {r00, xy21, r99}, "linha 2 do arquivo recusada: campo NOME_CONTABILISTA",
       C::Bytes, de21, QString::fromUtf8("JOSÉ D'ÁVILA/RUA/CONSELHEIRO DANTAS/BA")},
      {"21 em caracteres sem o END_UF em branco", {r00, semUf21, r99}, "linha 2 do arquivo recusada: campo NOME_CONTABILISTA",
       C::Caracteres, de21, QString::fromUtf8("MARIA JOSÉ DE SÁ/RUA/CONSELHEIRO DANTAS/-")},
      {"22 em caracteres, cortado a 101 bytes", {r00, cortado22, r99}, "linha 2 do arquivo recusada: campo END_BAIRRO",
       C::Caracteres, de22, QString::fromUtf8("SÃO CAETANO/100/40000000/02740/SALVADOR")},
      {"o 01 de JOSÉ DA SILVA ao lado do 21 sem o END_UF", {r00, jose01, semUf21, r99},
       "linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE", C::Caracteres, de01, "27408/4712100/11/-"},
      {"o 01 de JOSÉ DA SILVA ao lado do 22 cortado", {r00, cortado22, jose01, r99},
       "linha 2 do arquivo recusada: campo END_BAIRRO", C::Caracteres, de01, "27408/4712100/11/-"},
      {"01 em bytes com um X, colado num arquivo em Windows-1252", {r00em1252, x01, r99},
       "linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE"},
      {"21 em bytes com XY, colado num arquivo em Windows-1252", {r00em1252, xy21, r99},
       "linha 2 do arquivo recusada: campo NOME_CONTABILISTA"},
      {"21 sem o END_UF, colado num arquivo em Windows-1252", {r00em1252, semUf21, r99},
       "linha 2 do arquivo recusada: campo NOME_CONTABILISTA"},
      {"22 cortado, colado num arquivo em Windows-1252", {r00em1252, cortado22, r99},
       "linha 2 do arquivo recusada: campo END_BAIRRO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    QByteArray arquivo;
    for (qsizetype i = 0; i < c.linhas.size(); ++i)
      arquivo += (!c.certa && i == 0 ? fb::toWin1252(c.linhas[i]) : c.linhas[i].toUtf8()) + "\r\n";
    const QString caminho = b.dir.write("DMA.txt", arquivo);
    ImportadorDma semResposta(b.dm);
    const QString recusa = importaDma(semResposta, caminho);
    // In a file of UTF-8 the line's values side by side, which tell the count; pasted into one of
    // Windows-1252, its two readings.
    for (const QString& parte :
         {c.recusa, QStringLiteral("pode ser gravada contando as suas colunas em caracteres e em bytes, com campos "
                                   "diferentes"),
          c.certa ? QStringLiteral("Nada diz se as colunas do arquivo contam caracteres ou bytes")
                  : QStringLiteral("num arquivo em Windows-1252 (texto colado de outro programa)"),
          c.certa ? QStringLiteral("\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa")
                  : QStringLiteral("\nContando caracteres"),
          c.certa ? QStringLiteral(" contando caracteres, ") : QStringLiteral("\nContando bytes"),
          QStringLiteral("nada deste arquivo foi gravado")})
      EXPECT_TRUE(recusa.contains(parte)) << recusa.toStdString();
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
    if (!c.certa) continue;
    ImportadorDma imp(b.dm);
    imp.ContagemEscolhida = c.certa;
    const QString mensagem = importaDma(imp, caminho);
    ASSERT_TRUE(imp.Completa) << mensagem.toStdString();
    EXPECT_EQ(testing_support::texto(b, c.consulta), c.gravado);
  }
}

// Two firms of ASCII with DMA_CONSOLIDADA "1" and a third, accented, laid out in characters with
// DMA_CONSOLIDADA blank: counted in bytes, its codes move a column or two and that field reads a
// digit of the inspectorate, the others' "1" by chance. One field that matches the other lines so
// tells nothing: the line, which both counts can store, is refused, naming it and its two
// readings, and the file is read right as the user says it counts. With two accents, the bytes
// count leaves the inspectorate's last digit past the record, which the import would store all the
// same: that tells nothing either, whatever the line's padding.
TEST(ImportaDma, AFieldThatMatchesTheOtherLinesByChanceDoesNotTellTheCount) {
  const auto r01 = [](const char* ie, const QString& nome, const QString& codigos, const char* consolidada) {
    return QStringLiteral("01202303") + ie + "NNSN31122022" + nome.leftJustified(50) + codigos + consolidada;
  };
  const QString r00 = QStringLiteral("00DMABA101234567890JOSE CONTADOR").leftJustified(54) + "2023";
  struct Caso {
    const char* inspetoria;
    const char* nome;
    int preenchida;  // 0: the record's end; 1: a blank past it; else the length the lines are padded to
  } casos[] = {
      {"11", "JOSÉ DA SILVA", 0},          {"01", "JOSÉ DA SILVA", 1},
      {"21", "JOSÉ DA SILVA", 120},        {"11", "JOSÉ DA SILVA BRAGANÇA", 120},
      {"11", "JOSÉ DA SILVA BRAGANÇA", 0}, {"21", "JOSÉ DA SILVA BRAGANÇA", 1},
  };
  for (const Caso& c : casos) {
    const QString nome = QString::fromUtf8(c.nome);
    SCOPED_TRACE(c.inspetoria + (" " + nome + " ").toStdString() + std::to_string(c.preenchida));
    QStringList linhasDoArquivo = {r00,
                                   r01("012345678", "MERCADO BOM PRECO LTDA", "02740471130207", "1"),
                                   r01("087654321", "POSTO AGUA FRIA", "03310473180022", "1"),
                                   r01("055555555", nome, QStringLiteral("274084712100") + c.inspetoria, " "),
                                   "9900001"};
    for (QString& l : linhasDoArquivo) l = c.preenchida == 1 ? l + " " : l.leftJustified(c.preenchida);
    const QByteArray arquivo = (linhasDoArquivo.join("\r\n") + "\r\n").toUtf8();
    BancoDeTeste b;
    ImportadorDma semResposta(b.dm);
    const QString recusa = importaDma(semResposta, b.dir.write("DMA.txt", arquivo));
    for (const QString& parte :
         {QStringLiteral("linha 4 do arquivo recusada: campo NOME_CONTRIBUINTE"),
          QStringLiteral("Nada diz se as colunas do arquivo contam caracteres ou bytes"),
          // Its values side by side: the codes moved, the others' "1" by chance.
          QStringLiteral("\nCOD_MUNICIPIO: \"27408\" contando caracteres, "),
          QStringLiteral("\nCOD_INSPETORIA: \"%1\" contando caracteres, ").arg(c.inspetoria),
          QStringLiteral("\nDMA_CONSOLIDADA: \" \" contando caracteres, "),
          QStringLiteral("nada deste arquivo foi gravado")})
      EXPECT_TRUE(recusa.contains(parte)) << recusa.toStdString();
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
    ImportadorDma imp(b.dm);
    imp.ContagemEscolhida = ContagemDma::Caracteres;
    const QString mensagem = importaDma(imp, b.dir.file("DMA.txt"));
    ASSERT_TRUE(imp.Completa) << mensagem.toStdString();
    const auto r = linhas(b, "DMA_REG01", {"NOME_CONTRIBUINTE", "COD_MUNICIPIO", "COD_ATIV_ECONOMICA", "COD_INSPETORIA",
                                           "DMA_CONSOLIDADA"},
                          imp.CodImporta);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2][0].toString(), nome.leftJustified(50));
    EXPECT_EQ(r[2][1].toString() + "|" + r[2][2].toString() + "|" + r[2][3].toString(),
              QStringLiteral("27408|4712100|") + c.inspetoria);
    EXPECT_TRUE(r[2][4].isNull());
    EXPECT_EQ(r[0][4].toString() + r[1][4].toString(), "11");
  }
}

// A line of a type without layout is kept whole: a name pasted into it in UTF-8, among text of
// Windows-1252, has no columns to be cut at and is kept as it was written, and named.
TEST(ImportaDma, ALineKeptWholeWithANamePastedInUtf8IsStoredAsWritten) {
  BancoDeTeste b;
  // "07 AÇÃO " in Windows-1252, then "PÃO DE AÇÚCAR" in UTF-8.
  const QByteArray linha = "07 A\xC7\xC3O P\xC3\x83O DE A\xC3\x87\xC3\x9A" "CAR";
  ImportadorDma imp(b.dm);
  imp.Importa(b.dir.write("DMA.txt", arquivoB([&](auto& l) { l.insert(1, linha); })));
  EXPECT_TRUE(imp.Relatorio.contains("Linhas escritas em UTF-8 num arquivo em Windows-1252, inteiras ou em algum campo "
                                     "(texto colado de outro programa, por exemplo), lidas em UTF-8 e gravadas como "
                                     "foram escritas: 1 (linha 2)."))
      << imp.Relatorio.toStdString();
  QStringList guardadas;
  for (const auto& r : linhas(b, "DMA_112_NAOPREVISTO", {"TEXTO_LINHA"}, imp.CodImporta)) guardadas << r[0].toString();
  EXPECT_TRUE(guardadas.contains(QStringLiteral("07 AÇÃO PÃO DE AÇÚCAR"))) << guardadas.join('\n').toStdString();
}

// Windows-1252 text whose two bytes read as a UTF-8 character Windows-1252 lacks (É® is C9 AE,
// ɮ in UTF-8) is the file's own text: a laid-out field holding it is cut and stored as written,
// beside another Windows-1252 accent on the line or alone in the file (its line then valid UTF-8
// as a whole), and so is a line kept whole; no line is named as UTF-8.
TEST(ImportaDma, WindowsTextThatReadsAsTwoBytesOfUtf8IsStoredAsWritten) {
  const QByteArray nome = "NESCAF\xC9\xAE JOS\xC9\xA0 FIL\xC9\x85";  // 20 characters
  const QString escrito = QString::fromUtf8("NESCAFÉ® JOSÉ\u00A0 FILÉ…") + QString(30, ' ');
  struct Caso {
    const char* oQue;
    bool outroAcento;  // DMA_MUDA_CONDICAO (column 21) holds "Ç" in Windows-1252
    QByteArray inteira;  // a line of a type without layout, after the first
  } casos[] = {
      {"com outro acento na linha", true, {}},
      {"sozinho no arquivo", false, {}},
      {"e numa linha guardada inteira", false, "07 NESCAF\xC9\xAE 200G"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    const QByteArray arquivo = arquivoB([&](auto& l) {
      l[0].replace(29, 50, nome + QByteArray(30, ' '));
      if (c.outroAcento) l[0][20] = '\xC7';
      if (!c.inteira.isEmpty()) l.insert(1, c.inteira);
    });
    ImportadorDma imp(b.dm);
    const QString mensagem = importaDma(imp, b.dir.write("DMA.txt", arquivo));
    ASSERT_TRUE(imp.Completa) << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains("UTF-8")) << mensagem.toStdString();
    EXPECT_EQ(testing_support::texto(b, "SELECT NOME_CONTRIBUINTE FROM DMA_REG01"), escrito);
    if (c.outroAcento) {
      EXPECT_EQ(testing_support::texto(b, "SELECT DMA_MUDA_CONDICAO FROM DMA_REG01"), QString::fromUtf8("Ç"));
    }
    if (!c.inteira.isEmpty()) {
      QStringList guardadas;
      for (const auto& r : linhas(b, "DMA_112_NAOPREVISTO", {"TEXTO_LINHA"}, imp.CodImporta)) guardadas << r[0].toString();
      EXPECT_TRUE(guardadas.contains(QString::fromUtf8("07 NESCAFÉ® 200G"))) << guardadas.join('\n').toStdString();
    }
  }
}

TEST(ImportaDma, AShortLineKeepsItsWholeFieldsAndLeavesTheMissingOnesEmpty) {
  BancoDeTeste b;
  ImportadorDma imp(b.dm);
  imp.Importa(b.dir.write("DMA.txt", arquivoB([](auto& l) {
                            l[0].truncate(17 + 4 + 8 + 10);  // type 01: into NOME_CONTRIBUINTE
                            l[1].truncate(45);               // type 10: up to VLR_BASECALC's end
                          })));
  EXPECT_EQ(testing_support::texto(b, "SELECT NOME_CONTRIBUINTE FROM DMA_REG01"), "RETIFICADO");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO IS "
                    "NULL AND DMA_CONSOLIDADA IS NULL"),
            1);
  const auto r = linhas(b, "DMA_REG10", {"VLR_BASECALC", "VLR_ISENTAS", "VLR_OUTRAS"}, imp.CodImporta);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][0].toLongLong(), 900000);  // in cents
  EXPECT_TRUE(r[0][1].isNull());
  EXPECT_TRUE(r[0][2].isNull());
}

// An import that a kill stopped in a version that committed its header row
// apart left a header without rows: the next import removes it, and keeps every
// other header.
TEST(ImportaDma, TheNextImportRemovesAHeaderLeftWithoutRows) {
  BancoDeTeste b;
  for (const char* c : {"9001, 0", "9002, 1", "9003, NULL"})
    b.dm.EnviaComandoDb(QString("INSERT INTO DMA_111_IMPORTA (CODIGO, CONTROLE, NOME_ARQUIVO, "
                                "DATA_IMP, HORA_IMP, DESCRICAO, DIR_ARQUIVO) "
                                "VALUES (%1, 'X.txt', CURRENT_DATE, CURRENT_TIME, 'D', '/')")
                            .arg(c));
  b.dm.EnviaComandoDb(
      "INSERT INTO DMA_111_IMPORTA (CODIGO, CONTROLE, NOME_ARQUIVO, DATA_IMP, "
      "HORA_IMP, DESCRICAO, DIR_ARQUIVO) "
      "VALUES (9004, 0, 'Y.txt', CURRENT_DATE, CURRENT_TIME, 'D', '/')");
  b.dm.EnviaComandoDb(
      "INSERT INTO DMA_112_NAOPREVISTO (CODIGO, COD_DMAIMP, "
      "TEXTO_LINHA) VALUES (9001, 9004, '07')");
  ImportadorDma imp(b.dm);
  imp.Importa(b.dir.write("DMA.txt", arquivoB([](auto&) {})));
  EXPECT_EQ(testing_support::texto(b,
                                   "SELECT LIST(CODIGO, ',') FROM (SELECT "
                                   "CODIGO FROM DMA_111_IMPORTA WHERE CODIGO "
                                   "> 9000 ORDER BY CODIGO)"),
            "9002,9003,9004");
  EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 4);
}

}  // namespace

// The EFD Contribuições import from file to rows: a real file of layout 006 checked line by line
// against what it says, a fixture with the parent keys and the failures of a line, the opening of
// a database whose tables are older, and the deletion of an import.
#include "efd_contrib/importaefdcontrib.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QHash>

#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "efd_contrib/tabelas_efd_contrib.h"
#include "fb/text1252.h"
#include "gerador_efd_contrib.h"
#include "support/banco_teste.h"
#include "support/conferencia_linhas.h"

using testing_support::BancoDeTeste;

namespace {

// The fields after the register code of the registers the files below hold, in layout order.
const QHash<QString, QString> kLayouts = {
    {"0000", "COD_VER TIPO_ESCRIT IND_SIT_ESP NUM_REC_ANTERIOR DT_INI DT_FIN NOME CNPJ UF COD_MUN SUFRAMA IND_NAT_PJ "
             "IND_ATIV"},
    {"0001", "IND_MOV"},
    {"0100", "NOME CPF CRC CNPJ CEP ENDER NUM COMPL BAIRRO FONE FAX EMAIL COD_MUN"},
    {"0110", "COD_INC_TRIB IND_APRO_CRED COD_TIPO_CONT IND_REG_CUM"},
    {"0111", "REC_BRU_NCUM_TRIB_MI REC_BRU_NCUM_NT_MI REC_BRU_NCUM_EXP REC_BRU_CUM REC_BRU_TOTAL"},
    {"0140", "COD_EST NOME CNPJ UF IE COD_MUN IM SUFRAMA"},
    {"0150", "COD_PART NOME COD_PAIS CNPJ CPF IE COD_MUN SUFRAMA ENDER NUM COMPL BAIRRO"},
    {"0190", "UNID DESCR"},
    {"0200", "COD_ITEM DESCR_ITEM COD_BARRA COD_ANT_ITEM UNID_INV TIPO_ITEM COD_NCM EX_IPI COD_GEN COD_LST ALIQ_ICMS"},
    {"0400", "COD_NAT DESCR_NAT"},
    {"0450", "COD_INF TXT"},
    {"0500", "DT_ALT COD_NAT_CC IND_CTA NIVEL COD_CTA NOME_CTA COD_CTA_REF CNPJ_EST"},
    {"A100", "IND_OPER IND_EMIT COD_PART COD_SIT SER SUB NUM_DOC CHV_NFSE DT_DOC DT_EXE_SERV VL_DOC IND_PGTO VL_DESC "
             "VL_BC_PIS VL_PIS VL_BC_COFINS VL_COFINS VL_PIS_RET VL_COFINS_RET VL_ISS"},
    {"A170", "NUM_ITEM COD_ITEM DESCR_COMPL VL_ITEM VL_DESC NAT_BC_CRED IND_ORIG_CRED CST_PIS VL_BC_PIS ALIQ_PIS VL_PIS "
             "CST_COFINS VL_BC_COFINS ALIQ_COFINS VL_COFINS COD_CTA COD_CCUS"},
    {"C100", "IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER NUM_DOC CHV_NFE DT_DOC DT_E_S VL_DOC IND_PGTO VL_DESC "
             "VL_ABAT_NT VL_MERC IND_FRT VL_FRT VL_SEG VL_OUT_DA VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI VL_PIS "
             "VL_COFINS VL_PIS_ST VL_COFINS_ST"},
    {"C110", "COD_INF TXT_COMPL"},
    {"C170", "NUM_ITEM COD_ITEM DESCR_COMPL QTD UNID VL_ITEM VL_DESC IND_MOV CST_ICMS CFOP COD_NAT VL_BC_ICMS ALIQ_ICMS "
             "VL_ICMS VL_BC_ICMS_ST ALIQ_ST VL_ICMS_ST IND_APUR CST_IPI COD_ENQ VL_BC_IPI ALIQ_IPI VL_IPI CST_PIS VL_BC_PIS "
             "ALIQ_PIS QUANT_BC_PIS ALIQ_PIS_QUANT VL_PIS CST_COFINS VL_BC_COFINS ALIQ_COFINS QUANT_BC_COFINS "
             "ALIQ_COFINS_QUANT VL_COFINS COD_CTA"},
    {"C500", "COD_PART COD_MOD COD_SIT SER SUB NUM_DOC DT_DOC DT_ENT VL_DOC VL_ICMS COD_INF VL_PIS VL_COFINS CHV_DOC_E"},
    {"C501", "CST_PIS VL_ITEM NAT_BC_CRED VL_BC_PIS ALIQ_PIS VL_PIS COD_CTA"},
    {"C505", "CST_COFINS VL_ITEM NAT_BC_CRED VL_BC_COFINS ALIQ_COFINS VL_COFINS COD_CTA"},
    {"D100", "IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER SUB NUM_DOC CHV_CTE DT_DOC DT_A_P TP_CT_E CHV_CTE_REF "
             "VL_DOC VL_DESC IND_FRT VL_SERV VL_BC_ICMS VL_ICMS VL_NT COD_INF COD_CTA"},
    {"D101", "IND_NAT_FRT VL_ITEM CST_PIS NAT_BC_CRED VL_BC_PIS ALIQ_PIS VL_PIS COD_CTA"},
    {"D105", "IND_NAT_FRT VL_ITEM CST_COFINS NAT_BC_CRED VL_BC_COFINS ALIQ_COFINS VL_COFINS COD_CTA"},
    {"F100", "IND_OPER COD_PART COD_ITEM DT_OPER VL_OPER CST_PIS VL_BC_PIS ALIQ_PIS VL_PIS CST_COFINS VL_BC_COFINS "
             "ALIQ_COFINS VL_COFINS NAT_BC_CRED IND_ORIG_CRED COD_CTA COD_CCUS DESC_DOC_OPER"},
    {"F150", "NAT_BC_CRED VL_TOT_EST EST_IMP VL_BC_EST VL_BC_MEN_EST CST_PIS ALIQ_PIS VL_CRED_PIS CST_COFINS ALIQ_COFINS "
             "VL_CRED_COFINS DESC_EST COD_CTA"},
    {"F600", "IND_NAT_RET DT_RET VL_BC_RET VL_RET COD_REC IND_NAT_REC CNPJ VL_RET_PIS VL_RET_COFINS IND_DEC"},
    {"M100", "COD_CRED IND_CRED_ORI VL_BC_PIS ALIQ_PIS QUANT_BC_PIS ALIQ_PIS_QUANT VL_CRED VL_AJUS_ACRES VL_AJUS_REDUC "
             "VL_CRED_DIF VL_CRED_DISP IND_DESC_CRED VL_CRED_DESC SLD_CRED"},
    {"M105", "NAT_BC_CRED CST_PIS VL_BC_PIS_TOT VL_BC_PIS_CUM VL_BC_PIS_NC VL_BC_PIS QUANT_BC_PIS_TOT QUANT_BC_PIS "
             "DESC_CRED"},
    {"M210", "COD_CONT VL_REC_BRT VL_BC_CONT VL_AJUS_ACRES_BC_PIS VL_AJUS_REDUC_BC_PIS VL_BC_CONT_AJUS ALIQ_PIS "
             "QUANT_BC_PIS ALIQ_PIS_QUANT VL_CONT_APUR VL_AJUS_ACRES VL_AJUS_REDUC VL_CONT_DIFER VL_CONT_DIFER_ANT "
             "VL_CONT_PER"},
    {"M500", "COD_CRED IND_CRED_ORI VL_BC_COFINS ALIQ_COFINS QUANT_BC_COFINS ALIQ_COFINS_QUANT VL_CRED VL_AJUS_ACRES "
             "VL_AJUS_REDUC VL_CRED_DIFER VL_CRED_DISP IND_DESC_CRED VL_CRED_DESC SLD_CRED"},
    {"M505", "NAT_BC_CRED CST_COFINS VL_BC_COFINS_TOT VL_BC_COFINS_CUM VL_BC_COFINS_NC VL_BC_COFINS QUANT_BC_COFINS_TOT "
             "QUANT_BC_COFINS DESC_CRED"},
    {"9900", "REG_BLC QTD_REG_BLC"},
};

// The parent of each child register.
const QHash<QString, QString> kPais = {
    {"A110", "A100"}, {"A170", "A100"}, {"A990", "A100"}, {"C110", "C100"}, {"C170", "C100"}, {"C396", "C395"},
    {"C501", "C500"}, {"C505", "C500"}, {"D101", "D100"}, {"D105", "D100"}, {"F150", "F100"}, {"F600", "F100"},
    {"M105", "M100"}, {"M505", "M500"}, {"M605", "M600"}, {"M610", "M600"}};

// The layout's fields of a register: the list above, or the one field of an opening or closing.
QStringList camposDoLayout(const QString& codigo) {
  return kLayouts.value(codigo).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

using namespace conferencia;

// Checks an import against the lines of its file up to the line ate (all when 0): one raw row
// per register line with its text; each line of the 68 registers in its table, in order, with
// its line number, the key of the parent line before it, and its fields as the file has them;
// every other line in EFD_CTRIB_YYYY.
void confereImportacao(BancoDeTeste& b, int cod, QList<LinhaArquivo> linhas, qint64 ate = 0) {
  if (ate > 0)
    while (!linhas.isEmpty() && linhas.last().numero > ate) linhas.removeLast();
  const QStringList& registros = ImportadorEfdContrib::Registros();
  QList<QStringList> brutas, naoPrevistas;
  QHash<QString, QList<const LinhaArquivo*>> porRegistro;
  QHash<qint64, qint64> linhaDoPai;
  QHash<QString, qint64> ultimoPai;
  for (const LinhaArquivo& l : linhas) {
    brutas << QStringList{QString::number(l.numero), l.texto};
    if (!registros.contains(l.codigo())) naoPrevistas << QStringList{QString::number(l.numero), l.codigo(), l.texto};
    porRegistro[l.codigo()] << &l;
    ultimoPai[l.codigo()] = l.numero;
    if (kPais.contains(l.codigo())) linhaDoPai.insert(l.numero, ultimoPai.value(kPais.value(l.codigo()), -1));
  }
  EXPECT_EQ(linhasDaTabela(b, "EFD_CTRIB_0132_TEXTO", {"NUM_LINHA_TXT", "LINHA_TEXTO"}, "COD_IMP_EFD", cod), brutas);
  EXPECT_EQ(linhasDaTabela(b, "EFD_CTRIB_YYYY", {"NUM_LINHA_TXT", "REG", "LINHA_TXT"}, "COD_IMP_EFD", cod), naoPrevistas);

  QHash<qint64, QString> chaveDaLinha;
  for (const QString& pai : QSet<QString>(kPais.begin(), kPais.end()))
    for (const QStringList& r : linhasDaTabela(b, "EFD_CTRIB_" + pai, {"NUM_LINHA_TXT", "CODIGO"}, "COD_IMP_EFD", cod))
      chaveDaLinha.insert(r[0].toLongLong(), r[1]);

  for (const QString& codigo : registros) {
    SCOPED_TRACE(codigo.toStdString());
    const QString tabela = ImportadorEfdContrib::TabelaDoRegistro(codigo);
    const QHash<QString, QString> tipos = tiposDe(tabela);
    const QStringList colunas = ImportadorEfdContrib::ColunasDoRegistro(codigo);
    QList<QStringList> esperadas;
    for (const LinhaArquivo* l : porRegistro.value(codigo)) {
      QStringList e;
      int campo = 2;
      // A line of the older layout of M210 and M610 has no adjustments of the base.
      const bool antigo = (codigo == QLatin1String("M210") || codigo == QLatin1String("M610")) && l->campos.size() < 17;
      for (const QString& c : colunas) {
        if (antigo && (c.startsWith(QLatin1String("VL_AJUS_ACRES_BC")) || c.startsWith(QLatin1String("VL_AJUS_REDUC_BC")) ||
                       c == QLatin1String("VL_BC_CONT_AJUS"))) {
          e << QStringLiteral("<NULL>");
        } else if (c == QLatin1String("REG")) {
          e << codigo;
        } else if (c == QLatin1String("NUM_LINHA_TXT")) {
          e << QString::number(l->numero);
        } else if (c.startsWith(QLatin1String("CHAVE_"))) {
          e << chaveDaLinha.value(linhaDoPai.value(l->numero, -1), QStringLiteral("<NULL>"));
        } else {
          e << esperado(l->campos.value(campo++), tipos.value(c));
        }
      }
      esperadas << e;
    }
    confereLinhas(colunas, linhasDaTabela(b, tabela, colunas, "COD_IMP_EFD", cod), esperadas);
  }
}

TEST(ImportaEfdContrib, EachRegisterFillsItsLayoutsFieldsInOrder) {
  const QStringList& registros = ImportadorEfdContrib::Registros();
  ASSERT_EQ(registros.size(), 68);
  EXPECT_EQ(QSet<QString>(registros.begin(), registros.end()).size(), 68);
  for (const QString& codigo : registros) {
    SCOPED_TRACE(codigo.toStdString());
    QStringList colunas = ImportadorEfdContrib::ColunasDoRegistro(codigo);
    EXPECT_EQ(colunas.removeAll("REG"), 1);
    EXPECT_EQ(colunas.removeAll("NUM_LINHA_TXT"), 1);
    if (kPais.contains(codigo)) {
      EXPECT_EQ(colunas.removeAll("CHAVE_" + kPais.value(codigo)), 1);
    }
    if (kLayouts.contains(codigo))
      EXPECT_EQ(colunas, camposDoLayout(codigo));
    else
      EXPECT_FALSE(colunas.isEmpty());
  }
}

// The real file of layout 006: Windows-1252-only characters, registers no table stores (C120,
// 1100, 1500), a |9999| total and 9900 counts that do not match its lines.
TEST(ImportaEfdContrib, TheRealFileOfLayout006LandsLineByLine) {
  BancoDeTeste b;
  const QString caminho = QStringLiteral(SAMPLES_DIR) + "/efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt";
  ImportadorEfdContrib imp(b.dm);
  imp.Importa(caminho, false);
  EXPECT_EQ(imp.NumLinhaTxt, 544);
  EXPECT_TRUE(imp.Completa);
  // The file's own counts are compared and told, never used to withhold a row.
  EXPECT_TRUE(imp.MensagemFinal.startsWith("ok. Arquivo lido.")) << imp.MensagemFinal.toStdString();
  EXPECT_TRUE(imp.MensagemFinal.contains(QString::fromUtf8("O registro |9999| informa 434 linhas; o arquivo tem 544")))
      << imp.MensagemFinal.toStdString();
  EXPECT_TRUE(imp.MensagemFinal.contains("0150: informadas 50, lidas 13")) << imp.MensagemFinal.toStdString();
  EXPECT_EQ(b.conta("SELECT CONTROLE FROM EFD_CTRIB_0128_IMPORTA"), 1);
  confereImportacao(b, imp.CodImpEfd.toInt(), linhasDoArquivo(conteudo(caminho)));
  // The header of the import, and texts with their Windows-1252 characters.
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT ARQUIVO_NOME FROM EFD_CTRIB_0128_IMPORTA"}).toString(),
            "rustsped-efd-data-random-2020-11-v006.txt");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT TXT FROM EFD_CTRIB_0450 WHERE COD_INF = '2'"}).toString(),
            QString::fromUtf8("Caracteres do Windows-1252: “aspas”, o símbolo europeu (€) e traços fantasia (– e —)"));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_YYYY WHERE REG = '1100'"), 12);
}

// A file of the tables' layouts with every parent and child, and the lines that test them: a blank
// line, a line without '|' and a signature after |9999|, none of which is stored.
QByteArray arquivoFixo() {
  QByteArray a;
  auto l = [&a](const QByteArray& linha) { a += linha + "\r\n"; };
  l("|0000|006|0|||01012023|31012023|EMPRESA D'OESTE LTDA|01234567000189|SP|3550308||00|9|");
  l("|0001|0|");
  l("|0150|F001|FORNECEDOR D'\xC1GUA|01058|00987654000110|||3304557||RUA B|20||CENTRO|");
  l("|0200|P001|A\xC7\xDA" "CAR|789||UN|00|17019900|001|17|0107|18,00|");
  l("|A001|0|");
  l("|A100|0|0|F001|00|1||123|||15012023|1.000,00|0|0,00|1000,00|16,50|1000,00|76,00|0,00|0,00|50,00|");
  l("|A170|1|P001|SERVI\xC7O|1000,00|0,00|01|0|50|1000,00|1,6500|16,50|50|1000,00|7,6000|76,00|CTA||");
  l("|A990|4|");
  l("|C001|0|");
  l("|C500|F001|06|00|001||123|10012023|10012023|100,00|0,00||1,65|7,60||");
  l("|C501|50|100,00|04|100,00|1,6500|1,65|CTA|");
  l("|C505|50|100,00|04|90,00|7,6000|7,60|CTA|");
  l("|F001|0|");
  l("|F150|10|1000,00|0,00|1000,00|100,00|50|1,6500|14,85|50|7,6000|68,40|ESTOQUE|CTA|");
  l("|F100|0|F001|P001|15012023|100,00|50|100,1234|1,6500|1,65|50|100,1234|7,6000|7,60|13|0|CTA||DOC|");
  l("|F600|01|15012023|1000,0000|15,00|5952|1|00987654000110|6,50|30,00|0|");
  l("|M001|0|");
  l("|M210|51|1000,00|1000,00|0,00|100,00|900,00|1,6500|12,345|0,0000|14,85|0,00|-1,00|0,00|0,00|13,85|");
  l("|M210|01|1000,00|1000,00|1,6500||0,0000|16,50|0,00|0,00|0,00|0,00|16,50|");
  l("|9900|X999|1|");
  l("|X999|n\xE3o previsto|");
  l("");
  l("linha sem barras");
  l("|9999|21|");
  a += "ASSINATURA|\x01\xFF|";  // a validator's signature after |9999|, without a line end
  return a;
}

TEST(ImportaEfdContrib, AFixtureOfEveryKindOfLineLandsLineByLine) {
  BancoDeTeste b;
  const QString caminho = b.dir.write("fixo.txt", arquivoFixo());
  ImportadorEfdContrib imp(b.dm);
  imp.Importa(caminho, false);
  const int cod = imp.CodImpEfd.toInt();
  EXPECT_EQ(imp.NumLinhaTxt, 25);
  EXPECT_TRUE(imp.Completa);
  confereImportacao(b, cod, linhasDoArquivo(conteudo(caminho)));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0132_TEXTO"), 22);
  // Rates of the service items with four decimals, the Cofins base of C505, negative adjustments,
  // the F150 before any F100 without a key, the older M210 with its new columns empty.
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(ALIQ_COFINS AS VARCHAR(20)) FROM EFD_CTRIB_A170"}).toString(), "7.6000");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(VL_BC_COFINS AS VARCHAR(20)) FROM EFD_CTRIB_C505"}).toString(), "90.00");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(VL_BC_PIS AS VARCHAR(20)) FROM EFD_CTRIB_F100"}).toString(), "100.1234");
  EXPECT_TRUE(b.dm.ConsultaValor("", {"SELECT CHAVE_F100 FROM EFD_CTRIB_F150"}).isNull());
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(QUANT_BC_PIS AS VARCHAR(20)) FROM EFD_CTRIB_M210 WHERE COD_CONT = '51'"})
                .toString(),
            "12.345");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_M210 WHERE COD_CONT = '01' AND VL_BC_CONT_AJUS IS NULL "
                    "AND ALIQ_PIS = 1.65 AND VL_CONT_PER = 16.5"),
            1);
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT NOME FROM EFD_CTRIB_0000"}).toString(), "EMPRESA D'OESTE LTDA");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CNPJ FROM EFD_CTRIB_0150"}).toString(), "00987654000110");
}

// A child line whose parent is required, with no parent line before it in the same file, is
// refused with the line named, even when an earlier import stored such a parent; the rows before
// it stay.
TEST(ImportaEfdContrib, AChildWithoutItsParentInTheSameFileStopsTheImport) {
  BancoDeTeste b;
  struct Caso {
    const char* filho;
    const char* pai;
  } casos[] = {{"|C170|1|P001||1,00000|UN|10,00|0,00|0|000|1102||0,00|0,00|0,00|0,00|0,00|0,00|||||0,00|0,00|50|10,00|"
                "1,6500|||0,17|50|10,00|7,6000|||0,76|CTA|",
                "C100"},
               {"|M105|01|50|10,00||10,00|10,00||||", "M100"},
               {"|D101|0|10,00|50|03|10,00|1,6500|0,17|CTA|", "D100"}};
  ImportadorEfdContrib anterior(b.dm);
  anterior.Importa(b.dir.write("pais.txt",
                         "|0000|006|0|||01012023|31012023|E|01234567000189|SP|3550308||00|9|\n"
                         "|C100|0|1|F001|55|00|1|1||01012023|01012023|10,00|0|0,00|0,00|10,00|9|0,00|0,00|0,00|0,00|"
                         "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\n"
                         "|M100|101|0|10,00|1,6500|||0,17|0,00|0,00|0,00|0,17|0|0,00|0,17|\n"
                         "|D100|0|1|F001|57|00|1||1||01012023|01012023|0||10,00|0,00|0|10,00|0,00|0,00|10,00||CTA|\n"
                         "|9999|5|\n"),
                   false);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filho);
    const QString caminho = b.dir.write("filho.txt", QByteArray("|0000|006|0|||01012023|31012023|E|1|SP|1||00|9|\n|0001|0|\n") +
                                                      c.filho + "\n|9999|4|\n");
    ImportadorEfdContrib imp(b.dm);
    try {
      imp.Importa(caminho, false);
      ADD_FAILURE() << "importou";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains("linha 3")) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(QStringLiteral("registro %1").arg(c.pai))) << e.text().toStdString();
      // Named by its register's builder; the advice fits a module that imports the file again.
      EXPECT_TRUE(e.text().startsWith(QStringLiteral("erro rotina TFrEfdContribuicoes::Importa%1:").arg(QString(c.filho).mid(1, 4))))
          << e.text().toStdString();
      EXPECT_TRUE(e.text().contains("Importar o arquivo filho.txt de novo cria outra importação ao lado dela"))
          << e.text().toStdString();
    }
    EXPECT_FALSE(imp.Completa);
    const int cod = imp.CodImpEfd.toInt();
    EXPECT_EQ(b.conta(QStringLiteral("SELECT CONTROLE FROM EFD_CTRIB_0128_IMPORTA WHERE CODIGO = %1").arg(cod)), 0);
    EXPECT_EQ(b.conta(QStringLiteral("SELECT COUNT(*) FROM EFD_CTRIB_0132_TEXTO WHERE COD_IMP_EFD = %1").arg(cod)), 2);
    EXPECT_EQ(b.conta(QStringLiteral("SELECT COUNT(*) FROM EFD_CTRIB_0001 WHERE COD_IMP_EFD = %1").arg(cod)), 1);
  }
}

// Deleting an import takes its rows of every table and its header, and leaves the other import.
TEST(ImportaEfdContrib, DeletingAnImportLeavesTheOthers) {
  BancoDeTeste b;
  const QString caminho = b.dir.write("fixo.txt", arquivoFixo());
  ImportadorEfdContrib primeira(b.dm), segunda(b.dm);
  primeira.Importa(caminho, false);
  segunda.Importa(caminho, false);
  const QStringList tabelas = TabelasComColuna("EFD_CTRIB_", "COD_IMP_EFD");
  auto linhas = [&](const QString& cod) {
    qint64 n = 0;
    for (const QString& t : tabelas) n += b.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_IMP_EFD = %2").arg(t, cod));
    return n;
  };
  const qint64 antes = linhas(segunda.CodImpEfd);
  ASSERT_GT(antes, 40);
  int chamadas = 0;
  ExcluiImportacaoEfdContrib(b.dm, primeira.CodImpEfd.toInt(), [&](int feitas, int total) {
    ++chamadas;
    EXPECT_LE(feitas, total);
  });
  EXPECT_EQ(chamadas, tabelas.size());
  EXPECT_EQ(linhas(primeira.CodImpEfd), 0);
  EXPECT_EQ(linhas(segunda.CodImpEfd), antes);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0128_IMPORTA"), 1);
}

// A database made before the tables took more decimals, longer codes of complementary information,
// the Cofins base of C505 and empty keys of F150: its opening brings them to their definitions,
// keeping their rows, and nothing is left to change after it.
TEST(ImportaEfdContrib, AnOlderDatabaseGetsTheNewColumnsWhenOpened) {
  BancoDeTeste b;
  for (const char* sql :
       {"DROP TABLE EFD_CTRIB_A170", "DROP TABLE EFD_CTRIB_C110", "DROP TABLE EFD_CTRIB_C505",
        "DROP TABLE EFD_CTRIB_F150",
        "CREATE TABLE EFD_CTRIB_A170 (CODIGO INTEGER NOT NULL PRIMARY KEY, COD_IMP_EFD INTEGER NOT NULL, "
        "CHAVE_A100 INTEGER NOT NULL, REG CHAR(4) NOT NULL, NUM_LINHA_TXT INTEGER, ALIQ_PIS DECIMAL(16,2), "
        "CONTROLE INTEGER)",
        "CREATE TABLE EFD_CTRIB_C110 (CODIGO INTEGER NOT NULL PRIMARY KEY, COD_IMP_EFD INTEGER NOT NULL, "
        "CHAVE_C100 INTEGER NOT NULL, REG CHAR(4) NOT NULL, NUM_LINHA_TXT INTEGER, COD_INF CHAR(1), "
        "TXT_COMPL VARCHAR(2000), CONTROLE INTEGER)",
        "CREATE TABLE EFD_CTRIB_C505 (CODIGO INTEGER NOT NULL PRIMARY KEY, COD_IMP_EFD INTEGER NOT NULL, "
        "CHAVE_C500 INTEGER NOT NULL, REG CHAR(4) NOT NULL, NUM_LINHA_TXT INTEGER, CST_COFINS INTEGER, "
        "VL_ITEM DECIMAL(16,5), NAT_BC_CRED CHAR(2), ALIQ_COFINS DECIMAL(16,4), CONTROLE INTEGER)",
        "CREATE TABLE EFD_CTRIB_F150 (CODIGO INTEGER NOT NULL PRIMARY KEY, COD_IMP_EFD INTEGER NOT NULL, "
        "CHAVE_F100 INTEGER NOT NULL, REG CHAR(4) NOT NULL, CONTROLE INTEGER)",
        "INSERT INTO EFD_CTRIB_A170 (CODIGO, COD_IMP_EFD, CHAVE_A100, REG, ALIQ_PIS) VALUES (1, 1, 1, 'A170', 1.65)",
        "INSERT INTO EFD_CTRIB_C110 (CODIGO, COD_IMP_EFD, CHAVE_C100, REG, COD_INF) VALUES (1, 1, 1, 'C110', '3')"}) {
    ExecutaComando(b.dm.tr, sql);
    b.dm.tr.commitRetaining();
  }
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
  EXPECT_TRUE(b.dialogos.erros.isEmpty()) << b.dialogos.erros.join("\n").toStdString();
  EXPECT_EQ(AjustaTabelasEfdContrib(b.dm.tr), 0);

  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(ALIQ_PIS AS VARCHAR(20)) FROM EFD_CTRIB_A170"}).toString(), "1.6500");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT COD_INF FROM EFD_CTRIB_C110"}).toString(), "3");
  for (const char* sql :
       {"UPDATE EFD_CTRIB_A170 SET ALIQ_PIS = 0.8625", "UPDATE EFD_CTRIB_C110 SET COD_INF = '000011'",
        "INSERT INTO EFD_CTRIB_C505 (CODIGO, COD_IMP_EFD, CHAVE_C500, REG, VL_BC_COFINS, COD_CTA) "
        "VALUES (1, 1, 1, 'C505', 90.5, 'X')",
        "INSERT INTO EFD_CTRIB_F150 (CODIGO, COD_IMP_EFD, REG, DESC_EST) VALUES (1, 1, 'F150', 'X')"})
    EXPECT_NO_THROW(ExecutaComando(b.dm.tr, sql)) << sql;
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CAST(ALIQ_PIS AS VARCHAR(20)) FROM EFD_CTRIB_A170"}).toString(), "0.8625");
  // The columns stand where the definitions put them.
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE "
                                    "RDB$RELATION_NAME = 'EFD_CTRIB_C505' AND RDB$FIELD_NAME = 'VL_BC_COFINS'"})
                .toInt(),
            8);
}

}  // namespace

namespace {

// The benchmark's file: every line of it lands as it says.
TEST(ImportaEfdContrib, AGeneratedFileLandsLineByLine) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  const ArquivoEfdContribGerado gerado = GeraArquivoEfdContrib(caminho, 5000);
  ImportadorEfdContrib imp(b.dm);
  imp.Importa(caminho, false);
  EXPECT_EQ(imp.NumLinhaTxt, gerado.linhas);
  confereImportacao(b, imp.CodImpEfd.toInt(), linhasDoArquivo(conteudo(caminho)));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_A100") + b.conta("SELECT COUNT(*) FROM EFD_CTRIB_C100"),
            gerado.documentos);
}

}  // namespace

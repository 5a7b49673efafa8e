// The EFD ICMS/IPI tables against the rest of the system: the creation list, the deletion of an
// import (which empties every EFD_ICMS table by its CODIMPORTA) and the rows that the import's
// builders send for the lines of a normal file.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/definicoestabelas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

bool ehDoModulo(const QString& nome) {
  return nome.startsWith(QStringLiteral("EFD_ICMS")) || nome == QStringLiteral("EFD_I0_0128_IMPORTA");
}

TEST(TabelasEfdIcms, DefinesEveryTableOfItsPlacesAndNoneOutsideTheList) {
  // The header, the 237 register tables, the raw and unforeseen lines and the texts: 241 tables,
  // each created by the schema engine.
  const QStringList& esperadas = IbTabMovra.TabEsperadas();
  int doModulo = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    if (!ehDoModulo(d->nome)) continue;
    ++doModulo;
    EXPECT_TRUE(esperadas.contains(d->nome)) << d->nome.toStdString();
  }
  EXPECT_EQ(doModulo, 241);
}

// Deleting an import sends "DELETE FROM <table> WHERE CODIMPORTA = <code>" to every table whose
// name begins with EFD_ICMS: each must have the column, and an index that starts with it.
TEST(TabelasEfdIcms, EveryRegisterTableIsReachedByItsIndexedImportCode) {
  int tabelas = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    if (!d->nome.startsWith(QStringLiteral("EFD_ICMS"))) continue;
    ++tabelas;
    SCOPED_TRACE(d->nome.toStdString());
    const QList<ColunaDefinida> colunas = ColunasDefinidas(*d);
    ASSERT_GE(colunas.size(), 4);
    EXPECT_EQ(colunas[1].nome, "CODIMPORTA");
    EXPECT_EQ(colunas[1].tipo, "INTEGER");
    EXPECT_TRUE(colunas[1].naoNulo);
    EXPECT_EQ(colunas.last().nome, "CONTROLE");
    bool indexada = false;
    for (const IndiceTabela& i : d->indices)
      if (i.colunas.split(QLatin1Char(',')).first().trimmed() == QStringLiteral("CODIMPORTA")) indexada = true;
    EXPECT_TRUE(indexada);
  }
  EXPECT_EQ(tabelas, 240);
}

// A line as one of the import's builders stores it: besides CODIGO, CODIMPORTA and REG (item 1)
// the builder sends the columns of "enviadas" (the line number, the parent's key), then one
// column per field of "campos", from item 2 on. A field past the end of the line goes as null.
struct LinhaDoArquivo {
  const char* tabela;
  const char* enviadas;
  const char* campos;
  const char* linha;
};

const LinhaDoArquivo kLinhas[] = {
    {"EFD_ICMS_0000", "NUM_LINHA_TXT",
     "COD_VER COD_FIN DT_INI DT_FIN NOME CNPJ CPF UF IE COD_MUN IM SUFRAMA IND_PERFIL IND_ATIV",
     "|0000|017|0|01012023|31012023|EMPRESA EXEMPLO LTDA|01234567000189||SP|123456789012|3550308|||A|1|"},
    {"EFD_ICMS_0001", "", "IND_MOV", "|0001|0|"},
    {"EFD_ICMS_0005", "", "FANTASIA CEP ENDER NUM COMPL BAIRRO FONE FAX EMAIL",
     "|0005|EXEMPLO|01310100|AVENIDA PAULISTA|1000|CONJ 1|BELA VISTA|1133334444||contato@exemplo.com.br|"},
    // The substitute's registration, with and without its line number.
    {"EFD_ICMS_0015", "NUM_LINHA_TXT", "UF_ST IE_ST", "|0015|RJ|12345678|"},
    {"EFD_ICMS_0015", "", "UF_ST IE_ST", "|0015|MG|0012345678901|"},
    {"EFD_ICMS_0100", "", "NOME CPF CRC CNPJ CEP ENDER NUM COMPL BAIRRO FONE FAX EMAIL COD_MUN",
     "|0100|CONTADOR EXEMPLO|01234567890|1SP123456O1|01234567000270|01310100|RUA A|10||CENTRO|1133330000||"
     "contador@exemplo.com.br|3550308|"},
    {"EFD_ICMS_0150", "NUM_LINHA_TXT", "COD_PART NOME COD_PAIS CNPJ CPF IE COD_MUN SUFRAMA ENDER NUM COMPL BAIRRO",
     "|0150|F001|FORNECEDOR EXEMPLO SA|01058|00987654000110||123456789|3304557||RUA B|20||CENTRO|"},
    {"EFD_ICMS_0175", "", "", "|0175|01012023|03|NOME ANTIGO|"},
    {"EFD_ICMS_0190", "NUM_LINHA_TXT", "UNID DESCR", "|0190|UN|UNIDADE|"},
    {"EFD_ICMS_0200", "NUM_LINHA_TXT",
     "COD_ITEM DESCR_ITEM COD_BARRA COD_ANT_ITEM UNID_INV TIPO_ITEM COD_NCM EX_IPI COD_GEN COD_LST ALIQ_ICMS CEST",
     "|0200|P001|PRODUTO EXEMPLO|7891234567895||UN|00|22030000||22||18,00|0302100|"},
    {"EFD_ICMS_C100", "NUM_LINHA_TXT",
     "IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER NUM_DOC CHV_NFE DT_DOC DT_E_S VL_DOC IND_PGTO VL_DESC "
     "VL_ABAT_NT VL_MERC IND_FRT VL_FRT VL_SEG VL_OUT_DA VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI VL_PIS "
     "VL_COFINS VL_PIS_ST",
     "|C100|0|1|F001|55|00|1|123456|35230100987654000110550010001234561000000010|05012023|06012023|1000,00|1|0,00|"
     "0,00|1000,00|9|0,00|0,00|0,00|1000,00|180,00|0,00|0,00|0,00|16,50|76,00|0,00|0,00|"},
    {"EFD_ICMS_C170", "CODNOTA NUM_LINHA_TXT",
     "NUM_ITEM COD_ITEM DESCR_COMPL QTD UNID VL_ITEM VL_DESC IND_MOV CST_ICMS CFOP COD_NAT VL_BC_ICMS ALIQ_ICMS "
     "VL_ICMS VL_BC_ICMS_ST ALIQ_ST VL_ICMS_ST IND_APUR CST_IPI COD_ENQ VL_BC_IPI ALIQ_IPI VL_IPI CST_PIS VL_BC_PIS "
     "ALIQ_PIS QUANT_BC_PIS VALOR_PIS VL_PIS CST_COFINS VL_BC_COFINS ALIQ_COFINS QUANT_BC_COFINS VALOR_COFINS "
     "VL_COFINS COD_CTA VL_ABAT_NT",
     "|C170|1|P001|PRODUTO EXEMPLO|10,00000|UN|1000,00|0,00|0|000|1102|NAT01|1000,00|18,00|180,00|0,00|0,00|0,00|0|"
     "50||0,00|0,00|0,00|50|1000,00|1,65|||16,50|50|1000,00|7,60|||76,00|112233|0,00|"},
    {"EFD_ICMS_C190", "CODNOTA NUM_LINHA_TXT",
     "CST_ICMS CFOP ALIQ_ICMS VL_OPR VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_RED_BC VL_IPI COD_OBS",
     "|C190|000|1102|18,00|1000,00|1000,00|180,00|0,00|0,00|0,00|0,00||"},
    {"EFD_ICMS_D100", "", "", "|D100|0|1|F001|57|00|1||123|35230100987654000110570010000001231000000010|"},
    {"EFD_ICMS_E001", "NUM_LINHA_TXT", "IND_MOV", "|E001|0|"},
    {"EFD_ICMS_E100", "NUM_LINHA_TXT", "DT_INI DT_FIN", "|E100|01012023|31012023|"},
    {"EFD_ICMS_E110", "NUM_LINHA_TXT COD_E100",
     "VL_TOT_DEBITOS VL_AJ_DEBITOS VL_TOT_AJ_DEBITOS VL_ESTORNOS_CRED VL_TOT_CREDITOS VL_AJ_CREDITOS "
     "VL_TOT_AJ_CREDITOS VL_ESTORNOS_DEB VL_SLD_CREDOR_ANT VL_SLD_APURADO VL_TOT_DED VL_ICMS_RECOLHER "
     "VL_SLD_CREDOR_TRANSPORTAR DEB_ESP",
     "|E110|180,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|80,00|0,00|80,00|0,00|0,00|"},
    {"EFD_ICMS_E111", "NUM_LINHA_TXT COD_E100", "COD_AJ_APUR DESCR_COMPL_AJ VL_AJ_APUR", "|E111|SP020001||10,00|"},
    {"EFD_ICMS_E112", "NUM_LINHA_TXT COD_E100", "NUM_DA NUM_PROC IND_PROC PROC TXT_COMPL",
     "|E112|||||INFORMACAO COMPLEMENTAR|"},
    // A line of the layouts before the electronic document's key, whose optional fields are empty.
    {"EFD_ICMS_E113", "NUM_LINHA_TXT COD_E100", "COD_PART COD_MOD SER SUB NUM_DOC DT_DOC COD_ITEM VL_AJ_ITEM CHV_DOCe",
     "|E113||65|1||123|05012023||10,00|"},
    {"EFD_ICMS_E115", "NUM_LINHA_TXT COD_E100", "COD_INF_ADIC VL_INF_ADIC DESCR_COMPL_AJ", "|E115|SP000001|100,00||"},
    {"EFD_ICMS_E116", "NUM_LINHA_TXT COD_E100",
     "COD_OR VL_OR DT_VCTO COD_REC NUM_PROC IND_PROC PROC TXT_COMPL MES_REF", "|E116|000|80,00|09022023|046-2|||||012023|"},
    {"EFD_ICMS_E200", "NUM_LINHA_TXT", "UF DT_INI DT_FIN", "|E200|RJ|01012023|31012023|"},
    {"EFD_ICMS_E210", "NUM_LINHA_TXT COD_E200",
     "IND_MOV_ST VL_SLD_CRED_ANT_ST VL_DEVOL_ST VL_RESSARC_ST VL_OUT_CRED_ST VL_AJ_CREDITOS_ST VL_RETENCAO_ST "
     "VL_OUT_DEB_ST VL_AJ_DEBITOS_ST VL_SLD_DEV_ANT_ST VL_DEDUCOES_ST VL_ICMS_RECOL_ST VL_SLD_CRED_ST_TRANSPORTAR "
     "DEB_ESP_ST",
     "|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
    {"EFD_ICMS_H001", "NUM_LINHA_TXT", "IND_MOV", "|H001|0|"},
    {"EFD_ICMS_H005", "NUM_LINHA_TXT", "DT_INV VL_INV MOT_INV", "|H005|31122022|15000,00|01|"},
    {"EFD_ICMS_H010", "NUM_LINHA_TXT",
     "COD_ITEM UNID QTD VL_UNIT VL_ITEM IND_PROP COD_PART TXT_COMPL COD_CTA VL_ITEM_IR",
     "|H010|P001|UN|10,000|100,00|1000,00|0||||112233|1000,00|"},
    {"EFD_ICMS_H020", "NUM_LINHA_TXT", "CST_ICMS BC_ICMS VL_ICMS", "|H020|000|1000,00|180,00|"},
    {"EFD_ICMS_H030", "NUM_LINHA_TXT", "VL_ICMS_OP VL_BC_ICMS_ST VL_ICMS_ST VL_FCP",
     "|H030|10,000000|0,000000|0,000000|0,000000|"},
    {"EFD_ICMS_K200", "", "", "|K200|31012023|P001|10,000|0||"},
    {"EFD_ICMS_9900", "", "", "|9900|0000|1|"},
    // Lines outside the registers with a builder (and the logged ones of block 0).
    {"EFD_ICMS_XNAODEFIN", "", "", "|0175|01012023|03|NOME ANTIGO|"},
};

bool ehNumero(const QString& tipo) {
  return tipo == QStringLiteral("INTEGER") || tipo == QStringLiteral("BIGINT") || tipo.startsWith(QStringLiteral("DECIMAL"));
}

// The value of a field as the import converts it for its column: blank gives null; a number keeps
// its digits and its decimal comma, as a point.
QVariant valorDoCampo(const QString& campo, const QString& tipo) {
  if (campo.trimmed().isEmpty()) return {};
  if (!ehNumero(tipo)) return campo;
  QString n = campo;
  n.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
  return n.replace(QLatin1Char(','), QLatin1Char('.'));
}

TEST(TabelasEfdIcms, TheBuildersRowsOfANormalFileAreStored) {
  BancoDeTeste b;
  int codigo = 0;
  for (const LinhaDoArquivo& l : kLinhas) {
    const QString tabela = QString::fromLatin1(l.tabela);
    SCOPED_TRACE(l.linha);
    const DefinicaoTabela* def = DefinicaoDaTabela(tabela);
    ASSERT_NE(def, nullptr) << l.tabela;
    QHash<QString, QString> tipos;
    for (const ColunaDefinida& c : ColunasDefinidas(*def)) tipos.insert(c.nome, c.tipo);

    const QStringList itens = QString::fromLatin1(l.linha).split(QLatin1Char('|'));
    QStringList colunas{"CODIGO", "CODIMPORTA", "REG"};
    QVariantList valores{++codigo, 7, itens.value(1)};
    for (const QString& c : QString::fromLatin1(l.enviadas).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      colunas << c;
      valores << (c == QStringLiteral("NUM_LINHA_TXT") ? codigo : 1);
    }
    const QStringList campos = QString::fromLatin1(l.campos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < campos.size(); ++i) {
      colunas << campos[i];
      valores << valorDoCampo(itens.value(i + 2), tipos.value(campos[i].toUpper()));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                            .arg(tabela, colunas.join(QStringLiteral(", ")),
                                 QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    EXPECT_NO_THROW(ExecutaComando(b.dm.tr, sql, valores));
  }

  // Registrations, postal codes and the text of a line come back as the file wrote them.
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT A.CNPJ, B.CEP, C.CPF, C.CNPJ, D.CNPJ, E.IE_ST FROM EFD_ICMS_0000 A, EFD_ICMS_0005 B, "
            "EFD_ICMS_0100 C, EFD_ICMS_0150 D, EFD_ICMS_0015 E WHERE E.UF_ST = 'MG'");
  s.open();
  ASSERT_TRUE(s.fetch());
  QStringList lidos;
  for (int c = 0; c < 6; ++c) lidos << s.value(c).toString();
  EXPECT_EQ(lidos.join(QLatin1Char(' ')).toStdString(),
            "01234567000189 01310100 01234567890 01234567000270 00987654000110 0012345678901");
}

}  // namespace

// The tables of the DMA module: the layout catalogue (DMA_101, DMA_102), the import header
// (DMA_111), the lines of unknown record types (DMA_112) and one table per record type.
// Rows of an import carry its code in COD_DMAIMP, which gets its index <table>_IMP by itself.

#include "core/definicoestabelas.h"

namespace {

// The head of the period records (type, year, month, state registration), their columns and
// CONTROLE. Only the identification record (type 01) requires its import code.
QString periodo(const QString& colunas, bool importacaoObrigatoria = false) {
  // Builds the column list of a period table. CODIGO comes first, then COD_DMAIMP, which gets "
  // NOT NULL" only when importacaoObrigatoria is set. The fixed head follows, then colunas exactly
  // as given, then CONTROLE. For example, periodo("X INTEGER") gives "CODIGO INTEGER NOT NULL;
  // COD_DMAIMP INTEGER; TIPOREG VARCHAR(2) NOT NULL; ANOREF INTEGER NOT NULL; MESREF INTEGER NOT
  // NULL; INSCRICAOESTAD VARCHAR(15) NOT NULL; X INTEGER; CONTROLE INTEGER". colunas therefore
  // must hold one or more definitions joined by "; ", with no separator at either end.
  return QStringLiteral("CODIGO INTEGER NOT NULL; COD_DMAIMP INTEGER") +
         (importacaoObrigatoria ? QStringLiteral(" NOT NULL") : QString()) +
         QStringLiteral(
             "; TIPOREG VARCHAR(2) NOT NULL; ANOREF INTEGER NOT NULL; MESREF INTEGER NOT NULL; "
             "INSCRICAOESTAD VARCHAR(15) NOT NULL; ") +
         colunas + QStringLiteral("; CONTROLE INTEGER");
}

// Shared by DMA_REG10 and DMA_REG11: a change here changes the columns of both tables.
const QString entradasSaidasPorOperacao = QStringLiteral(
    "STATUS_ENT_SAI CHAR(1); NUM_DETALHE INTEGER; TIPO_DETALHE INTEGER; VLR_CONTABIL DECIMAL(16,2); "
    "VLR_BASECALC DECIMAL(16,2); VLR_ISENTAS DECIMAL(16,2); VLR_OUTRAS DECIMAL(16,2)");

// Shared by DMA_REG30 and DMA_REG31: a change here changes the columns of both tables.
const QString valoresPorMunicipio = QStringLiteral(
    "STATUS_ENT_SAI CHAR(1); COD_MUNIC VARCHAR(20); VLR_BASECALC DECIMAL(16,2); VLR_ISENTAS_1 DECIMAL(16,2); "
    "VLR_ISENTAS_2 DECIMAL(16,2)");

// Each entry gives a table's name, its column definitions separated by "; ", and optionally pairs
// of an index name and its columns. DMA_101 is indexed on COD_TABELA, and DMA_REG15 on
// registration, year and month. DMA_REG00 and DMA_REG99 are written out rather than built by
// periodo, since they have no period head. COD_DMAIMP is NOT NULL in DMA_112, DMA_REG00 and
// DMA_REG01 only, and nullable in DMA_REG99 and the other period tables.
const RegistroTabelas registro{
    // The fields of a record type; the consultation of a type's fields selects them by COD_TABELA.
    Tabela("DMA_101_LAYOUT_CPOS",
           "CODIGO INTEGER NOT NULL; COD_TABELA INTEGER NOT NULL; TIPOREG VARCHAR(2) NOT NULL; "
           "CONTEUDO VARCHAR(10000) NOT NULL; TAMANHO INTEGER NOT NULL; QTE_DECIMAIS INTEGER NOT NULL; "
           "POS_INICIAL INTEGER NOT NULL; POS_FINAL INTEGER NOT NULL; OBS VARCHAR(10000) NOT NULL; "
           "DOCUMENTACAO VARCHAR(10000) NOT NULL; FIREBIRD_NOME VARCHAR(100); FIREBIRD_TIPO VARCHAR(100); "
           "CONTROLE INTEGER",
           {{"DMA_101_LAYOUT_CPOS_P1", "COD_TABELA"}}),
    Tabela("DMA_102_LAYOUT_TAB",
           "CODIGO INTEGER NOT NULL; TIPOREG VARCHAR(2) NOT NULL; DESCRICAO VARCHAR(10000) NOT NULL; "
           "CONTEUDO VARCHAR(10000) NOT NULL; NOME_TABELA VARCHAR(100); CONTROLE INTEGER"),
    Tabela("DMA_111_IMPORTA",
           "CODIGO INTEGER NOT NULL; DATA_IMP DATE NOT NULL; HORA_IMP TIME NOT NULL; "
           "DESCRICAO VARCHAR(10000) NOT NULL; DIR_ARQUIVO VARCHAR(100) NOT NULL; NOME_ARQUIVO VARCHAR(100); "
           "CONTROLE INTEGER"),
    Tabela("DMA_112_NAOPREVISTO",
           "CODIGO INTEGER NOT NULL; COD_DMAIMP INTEGER NOT NULL; TEXTO_LINHA VARCHAR(10000) NOT NULL; "
           "CONTROLE INTEGER"),
    Tabela("DMA_REG00",
           "CODIGO INTEGER NOT NULL; COD_DMAIMP INTEGER NOT NULL; TIPOREG VARCHAR(2); ID_ARQUIVO VARCHAR(5); "
           "PADRAO_FIXO VARCHAR(2); CPF_RESPONS VARCHAR(15); NOME_RESPONS VARCHAR(100); ANO_LEIAUTE INTEGER; "
           "CONTROLE INTEGER"),
    Tabela("DMA_REG01",
           periodo("DMA_RETIFICADORA CHAR(1); DMA_BAIXA CHAR(1); INSCRICAO_UNICA CHAR(1); DMA_MUDA_CONDICAO CHAR(1); "
                   "DATA_BALANCO DATE; NOME_CONTRIBUINTE VARCHAR(200); COD_MUNICIPIO VARCHAR(10); "
                   "COD_ATIV_ECONOMICA VARCHAR(10); COD_INSPETORIA VARCHAR(10); DMA_CONSOLIDADA CHAR(1)",
                   true)),
    Tabela("DMA_REG08", periodo("SIGLA_UF VARCHAR(2) NOT NULL; VLR_CONTABIL DECIMAL(16,2); VLR_BASECALC DECIMAL(16,2); "
                                "VLR_OUTRAS DECIMAL(16,2); VLR_ICMS_RETIDO_PETROLEO DECIMAL(16,2); "
                                "VLR_ICMS_RETIDO_OUTROS DECIMAL(16,2)")),
    Tabela("DMA_REG09",
           periodo("SIGLA_UF VARCHAR(2) NOT NULL; VLR_CONTABIL_NCONTRIB DECIMAL(16,2); "
                   "VLR_CONTABIL_CONTRIB DECIMAL(16,2); VLR_BASECALC_NCONTRIB DECIMAL(16,2); "
                   "VLR_BASECALC_CONTRIB DECIMAL(16,2); VLR_OUTRAS DECIMAL(16,2); VLR_ICMS_RETIDO DECIMAL(16,2)")),
    Tabela("DMA_REG10", periodo(entradasSaidasPorOperacao)),
    Tabela("DMA_REG11", periodo(entradasSaidasPorOperacao)),
    Tabela("DMA_REG12", periodo("STATUS_INI_FIM CHAR(1); TIPO_NAT_EST CHAR(2); VLR_CONTABIL DECIMAL(16,2); "
                                "VLR_BASECALC DECIMAL(16,2); VLR_ISENTAS DECIMAL(16,2); VLR_OUTRAS DECIMAL(16,2)")),
    Tabela("DMA_REG13",
           periodo("STATUS_ENT_SAI CHAR(1); VLR_AQUIS_ATIVOIMOB DECIMAL(16,2); VLR_AQUIS_USOCONSUMO DECIMAL(16,2); "
                   "VLR_TRANSF_ATIVOIMOB DECIMAL(16,2); VLR_TRANSF_USOCONSUMO DECIMAL(16,2); "
                   "VLR_REM_RET_USOCONSUMO DECIMAL(16,2); VLR_OUTRAS_ENT_SAI DECIMAL(16,2); "
                   "VLR_TOTAL_ENT_SAI DECIMAL(16,2)")),
    Tabela("DMA_REG14",
           periodo("VLR_DEB_SAI DECIMAL(16,2); VLR_OUTROS_DEB DECIMAL(16,2); VLR_ESTORNO_CRED DECIMAL(16,2); "
                   "VLR_CRED_ENT DECIMAL(16,2); VLR_OUTROS_CRED DECIMAL(16,2); VLR_ESTORNO_DEB DECIMAL(16,2); "
                   "VLR_SDO_CRED_ANT DECIMAL(16,2)")),
    // The monthly balances pair each type-14 record with the type-15 records of the same
    // registration, year and month.
    Tabela("DMA_REG15",
           periodo("VLR_DEDUCOES DECIMAL(16,2); VLR_A_RECOLHER DECIMAL(16,2); VLR_TOT_DEB DECIMAL(16,2); "
                   "VLR_TOT_CRED DECIMAL(16,2); VLR_SDO_DEV DECIMAL(16,2); VLR_SDO_CRED DECIMAL(16,2); "
                   "VLR_DIF_ALIQ DECIMAL(16,2)"),
           {{"DMA_REG15_P1", "INSCRICAOESTAD, ANOREF, MESREF"}}),
    Tabela("DMA_REG16",
           periodo("VLR_ST_ANTEC DECIMAL(16,2); VLR_ST_RETIDO DECIMAL(16,2); VLR_IMPORT_IND_COM DECIMAL(16,2); "
                   "VLR_IMPORT_IMOB_CONSU DECIMAL(16,2); VLR_DIFERIMENTO DECIMAL(16,2); "
                   "VLR_ICMS_RECOL_CC DECIMAL(16,2)")),
    Tabela("DMA_REG17",
           periodo("QTE_EMPREG INTEGER; QTE_KWH_ENERGIA INTEGER; VLR_PG_COFINS DECIMAL(16,2); "
                   "VLR_CRED_SU_SU DECIMAL(16,2); VLR_CRED_NO_NE_CE DECIMAL(16,2); VLR_CRED_INT_IMPORT DECIMAL(16,2); "
                   "VLR_CR_OUTRASOP_SU_SU DECIMAL(16,2); VLR_CR_OUTRASOP_NO_NE_CE DECIMAL(16,2)")),
    Tabela("DMA_REG18", periodo("VLR_CR_OP_INTERN_EXTER DECIMAL(16,2); VLR_SDO_ANT_CR_EXP DECIMAL(16,2); "
                                "VLR_CR_EXP_DIRETA DECIMAL(16,2); VLR_CR_EXP_INDIRETA DECIMAL(16,2); "
                                "VLR_DEVI_CR_UTIL_MES DECIMAL(16,2); VLR_CR_TRANSF_PROPRIO DECIMAL(16,2); "
                                "VLR_CR_TRANSF_TERCEIR DECIMAL(16,2)")),
    Tabela("DMA_REG19",
           periodo("VLR_CR_FISCAL_1 DECIMAL(16,2); VLR_CR_FISCAL_2 DECIMAL(16,2); VLR_CR_FISCAL_3 DECIMAL(16,2); "
                   "VLR_SDO_CR_FISC_4 DECIMAL(16,2); VLR_CR_GERADO_1 DECIMAL(16,2); VLR_CR_GERADO_2 DECIMAL(16,2); "
                   "VLR_CR_GERADO_3 DECIMAL(16,2)")),
    Tabela("DMA_REG20",
           periodo("VLR_CR_GERADO_OUTR DECIMAL(16,2); VLR_CR_UTILIZ_1 DECIMAL(16,2); VLR_CR_UTILIZ_2 DECIMAL(16,2); "
                   "VLR_CR_UTILIZ_3 DECIMAL(16,2); VLR_CR_UTILIZ_4 DECIMAL(16,2); VLR_CR_UTILIZ_5 DECIMAL(16,2)")),
    Tabela("DMA_REG21",
           periodo("NUM_CRC VARCHAR(15); UF_CRC VARCHAR(2); NOME_CONTABILISTA VARCHAR(100); END_TIPO_LOG VARCHAR(10); "
                   "END_NOME_LOG VARCHAR(100); END_UF VARCHAR(2)")),
    Tabela("DMA_REG22", periodo("END_BAIRRO VARCHAR(100); END_NUMERO VARCHAR(15); FONE_CONTABILISTA VARCHAR(50); "
                                "END_CEP VARCHAR(20); END_COD_MUNICIP VARCHAR(20); END_NOME_MUNIC VARCHAR(100)")),
    Tabela("DMA_REG30", periodo(valoresPorMunicipio)),
    Tabela("DMA_REG31", periodo(valoresPorMunicipio)),
    Tabela("DMA_REG99",
           "CODIGO INTEGER NOT NULL; COD_DMAIMP INTEGER; TIPOREG VARCHAR(2) NOT NULL; QTE_DMA_NESTE_ARQ INTEGER; "
           "CONTROLE INTEGER"),
};

}  // namespace

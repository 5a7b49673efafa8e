// The tables of the EFD Contribuições module: the catalogue of auxiliary code tables, the import
// header, the raw lines of every imported file, one table per register (EFD_CTRIB_<REG>) and the
// lines of registers without a table of their own (EFD_CTRIB_YYYY). The layout catalogue
// (EFD_CTRIB_0120_VER to EFD_CTRIB_0123_CAMPOS) is defined with the other layout catalogues.
//
// Rows of an import carry its code in COD_IMP_EFD, which gets its index <table>_IMP by itself.
// A child register holds, in CHAVE_<parent>, the CODIGO of the parent row written before it; that
// key is indexed where the consultations look for the children of one parent.

#include "efd_contrib/tabelas_efd_contrib.h"

#include <QHash>
#include <QRegularExpression>

#include "core/definicoestabelas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "fb/database.h"
#include "fb/error.h"

namespace {

// A register table: CODIGO, COD_IMP_EFD, the parent key of a child register, REG, NUM_LINHA_TXT,
// the register's columns and CONTROLE.
DefinicaoTabela Registro(const QString& reg, const QString& colunas, const QString& chave = {},
                         const QList<IndiceTabela>& indices = {}) {
  // Columns are joined with "; " and the parent key goes between COD_IMP_EFD and REG.
  // Filho("A110", "A100", ...) gives "CODIGO INTEGER NOT NULL; COD_IMP_EFD INTEGER NOT NULL;
  // CHAVE_A100 INTEGER NOT NULL; REG CHAR(4) NOT NULL; NUM_LINHA_TXT INTEGER; COD_INF VARCHAR(6);
  // TXT_COMPL VARCHAR(2000); CONTROLE INTEGER". The import fills a register row in table order, so
  // inserting or moving a column here shifts which field lands in which column.
  return Tabela(QStringLiteral("EFD_CTRIB_") + reg,
                QStringLiteral("CODIGO INTEGER NOT NULL; COD_IMP_EFD INTEGER NOT NULL; ") +
                    (chave.isEmpty() ? QString() : chave + QStringLiteral("; ")) +
                    QStringLiteral("REG CHAR(4) NOT NULL; NUM_LINHA_TXT INTEGER; ") + colunas +
                    QStringLiteral("; CONTROLE INTEGER"),
                indices);
}

// A child register: its parent key, NOT NULL, stands after COD_IMP_EFD.
DefinicaoTabela Filho(const QString& reg, const QString& pai, const QString& colunas,
                      const QList<IndiceTabela>& indices = {}) {
  // Because the key is NOT NULL, a row of such a register can only be written once a parent row of
  // the same import has set the key. A990, F150 and F600 pass a nullable key straight to Registro
  // instead.
  return Registro(reg, colunas, QStringLiteral("CHAVE_") + pai + QStringLiteral(" INTEGER NOT NULL"), indices);
}

// A child register whose rows the consultations look up by their parent: its key gets <table>_P1.
DefinicaoTabela FilhoIndexado(const QString& reg, const QString& pai, const QString& colunas) {
  // The index is named after the table with the suffix _P1: FilhoIndexado("C170", "C100", ...)
  // indexes CHAVE_C100 as EFD_CTRIB_C170_P1.
  return Filho(reg, pai, colunas,
               {{QStringLiteral("EFD_CTRIB_") + reg + QStringLiteral("_P1"), QStringLiteral("CHAVE_") + pai}});
}

// A code table of the catalogue (one row per code), with its columns of dates, if any.
DefinicaoTabela TabelaDeCodigos(const QString& nome, const QString& datas = {},
                                const QList<IndiceTabela>& indices = {}) {
  // datas is pasted just before CONTROLE, so it must end with "; ". "DATA_INICIO DATE;
  // DATA_TERMINO DATE; " gives "...DESCRICAO VARCHAR(1000); DATA_INICIO DATE; DATA_TERMINO DATE;
  // CONTROLE INTEGER", and an empty datas adds no column.
  return Tabela(nome,
                QStringLiteral("CODIGO INTEGER NOT NULL; COD_CATALOG INTEGER NOT NULL; SIGLA VARCHAR(5) NOT NULL; "
                               "DESCRICAO VARCHAR(1000); ") +
                    datas + QStringLiteral("CONTROLE INTEGER"),
                indices);
}

// Every table of the module, in one list. Each code that the import lists needs a table named
// EFD_CTRIB_ plus that code here, since the import builds the table name the same way. Only tables
// whose name starts with EFD_CTRIB_, which includes the import header and the raw lines, are later
// compared with an existing database. The EFDCT_TAB_ catalogue tables are never altered there.
// M210 and M610 already carry the three newer base-adjustment columns, which lines of the older
// layout leave empty.
const RegistroTabelas registro{
    Tabela("EFDCT_TAB_0_CATALOGO",
           "CODIGO INTEGER NOT NULL; NORDEM INTEGER NOT NULL; SIGLA VARCHAR(10); NOME VARCHAR(1000) NOT NULL; "
           "FINALIDADE VARCHAR(10000) NOT NULL; CONTROLE INTEGER"),
    // The catalogue's deletion guard looks for the codes of a catalogue row by COD_CATALOG.
    TabelaDeCodigos("EFDCT_TAB_4_3_18", "DATA_INICIO DATE; DATA_TERMINO DATE; ",
                    {{"EFDCT_TAB_4_3_18_P1", "COD_CATALOG"}}),
    TabelaDeCodigos("EFDCT_TAB_4_3_3"),
    TabelaDeCodigos("EFDCT_TAB_4_3_4"),
    Tabela("EFD_CTRIB_0128_IMPORTA",
           "CODIGO INTEGER NOT NULL; ARQUIVO_DIR VARCHAR(10000) NOT NULL; ARQUIVO_NOME VARCHAR(500); "
           "DATA VARCHAR(15); HORA VARCHAR(20); EMPRESA_CNPJ VARCHAR(25); EMPRESA_NOME VARCHAR(500); ANO INTEGER; "
           "CONTROLE INTEGER"),
    Tabela("EFD_CTRIB_0132_TEXTO",
           "CODIGO INTEGER NOT NULL; COD_IMP_EFD INTEGER NOT NULL; NUM_LINHA_TXT INTEGER NOT NULL; "
           "LINHA_TEXTO VARCHAR(3000) NOT NULL; CONTROLE INTEGER"),

    // Block 0.
    Registro("0000",
             "COD_VER INTEGER; TIPO_ESCRIT INTEGER; IND_SIT_ESP INTEGER; NUM_REC_ANTERIOR VARCHAR(50); "
             "DT_INI VARCHAR(20); DT_FIN VARCHAR(20); NOME VARCHAR(150); CNPJ VARCHAR(22); UF CHAR(2); "
             "COD_MUN VARCHAR(500); SUFRAMA CHAR(9); IND_NAT_PJ INTEGER; IND_ATIV INTEGER"),
    Registro("0001", "IND_MOV INTEGER"),
    Registro("0100",
             "NOME VARCHAR(200); CPF VARCHAR(20); CRC VARCHAR(20); CNPJ VARCHAR(25); CEP VARCHAR(20); "
             "ENDER VARCHAR(200); NUM VARCHAR(150); COMPL VARCHAR(250); BAIRRO VARCHAR(250); FONE VARCHAR(50); "
             "FAX VARCHAR(50); EMAIL VARCHAR(500); COD_MUN VARCHAR(50)"),
    Registro("0110", "COD_INC_TRIB INTEGER; IND_APRO_CRED INTEGER; COD_TIPO_CONT INTEGER; IND_REG_CUM INTEGER"),
    Registro("0111",
             "REC_BRU_NCUM_TRIB_MI DECIMAL(16,2); REC_BRU_NCUM_NT_MI DECIMAL(16,2); REC_BRU_NCUM_EXP DECIMAL(16,2); "
             "REC_BRU_CUM DECIMAL(16,2); REC_BRU_TOTAL DECIMAL(16,2)"),
    Registro("0140",
             "COD_EST VARCHAR(200); NOME VARCHAR(200); CNPJ VARCHAR(25); UF CHAR(2); IE VARCHAR(20); "
             "COD_MUN VARCHAR(20); IM VARCHAR(200); SUFRAMA VARCHAR(200)"),
    // The documents of an import find their participant by import and COD_PART.
    Registro("0150",
             "COD_PART VARCHAR(100); NOME VARCHAR(100); COD_PAIS INTEGER; CNPJ VARCHAR(20); CPF VARCHAR(20); "
             "IE VARCHAR(20); COD_MUN INTEGER; SUFRAMA VARCHAR(20); ENDER VARCHAR(100); NUM VARCHAR(100); "
             "COMPL VARCHAR(100); BAIRRO VARCHAR(100)",
             {}, {{"EFD_CTRIB_0150_X1", "COD_IMP_EFD, COD_PART"}}),
    // The items of an invoice find their unit by import and UNID.
    Registro("0190", "UNID CHAR(6); DESCR VARCHAR(300)", {}, {{"EFD_CTRIB_0190_P1", "COD_IMP_EFD, UNID"}}),
    // The items of the documents find their product by import and COD_ITEM.
    Registro("0200",
             "COD_ITEM VARCHAR(100); DESCR_ITEM VARCHAR(200); COD_BARRA VARCHAR(100); COD_ANT_ITEM VARCHAR(100); "
             "UNID_INV VARCHAR(10); TIPO_ITEM INTEGER; COD_NCM VARCHAR(10); EX_IPI VARCHAR(3); COD_GEN INTEGER; "
             "COD_LST VARCHAR(5); ALIQ_ICMS DECIMAL(16,2)",
             {}, {{"EFD_CTRIB_0200_P1", "COD_IMP_EFD, COD_ITEM"}}),
    Registro("0400", "COD_NAT VARCHAR(20); DESCR_NAT VARCHAR(1000)"),
    Registro("0450", "COD_INF VARCHAR(100); TXT VARCHAR(2000)"),
    Registro("0500",
             "DT_ALT VARCHAR(10); COD_NAT_CC CHAR(2); IND_CTA CHAR(1); NIVEL INTEGER; COD_CTA VARCHAR(500); "
             "NOME_CTA VARCHAR(100); COD_CTA_REF VARCHAR(100); CNPJ_EST VARCHAR(20)"),
    Registro("0990", "QTD_LIN_0 INTEGER"),

    // Block A.
    Registro("A001", "IND_MOV CHAR(1)"),
    Registro("A010", "CNPJ VARCHAR(20)"),
    Registro("A100",
             "IND_OPER CHAR(1); IND_EMIT CHAR(1); COD_PART VARCHAR(100); COD_SIT INTEGER; SER VARCHAR(100); "
             "SUB VARCHAR(100); NUM_DOC VARCHAR(100); CHV_NFSE VARCHAR(100); DT_DOC VARCHAR(10); "
             "DT_EXE_SERV VARCHAR(10); VL_DOC DECIMAL(16,2); IND_PGTO CHAR(1); VL_DESC DECIMAL(16,2); "
             "VL_BC_PIS DECIMAL(16,2); VL_PIS DECIMAL(16,2); VL_BC_COFINS DECIMAL(16,2); VL_COFINS DECIMAL(16,2); "
             "VL_PIS_RET DECIMAL(16,2); VL_COFINS_RET DECIMAL(16,2); VL_ISS DECIMAL(16,2)"),
    Filho("A110", "A100", "COD_INF VARCHAR(6); TXT_COMPL VARCHAR(2000)"),
    FilhoIndexado(
        "A170", "A100",
        "NUM_ITEM INTEGER; COD_ITEM VARCHAR(100); DESCR_COMPL VARCHAR(1000); VL_ITEM DECIMAL(16,2); "
        "VL_DESC DECIMAL(16,2); NAT_BC_CRED CHAR(2); IND_ORIG_CRED CHAR(1); CST_PIS INTEGER; "
        "VL_BC_PIS DECIMAL(16,2); ALIQ_PIS DECIMAL(18,4); VL_PIS DECIMAL(16,2); CST_COFINS INTEGER; "
        "VL_BC_COFINS DECIMAL(16,2); ALIQ_COFINS DECIMAL(18,4); VL_COFINS DECIMAL(16,2); COD_CTA VARCHAR(500); "
        "COD_CCUS VARCHAR(500)"),
    // The closing of block A keeps the last A100 before it, or none when the block has no document.
    Registro("A990", "QTD_LIN_A INTEGER", "CHAVE_A100 INTEGER"),

    // Block C.
    Registro("C001", "IND_MOV CHAR(1)"),
    Registro("C010", "CNPJ VARCHAR(20); IND_ESCRI CHAR(1)"),
    Registro("C100",
             "IND_OPER CHAR(1); IND_EMIT CHAR(1); COD_PART VARCHAR(100); COD_MOD CHAR(2); COD_SIT INTEGER; "
             "SER CHAR(3); NUM_DOC INTEGER; CHV_NFE VARCHAR(100); DT_DOC VARCHAR(15); DT_E_S VARCHAR(15); "
             "VL_DOC DECIMAL(16,2); IND_PGTO CHAR(1); VL_DESC DECIMAL(16,2); VL_ABAT_NT DECIMAL(16,2); "
             "VL_MERC DECIMAL(16,2); IND_FRT CHAR(1); VL_FRT DECIMAL(16,2); VL_SEG DECIMAL(16,2); "
             "VL_OUT_DA DECIMAL(16,2); VL_BC_ICMS DECIMAL(16,2); VL_ICMS DECIMAL(16,2); VL_BC_ICMS_ST DECIMAL(16,2); "
             "VL_ICMS_ST DECIMAL(16,2); VL_IPI DECIMAL(16,2); VL_PIS DECIMAL(16,2); VL_COFINS DECIMAL(16,2); "
             "VL_PIS_ST DECIMAL(16,2); VL_COFINS_ST DECIMAL(16,2)"),
    Filho("C110", "C100", "COD_INF VARCHAR(6); TXT_COMPL VARCHAR(2000)"),
    FilhoIndexado(
        "C170", "C100",
        "NUM_ITEM INTEGER; COD_ITEM VARCHAR(100); DESCR_COMPL VARCHAR(1000); QTD DECIMAL(16,5); UNID VARCHAR(10); "
        "VL_ITEM DECIMAL(16,2); VL_DESC DECIMAL(16,2); IND_MOV CHAR(1); CST_ICMS INTEGER; CFOP INTEGER; "
        "COD_NAT CHAR(10); VL_BC_ICMS DECIMAL(16,2); ALIQ_ICMS DECIMAL(16,2); VL_ICMS DECIMAL(16,2); "
        "VL_BC_ICMS_ST DECIMAL(16,2); ALIQ_ST DECIMAL(16,2); VL_ICMS_ST DECIMAL(16,2); IND_APUR CHAR(1); "
        "CST_IPI CHAR(2); COD_ENQ CHAR(3); VL_BC_IPI DECIMAL(16,2); ALIQ_IPI DECIMAL(16,2); VL_IPI DECIMAL(16,2); "
        "CST_PIS INTEGER; VL_BC_PIS DECIMAL(16,2); ALIQ_PIS DECIMAL(16,4); QUANT_BC_PIS DECIMAL(16,3); "
        "ALIQ_PIS_QUANT DECIMAL(16,4); VL_PIS DECIMAL(16,2); CST_COFINS INTEGER; VL_BC_COFINS DECIMAL(16,2); "
        "ALIQ_COFINS DECIMAL(16,4); QUANT_BC_COFINS DECIMAL(16,3); ALIQ_COFINS_QUANT DECIMAL(16,4); "
        "VL_COFINS DECIMAL(16,2); COD_CTA VARCHAR(300)"),
    Registro("C395",
             "COD_MOD CHAR(2); COD_PART VARCHAR(100); SER CHAR(3); SUB_SER CHAR(3); NUM_DOC CHAR(6); "
             "DT_DOC VARCHAR(20); VL_DOC DECIMAL(16,5)"),
    FilhoIndexado(
        "C396", "C395",
        "COD_ITEM VARCHAR(100); VL_ITEM DECIMAL(16,5); VL_DESC DECIMAL(16,2); NAT_BC_CRED CHAR(2); CST_PIS INTEGER; "
        "VL_BC_PIS DECIMAL(16,2); ALIQ_PIS DECIMAL(16,4); VL_PIS DECIMAL(16,2); CST_COFINS INTEGER; "
        "VL_BC_COFINS DECIMAL(16,2); ALIQ_COFINS DECIMAL(16,4); VL_COFINS DECIMAL(16,2); COD_CTA VARCHAR(1000)"),
    Registro("C500",
             "COD_PART VARCHAR(100); COD_MOD CHAR(2); COD_SIT CHAR(2); SER CHAR(4); SUB INTEGER; NUM_DOC INTEGER; "
             "DT_DOC VARCHAR(20); DT_ENT VARCHAR(20); VL_DOC DECIMAL(16,5); VL_ICMS DECIMAL(16,2); COD_INF INTEGER; "
             "VL_PIS DECIMAL(16,2); VL_COFINS DECIMAL(16,2); CHV_DOC_E VARCHAR(100)"),
    Filho("C501", "C500",
          "CST_PIS INTEGER; VL_ITEM DECIMAL(16,5); NAT_BC_CRED CHAR(2); VL_BC_PIS DECIMAL(16,2); "
          "ALIQ_PIS DECIMAL(16,4); VL_PIS DECIMAL(16,2); COD_CTA VARCHAR(500)"),
    Filho("C505", "C500",
          "CST_COFINS INTEGER; VL_ITEM DECIMAL(16,5); NAT_BC_CRED CHAR(2); VL_BC_COFINS DECIMAL(16,2); "
          "ALIQ_COFINS DECIMAL(16,4); "
          "VL_COFINS DECIMAL(16,4); COD_CTA VARCHAR(500)"),
    Registro("C990", "QTD_LIN_C INTEGER"),

    // Block D.
    Registro("D001", "IND_MOV CHAR(1)"),
    Registro("D010", "CNPJ VARCHAR(20)"),
    Registro("D100",
             "IND_OPER CHAR(1); IND_EMIT CHAR(1); COD_PART VARCHAR(100); COD_MOD CHAR(2); COD_SIT CHAR(2); "
             "SER CHAR(4); SUB CHAR(3); NUM_DOC INTEGER; CHV_CTE VARCHAR(100); DT_DOC VARCHAR(10); DT_A_P VARCHAR(10); "
             "TP_CT_E INTEGER; CHV_CTE_REF VARCHAR(100); VL_DOC DECIMAL(16,5); VL_DESC DECIMAL(16,2); IND_FRT CHAR(1); "
             "VL_SERV DECIMAL(16,2); VL_BC_ICMS DECIMAL(16,2); VL_ICMS DECIMAL(16,2); VL_NT DECIMAL(16,2); "
             "COD_INF CHAR(10); COD_CTA VARCHAR(1000)"),
    FilhoIndexado(
        "D101", "D100",
        "IND_NAT_FRT CHAR(1); VL_ITEM DECIMAL(16,5); CST_PIS INTEGER; NAT_BC_CRED CHAR(2); VL_BC_PIS DECIMAL(16,2); "
        "ALIQ_PIS DECIMAL(16,4); VL_PIS DECIMAL(16,2); COD_CTA VARCHAR(1000)"),
    FilhoIndexado(
        "D105", "D100",
        "IND_NAT_FRT CHAR(1); VL_ITEM DECIMAL(16,2); CST_COFINS INTEGER; NAT_BC_CRED CHAR(2); "
        "VL_BC_COFINS DECIMAL(16,5); ALIQ_COFINS DECIMAL(16,4); VL_COFINS DECIMAL(16,2); COD_CTA VARCHAR(1000)"),
    Registro("D990", "QTD_LIN_D INTEGER"),

    // Block F.
    Registro("F001", "IND_MOV CHAR(1)"),
    Registro("F010", "CNPJ VARCHAR(100)"),
    Registro("F100",
             "IND_OPER CHAR(1); COD_PART VARCHAR(100); COD_ITEM VARCHAR(100); DT_OPER VARCHAR(20); "
             "VL_OPER DECIMAL(16,5); CST_PIS CHAR(2); VL_BC_PIS DECIMAL(18,4); ALIQ_PIS DECIMAL(16,4); "
             "VL_PIS DECIMAL(16,2); CST_COFINS CHAR(2); VL_BC_COFINS DECIMAL(18,4); ALIQ_COFINS DECIMAL(16,4); "
             "VL_COFINS DECIMAL(16,2); NAT_BC_CRED CHAR(2); IND_ORIG_CRED CHAR(1); COD_CTA VARCHAR(500); "
             "COD_CCUS VARCHAR(500); DESC_DOC_OPER VARCHAR(1000)"),
    // Stock credits and withholdings keep the F100 before them, or none when the file has no F100
    // before them.
    Registro("F150",
          "NAT_BC_CRED CHAR(2); VL_TOT_EST DECIMAL(16,2); EST_IMP DECIMAL(16,2); VL_BC_EST DECIMAL(16,2); "
          "VL_BC_MEN_EST DECIMAL(16,2); CST_PIS CHAR(2); ALIQ_PIS DECIMAL(16,4); VL_CRED_PIS DECIMAL(16,5); "
          "CST_COFINS CHAR(2); ALIQ_COFINS DECIMAL(16,4); VL_CRED_COFINS DECIMAL(16,2); DESC_EST VARCHAR(500); "
          "COD_CTA VARCHAR(500)", "CHAVE_F100 INTEGER"),
    Registro("F600",
          "IND_NAT_RET INTEGER; DT_RET VARCHAR(20); VL_BC_RET DECIMAL(16,4); VL_RET DECIMAL(16,2); "
          "COD_REC CHAR(4); IND_NAT_REC INTEGER; CNPJ VARCHAR(20); VL_RET_PIS DECIMAL(16,2); "
          "VL_RET_COFINS DECIMAL(16,2); IND_DEC INTEGER", "CHAVE_F100 INTEGER"),
    Registro("F990", "QTD_LIN_F INTEGER"),

    // Block I.
    Registro("I001", "IND_MOV CHAR(1)"),
    Registro("I010", "CNPJ VARCHAR(20); IND_ATIV INTEGER; INFO_COMPL VARCHAR(2000)"),
    Registro("I100",
             "VL_REC DECIMAL(16,2); CST_PIS_COFINS INTEGER; VL_TOT_DED_GER DECIMAL(16,2); "
             "VL_TOT_DED_ESP DECIMAL(16,2); VL_BC_PIS DECIMAL(16,2); ALIQ_PIS DECIMAL(16,4); VL_PIS DECIMAL(16,2); "
             "VL_BC_COFINS DECIMAL(16,2); ALIQ_COFINS DECIMAL(16,4); VL_COFINS DECIMAL(16,2); "
             "INFO_COMPL VARCHAR(2000)"),
    Registro("I990", "QTD_LIN_I INTEGER"),

    // Block M: PIS/Pasep (M100 to M210) and its Cofins twins (M500 to M610), whose types differ
    // in places.
    Registro("M001", "IND_MOV CHAR(1)"),
    Registro("M100",
             "COD_CRED CHAR(3); IND_CRED_ORI INTEGER; VL_BC_PIS DECIMAL(16,2); ALIQ_PIS DECIMAL(16,4); "
             "QUANT_BC_PIS DECIMAL(16,3); ALIQ_PIS_QUANT DECIMAL(16,4); VL_CRED DECIMAL(16,4); "
             "VL_AJUS_ACRES DECIMAL(16,2); VL_AJUS_REDUC DECIMAL(16,2); VL_CRED_DIF DECIMAL(16,2); "
             "VL_CRED_DISP DECIMAL(16,2); IND_DESC_CRED CHAR(1); VL_CRED_DESC DECIMAL(16,2); SLD_CRED DECIMAL(16,2)"),
    Filho("M105", "M100",
          "NAT_BC_CRED CHAR(2); CST_PIS INTEGER; VL_BC_PIS_TOT DECIMAL(16,2); VL_BC_PIS_CUM DECIMAL(16,2); "
          "VL_BC_PIS_NC DECIMAL(16,2); VL_BC_PIS DECIMAL(16,2); QUANT_BC_PIS_TOT DECIMAL(16,3); "
          "QUANT_BC_PIS DECIMAL(16,3); DESC_CRED VARCHAR(100)"),
    Registro("M200",
             "VL_TOT_CONT_NC_PER DECIMAL(16,2); VL_TOT_CRED_DESC DECIMAL(16,2); VL_TOT_CRED_DESC_ANT DECIMAL(16,2); "
             "VL_TOT_CONT_NC_DEV DECIMAL(16,2); VL_RET_NC DECIMAL(16,2); VL_OUT_DED_NC DECIMAL(16,2); "
             "VL_CONT_NC_REC DECIMAL(16,3); VL_TOT_CONT_CUM_PER DECIMAL(16,3); VL_RET_CUM DECIMAL(16,3); "
             "VL_OUT_DED_CUM DECIMAL(16,3); VL_CONT_CUM_REC DECIMAL(16,3); VL_TOT_CONT_REC DECIMAL(16,3)"),
    Registro("M205", "NUM_CAMPO CHAR(2); COD_REC CHAR(6); VL_DEBITO DECIMAL(16,2)"),
    Registro("M210",
             "COD_CONT CHAR(2); VL_REC_BRT DECIMAL(16,2); VL_BC_CONT DECIMAL(16,2); "
             "VL_AJUS_ACRES_BC_PIS DECIMAL(16,2); VL_AJUS_REDUC_BC_PIS DECIMAL(16,2); VL_BC_CONT_AJUS DECIMAL(16,2); "
             "ALIQ_PIS DECIMAL(16,4); QUANT_BC_PIS DECIMAL(18,3); ALIQ_PIS_QUANT DECIMAL(16,4); VL_CONT_APUR DECIMAL(16,3); "
             "VL_AJUS_ACRES DECIMAL(16,3); VL_AJUS_REDUC DECIMAL(16,3); VL_CONT_DIFER DECIMAL(16,3); "
             "VL_CONT_DIFER_ANT DECIMAL(16,3); VL_CONT_PER DECIMAL(16,3)"),
    Registro("M500",
             "COD_CRED CHAR(3); IND_CRED_ORI INTEGER; VL_BC_COFINS DECIMAL(16,2); ALIQ_COFINS DECIMAL(16,4); "
             "QUANT_BC_COFINS DECIMAL(16,3); ALIQ_COFINS_QUANT DECIMAL(16,4); VL_CRED DECIMAL(16,2); "
             "VL_AJUS_ACRES DECIMAL(16,2); VL_AJUS_REDUC DECIMAL(16,2); VL_CRED_DIFER DECIMAL(16,2); "
             "VL_CRED_DISP DECIMAL(16,3); IND_DESC_CRED INTEGER; VL_CRED_DESC DECIMAL(16,2); SLD_CRED DECIMAL(16,2)"),
    Filho("M505", "M500",
          "NAT_BC_CRED CHAR(2); CST_COFINS INTEGER; VL_BC_COFINS_TOT DECIMAL(16,2); VL_BC_COFINS_CUM DECIMAL(16,2); "
          "VL_BC_COFINS_NC DECIMAL(16,2); VL_BC_COFINS DECIMAL(16,4); QUANT_BC_COFINS_TOT DECIMAL(16,3); "
          "QUANT_BC_COFINS DECIMAL(16,3); DESC_CRED VARCHAR(100)"),
    Registro("M600",
             "VL_TOT_CONT_NC_PER DECIMAL(16,2); VL_TOT_CRED_DESC DECIMAL(16,2); VL_TOT_CRED_DESC_ANT DECIMAL(16,2); "
             "VL_TOT_CONT_NC_DEV DECIMAL(16,2); VL_RET_NC DECIMAL(16,2); VL_OUT_DED_NC DECIMAL(16,2); "
             "VL_CONT_NC_REC DECIMAL(16,2); VL_TOT_CONT_CUM_PER DECIMAL(16,2); VL_RET_CUM DECIMAL(16,2); "
             "VL_OUT_DED_CUM DECIMAL(16,2); VL_CONT_CUM_REC DECIMAL(16,2); VL_TOT_CONT_REC DECIMAL(16,2)"),
    Filho("M605", "M600", "NUM_CAMPO CHAR(2); COD_REC CHAR(6); VL_DEBITO DECIMAL(16,2)"),
    Filho("M610", "M600",
          "COD_CONT CHAR(2); VL_REC_BRT DECIMAL(16,2); VL_BC_CONT DECIMAL(16,2); "
          "VL_AJUS_ACRES_BC_COFINS DECIMAL(16,2); VL_AJUS_REDUC_BC_COFINS DECIMAL(16,2); "
          "VL_BC_CONT_AJUS DECIMAL(16,2); ALIQ_COFINS DECIMAL(16,4); QUANT_BC_COFINS DECIMAL(18,3); ALIQ_COFINS_QUANT DECIMAL(16,4); VL_CONT_APUR DECIMAL(16,2); "
          "VL_AJUS_ACRES DECIMAL(16,2); VL_AJUS_REDUC DECIMAL(16,2); VL_CONT_DIFER DECIMAL(16,2); "
          "VL_CONT_DIFER_ANT DECIMAL(16,2); VL_CONT_PER DECIMAL(16,2)"),
    Registro("M990", "QTD_LIN_M INTEGER"),

    // Blocks P, 1 and 9. PR_REC_RET (month and year) is a number in 1300 and a text in 1700.
    Registro("P001", "IND_MOV CHAR(1)"),
    Registro("P990", "QTD_LIN_P INTEGER"),
    Registro("1001", "IND_MOV CHAR(1)"),
    Registro("1300",
             "IND_NAT_RET INTEGER; PR_REC_RET INTEGER; VL_RET_APU DECIMAL(16,2); VL_RET_DED DECIMAL(16,2); "
             "VL_RET_PER DECIMAL(16,2); VL_RET_DCOMP DECIMAL(16,2); SLD_RET DECIMAL(16,2)"),
    Registro("1700",
             "IND_NAT_RET INTEGER; PR_REC_RET CHAR(6); VL_RET_APU DECIMAL(16,2); VL_RET_DED DECIMAL(16,2); "
             "VL_RET_PER DECIMAL(16,2); VL_RET_DCOMP DECIMAL(16,2); SLD_RET DECIMAL(16,2)"),
    Registro("1990", "QTD_LIN_1 INTEGER"),
    Registro("9001", "IND_MOV CHAR(1)"),
    Registro("9900", "REG_BLC CHAR(4); QTD_REG_BLC INTEGER"),
    Registro("9990", "QTD_LIN_9 INTEGER"),
    Registro("9999", "QTD_LIN INTEGER"),

    // Lines whose register has no table: REG is the register code, LINHA_TXT the whole line.
    Registro("YYYY", "LINHA_TXT VARCHAR(5000)"),
};

}  // namespace

// ---- Existing databases --------------------------------------------------------------------

namespace {

// The type of a column as the catalogue holds it, written as the definitions write it
// ("DECIMAL(16,2)", "VARCHAR(6)", "INTEGER"); empty for a type the module does not use.
QString tipoNoCatalogo(int tipo, int subtipo, int precisao, int escala, int tamanho) {
  // Firebird keeps scaled numbers as integer types (7, 8, 16) with a negative scale, and subtype 1
  // marks NUMERIC. DECIMAL(16,2) is read back as type 16, precision 16, scale -2, which gives
  // "DECIMAL(16,2)", the same text the definitions use.
  if ((tipo == 7 || tipo == 8 || tipo == 16) && escala < 0)
    return QStringLiteral("%1(%2,%3)").arg(subtipo == 1 ? "NUMERIC" : "DECIMAL").arg(precisao).arg(-escala);
  // Without a scale, the integer types map to their plain names.
  switch (tipo) {
    case 7: return QStringLiteral("SMALLINT");
    case 8: return QStringLiteral("INTEGER");
    case 16: return QStringLiteral("BIGINT");
    // The length comes from RDB$CHARACTER_LENGTH, so it counts characters and matches the number
    // written in CHAR(n) and VARCHAR(n).
    case 14: return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 12: return QStringLiteral("DATE");
    // Any other type gives an empty text. That never matches the widening pattern, so such a
    // column gets no type change.
    default: return {};
  }
}

// Whether a text column of type antigo can take type novo without losing a value it holds: at
// least as long. (Number columns that need more decimals are widened by the schema engine.)
bool alargamento(const QString& antigo, const QString& novo) {
  // Captures the kind (CHAR or VARCHAR) and the length.
  static const QRegularExpression texto(QStringLiteral("^(CHAR|VARCHAR)\\((\\d+)\\)$"));
  const QRegularExpressionMatch a = texto.match(antigo), n = texto.match(novo);
  // A column may grow in length and may turn from CHAR into VARCHAR, but never the reverse.
  // CHAR(4) to CHAR(6) passes, and CHAR(2) to VARCHAR(2) passes. VARCHAR(10) to CHAR(10) fails,
  // and VARCHAR(20) to VARCHAR(10) fails. DECIMAL types never match the pattern.
  return a.hasMatch() && n.hasMatch() && n.captured(2).toInt() >= a.captured(2).toInt() &&
         (a.captured(1) == n.captured(1) || n.captured(1) == QLatin1String("VARCHAR"));
}

}  // namespace

// Brings existing EFD_CTRIB_ tables up to their definitions. It adds missing columns at their
// defined position, widens text columns and drops NOT NULL where the definition allows null. It
// never removes a column, narrows a type or adds NOT NULL, and tables missing from the database
// are skipped. It returns the number of statements run, 0 when nothing differs.
int AjustaTabelasEfdContrib(fb::Transaction& tr) {
  // What the catalogue says about one column: its type written as the definitions write it, and
  // whether it is NOT NULL.
  struct NoBanco {
    QString tipo;
    bool naoNulo = false;
  };
  // Table name, then column name, then that column's catalogue entry.
  QHash<QString, QHash<QString, NoBanco>> tabelas;
  {
    // The statement lives in this block, so it is closed before any ALTER runs.
    fb::Statement s(tr.database(), tr);
    // Names are trimmed because Firebird pads its system names. Missing subtype, precision, scale,
    // length and null flag read as 0, so a column with no null flag counts as nullable.
    s.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
        "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME STARTING WITH 'EFD_CTRIB_'"));
    s.open();
    while (s.fetch())
      tabelas[s.value(0).toString()][s.value(1).toString()] =
          NoBanco{tipoNoCatalogo(s.value(2).toInt(), s.value(3).toInt(), s.value(4).toInt(), s.value(5).toInt(),
                                 s.value(6).toInt()),
                  s.value(7).toInt() != 0};
  }
  // Statements are gathered first and run only after every table has been compared.
  QStringList comandos;
  for (const DefinicaoTabela* def : DefinicoesRegistradas()) {
    // Trimmed so that it matches the trimmed names read from the catalogue.
    const QString nome = def->nome.trimmed();
    // A table that does not exist yet is created as defined.
    if (!nome.startsWith(QLatin1String("EFD_CTRIB_")) || !tabelas.contains(nome)) continue;
    const QHash<QString, NoBanco>& colunas = tabelas[nome];
    // Index i serves both the parsed columns and def->colunas, so both lists must hold the columns
    // in the same order.
    const QList<ColunaDefinida> definidas = ColunasDefinidas(*def);
    for (int i = 0; i < definidas.size(); ++i) {
      const ColunaDefinida& c = definidas[i];
      auto it = colunas.constFind(c.nome);
      if (it == colunas.constEnd()) {
        // The raw definition text of the column, without a trailing comma, becomes the body of
        // ADD.
        QString linha = def->colunas[i].trimmed();
        if (linha.endsWith(QLatin1Char(','))) linha.chop(1);
        // ADD puts the new column last, and POSITION then moves it to its defined place, counted
        // from 1. If M210's VL_AJUS_ACRES_BC_PIS is missing, it is the eighth column defined, so i
        // is 7 and it goes to position 8, right after VL_BC_CONT. That keeps the table order the
        // import relies on.
        comandos << QStringLiteral("ALTER TABLE %1 ADD %2").arg(nome, linha)
                 << QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(nome, c.nome).arg(i + 1);
        // A column that was just added already has its defined type and nullability.
        continue;
      }
      // A differing type is changed only when alargamento allows it. Any other difference, numeric
      // ones included, is left as it is.
      if (it->tipo != c.tipo && alargamento(it->tipo, c.tipo))
        comandos << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(nome, c.nome, c.tipo);
      // Only relaxes: a column defined NOT NULL but nullable in the database stays nullable.
      if (it->naoNulo && !c.naoNulo)
        comandos << QStringLiteral("ALTER TABLE %1 ALTER %2 DROP NOT NULL").arg(nome, c.nome);
    }
  }
  // Each statement is committed on its own, so a later one, such as the POSITION after its ADD,
  // sees the changes before it. Statements already run stay committed if a later one fails.
  for (const QString& c : comandos) {
    try {
      ExecutaComando(tr, c);
      tr.commitRetaining();
    } catch (const std::exception& e) {
      // The error names the failing statement and keeps the database's message.
      throw fb::Error(QStringLiteral("as tabelas EFD-Contribuições não puderam ser ajustadas (%1): %2")
                          .arg(c, fb::messageOf(e)));
    }
  }
  return int(comandos.size());
}

namespace {
// At every opening, before the catalogues are seeded, on the connection being opened.
const bool ajusteRegistrado = (RegistraPassoAbertura(10,
                                                     [] {
                                                       // Without an open transaction the opening step fails
                                                       // with this error rather than reaching the
                                                       // adjustment.
                                                       if (!IbTabMovra.tr)
                                                         throw fb::Error(QStringLiteral("banco de dados não conectado"));
                                                       // The number of statements run is not used here.
                                                       AjustaTabelasEfdContrib(*IbTabMovra.tr);
                                                     }),
                               true);
}  // namespace

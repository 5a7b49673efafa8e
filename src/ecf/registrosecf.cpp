/*
 * Holds the ECF register layouts as compact text, parses them once into RegistroEcf entries, and
 * turns each entry into the import driver's list of columns. The driver's columns are pushed in
 * the same order that RegistroEcf::Colunas names them. REG is read from index 1 of the split line
 * and the fields from index 2 onward. State that spans lines travels through the driver's links:
 * period lines keep their key, plan lines count analytic accounts, and the 0000 line stores
 * COD_VER, which chooses the field form of K156 and L100.
 */
#include "ecf/registrosecf.h"

#include <QHash>
#include <functional>

#include "core/importador.h"
#include "fb/error.h"

namespace {

// One register: its code, its head and its fields after REG, then the fields of layout "004"
// where that layout differs.
//   head:   "L" the line number (LINHA_TXT); "P:C150" the key of the last C150 line (CODPERIODO);
//           "X:C050" the number of the analytic account of the C050 plan (IX_CTA_ANALITICA),
//           counted by the C050 lines themselves and carried by the lines under them.
//   fields: a bare name is a text; "NAME#" a number in Brazilian notation; "NAME#8" a number
//           that an ECF file writes with 8 digits (a date ddmmaaaa, an NCM code); "NAME=0" a
//           column not read from the line, always that value.
// The blocks L to 9 end with CONTROLE = 0; the blocks 0, C, E, J and K do not.
struct Linha {
  // The register code, which is also the suffix of its table name ECF_REG_<code>.
  const char* codigo;
  // Head tokens separated by spaces; empty when the table has none of the head columns.
  const char* cabeca;
  // Field tokens after REG, in line order. Except for constants, a field's position here decides
  // which line field it reads.
  const char* campos;
  // Null for registers with one layout. leCampos turns null into an empty list, and that empty
  // list is how RegistrosImportadosEcf tells the two kinds apart.
  const char* campos004 = nullptr;
};

// The order of this table is the order of RegistrosEcf and of ImportadorEcf::Registros. Only K156
// and L100 have a fourth string. A head with P:X makes the line need an X line before it in the
// same file. A head with X:C050 or X:J050 reads the count kept by that plan's own lines.
const Linha kRegistros[] = {
    {"0000", "",
     "NOME_ESC COD_VER CNPJ NOME IND_SIT_INI_PER# SIT_ESPECIAL PAT_REMAN_CIS# DT_SIT_ESP#8 DT_INI#8 "
     "DT_FIN#8 RETIFICADORA NUM_REC TIP_ECF# COD_SCP"},
    {"0001", "", "IND_DAD"},
    {"0010", "",
     "HASH_ECF_ANTERIOR OPT_REFIS OPT_PAES FORMA_TRIB FORMA_APUR COD_QUALIF_PJ FORMA_TRIB_PER MES_BAL_RED "
     "TIP_ESC_PRE TIP_ENT FORMA_APUR_I APUR_CSLL IND_REC_RECEITA"},
    {"0020", "",
     "IND_ALIQ_CSLL IND_QTE_SCP# IND_ADM_FUN_CLU IND_PART_CONS IND_OP_EXT IND_OP_VINC IND_PJ_ENQUAD "
     "IND_PART_EXT IND_ATIV_RURAL IND_LUC_EXP IND_RED_ISEN IND_FIN IND_DOA_ELEIT IND_PART_COLIG "
     "IND_VEND_EXP IND_REC_EXT IND_ATIV_EXT IND_COM_EXP IND_PGTO_EXT IND_E_COM_TI IND_ROY_REC IND_ROY_PAG "
     "IND_REND_SERV IND_PGTO_REM IND_INOV_TEC IND_CAP_INF IND_PJ_HAB IND_POLO_AM IND_ZON_EXP IND_AREA_COM "
     "IND_PAIS_A_PAIS IND_DEREX"},
    {"0021", "",
     "IND_REPES IND_RECAP IND_PADIS IND_PATVD IND_REIDI IND_REPENEC IND_REICOMP IND_RETAERO IND_RECINE "
     "IND_RESIDUOS_SOLIDOS IND_RECOPA IND_COPA_DO_MUNDO IND_RETID IND_REPNBL_REDES IND_REIF IND_OLIMPIADAS"},
    {"0030", "", "COD_NAT CNAE_FISCAL#7 ENDERECO NUM COMPL BAIRRO UF COD_MUN CEP NUM_TEL EMAIL"},
    {"0035", "", "COD_SCP NOME_SCP"},
    {"0930", "", "IDENT_NOM IDENT_CPF_CNPJ IDENT_QUALIF IND_CRC EMAIL FONE"},
    {"0990", "", "QTD_LIN#"},

    {"C001", "", "IND_DAD#"},
    {"C040", "", "HASH_ECD DT_INI#8 DT_FIN#8 IND_SIT_ESP# CNPJ NUM_ORD# NIRE NAT_LIVR COD_VER_LC IND_ESC"},
    {"C050", "L X:C050", "DT_ALT#8 COD_NAT IND_CTA NIVEL# COD_CTA COD_CTA_SUP CTA"},
    {"C051", "L X:C050", "COD_ENT_REF COD_CCUS COD_CTA_REF"},
    {"C053", "L", "COD_IDT COD_CNT_CORR NAT_SUB_CNT"},
    {"C100", "L", "DT_ALT#8 COD_CCUS CCUS"},
    {"C150", "L", "DT_INI#8 DT_FIN#8"},
    {"C155", "L P:C150",
     "COD_CTA COD_CCUS VL_SLD_INI# IND_VL_SLD_INI VL_DEB# VL_CRED# VL_SLD_FIN# IND_VL_SLD_FIN LINHA_ECD#"},
    {"C157", "L P:C150", "COD_CTA COD_CCUS VL_SLD_FIN# IND_VL_SLD_FIN LINHA_ECD#"},
    {"C350", "L", "DT_RES#8"},
    {"C355", "L", "COD_CTA COD_CCUS VL_CTA# IND_VL_CTA LINHA_ECD#"},
    {"C990", "", "QTD_LIN#"},

    {"E001", "", "IND_DAD#"},
    {"E010", "", "COD_NAT COD_CTA_REF DESC_CTA_REF VAL_CTA_REF# IND_VAL_CTA_REF"},
    {"E015", "", "COD_CTA COD_CCUS DESC_CTA VAL_CTA# IND_VAL_CTA"},
    {"E020", "",
     "COD_CTA_B DESC_CTA_LAL DT_AP_LAL COD_LAN_ORIG DESC_LAN_ORIG DT_LIM_LAL TRIBUTO VL_SALDO_FIN# "
     "IND_VL_SALDO_FIN COD_PB_RFB"},
    {"E030", "", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"E155", "P:E030", "COD_CTA COD_CCUS VL_SLD_INI# IND_VL_SLD_INI VL_DEB# VL_CRED# VL_SLD_FIN# IND_VL_SLD_FIN"},
    {"E355", "P:E030", "COD_CTA COD_CCUS VL_SLD_FIN# IND_VL_SLD_FIN"},
    {"E990", "", "QTD_LIN#"},

    {"J001", "L", "IND_DAD#"},
    {"J050", "L X:J050", "DT_ALT#8 COD_NAT IND_CTA NIVEL# COD_CTA COD_CTA_SUP CTA"},
    {"J051", "L X:J050", "COD_CCUS COD_CTA_REF"},
    {"J053", "L", "COD_IDT COD_CNT_CORR NAT_SUB_CNT"},
    {"J100", "L", "DT_ALT#8 COD_CCUS CCUS"},
    {"J990", "L", "QTD_LIN#"},

    {"K001", "L", "IND_DAD#"},
    {"K030", "L", "DT_INI#8 DT_FIN#8"},
    {"K155", "L P:K030", "COD_CTA COD_CCUS VL_SLD_INI# IND_VL_SLD_INI VL_DEB# VL_CRED# VL_SLD_FIN# IND_VL_SLD_FIN"},
    {"K156", "L P:K030", "COD_CTA_REF VL_SLD_INI# IND_VL_SLD_INI VL_DEB# VL_CRED# VL_SLD_FIN# IND_VL_SLD_FIN",
     "COD_CTA_REF VL_SLD_INI# IND_VL_SLD_INI"},
    {"K355", "L P:K030", "COD_CTA COD_CCUS VL_SLD_FIN# IND_VL_SLD_FIN"},
    {"K356", "L P:K030", "COD_CTA_REF VL_SLD_FIN# IND_VL_SLD_FIN"},
    {"K915", "L",
     "PER_APUR COD_CTA COD_CCUS ID_REGRA VL_SLD_INI_ESP# IND_VL_SLD_INI_ESP VL_DEB_ESP# VL_CRED_ESP# "
     "VL_SLD_FIN_ESP# IND_VL_SLD_FIN_ESP SLD_INI_PRE# IND_SLD_INI_PRE VL_DEB_PRE# VL_CRED_PRE# "
     "SLD_FIN_PRE# IND_SLD_FIN_PRE JUSTIFICATIVA"},
    {"K935", "L",
     "PER_APUR COD_CTA COD_CCUS ID_REGRA VL_SLD_FIN_ESP# IND_VL_SLD_FIN_ESP SLD_FIN_PRE# IND_SLD_FIN_PRE "
     "JUSTIFICATIVA"},
    {"K990", "L", "QTD_LIN#"},

    {"L001", "L", "IND_DAD#"},
    {"L030", "L", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"L100", "L P:L030",
     "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VAL_CTA_REF_INI# IND_VAL_CTA_REF_INI VAL_CTA_REF_DEB# "
     "VAL_CTA_REF_CRED# VAL_CTA_REF_FIN# IND_VAL_CTA_REF_FIN",
     "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VAL_CTA_REF_INI# IND_VAL_CTA_REF_INI VAL_CTA_REF_DEB=0 "
     "VAL_CTA_REF_CRED=0 VAL_CTA_REF_FIN# IND_VAL_CTA_REF_FIN"},
    {"L200", "L", "IND_AVAL_ESTOQ"},
    {"L210", "L P:L030", "CODIGO2 DESCRICAO VALOR#"},
    {"L300", "L P:L030", "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VALOR# IND_VALOR"},
    {"L990", "L", "QTD_LIN#"},

    {"M001", "L", "IND_DAD#"},
    {"M010", "L",
     "COD_CTA_B DESC_CTA_LAL DT_AP_LAL COD_PB_RFB DT_LIM_LAL COD_TRIBUTO VL_SALDO_INI# IND_VL_SALDO_INI "
     "CNPJ_SIT_ESP"},
    {"M030", "L", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"M300", "L P:M030", "CODIGO2 DESCRICAO TIPO_LANCAMENTO IND_RELACAO# VALOR# HIST_LAN_LAL"},
    {"M305", "L", "COD_CTA_B VL_CTA# IND_VL_CTA"},
    {"M310", "L", "COD_CTA COD_CCUS VL_CTA# IND_VL_CTA"},
    {"M312", "L", "NUM_LCTO"},
    {"M315", "L", "IND_PROC NUM_PROC"},
    {"M350", "L P:M030", "CODIGO2 DESCRICAO TIPO_LANCAMENTO IND_RELACAO# VALOR# HIST_LAN_LAL"},
    {"M355", "L", "COD_CTA_B VL_CTA# IND_VL_CTA"},
    {"M360", "L", "COD_CTA COD_CCUS VL_CTA# IND_VL_CTA"},
    {"M362", "L", "NUM_LCTO"},
    {"M365", "L", "IND_PROC NUM_PROC"},
    {"M410", "L",
     "COD_CTA_B COD_TRIBUTO VAL_LAN_LALB_PB# IND_VAL_LAN_LALB_PB COD_CTA_B_CTP HIST_LAN_LALB IND_LAN_ANT"},
    {"M415", "L", "IND_PROC NUM_PROC"},
    {"M500", "L P:M030",
     "COD_CTA_B COD_TRIBUTO SD_INI_LAL# IND_SD_INI_LAL VL_LCTO_PARTE_A# IND_VL_LCTO_PARTE_A "
     "VL_LCTO_PARTE_B# IND_VL_LCTO_PARTE_B SD_FIM_LAL# IND_SD_FIM_LAL"},
    {"M990", "L", "QTD_LIN#"},

    {"N001", "L", "IND_DAD#"},
    {"N030", "L", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"N500", "L P:N030", "CODIGO2 DESCRICAO VALOR#"},
    {"N600", "L", "CODIGO2 DESCRICAO VALOR#"},
    {"N610", "L", "CODIGO2 DESCRICAO VALOR#"},
    {"N615", "L", "BASE_CALC# PER_INCEN_FINOR# VL_LIQ_INCEN_FINOR# PER_INCEN_FINAM# VL_LIQ_INCEN_FINAM# VL_TOTAL#"},
    {"N620", "L P:N030", "CODIGO2 DESCRICAO VALOR#"},
    {"N630", "L", "CODIGO2 DESCRICAO VALOR#"},
    {"N650", "L P:N030", "CODIGO2 DESCRICAO VALOR#"},
    {"N660", "L P:N030", "CODIGO2 DESCRICAO VALOR#"},
    {"N670", "L", "CODIGO2 DESCRICAO VALOR#"},
    {"N990", "L", "QTD_LIN#"},

    {"P001", "", "IND_DAD#"},
    {"P030", "", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"P100", "",
     "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VAL_CTA_REF_INI# IND_VAL_CTA_REF_INI "
     "VAL_CTA_REF_DEB# VAL_CTA_REF_CRED# VAL_CTA_REF_FIN IND_VAL_CTA_REF_FIN"},
    {"P130", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P150", "", "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VALOR# IND_VALOR"},
    {"P200", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P230", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P300", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P400", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P500", "", "CODIGO2 DESCRICAO VALOR#"},
    {"P990", "", "QTD_LIN#"},

    {"Q001", "", "IND_DAD#"},
    {"Q100", "", "DATA#8 NUM_DOC HIST VL_ENTRADA# VL_SAIDA# SLD_FIN#"},
    {"Q990", "", "QTD_LIN#"},

    {"T001", "", "IND_DAD#"},
    {"T030", "", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"T120", "", "CODIGO2 DESCRICAO VALOR#"},
    {"T150", "", "CODIGO2 DESCRICAO VALOR#"},
    {"T170", "", "CODIGO2 DESCRICAO VALOR#"},
    {"T181", "", "CODIGO2 DESCRICAO VALOR#"},
    {"T990", "", "QTD_LIN#"},

    {"U001", "", "IND_DAD#"},
    {"U030", "", "DT_INI#8 DT_FIN#8 PER_APUR"},
    {"U100", "",
     "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VAL_CTA_REF_INI# IND_VAL_CTA_REF_INI "
     "VAL_CTA_REF_DEB# VAL_CTA_REF_CRED# VAL_CTA_REF_FIN IND_VAL_CTA_REF_FIN"},
    {"U150", "", "CODIGO2 DESCRICAO TIPO NIVEL# COD_NAT COD_CTA_SUP VALOR# IND_VALOR"},
    {"U180", "", "CODIGO2 DESCRICAO VALOR#"},
    {"U182", "", "CODIGO2 DESCRICAO VALOR#"},
    {"U990", "", "QTD_LIN#"},

    {"V001", "", "IND_DAD#"},
    {"V010", "", "NOME_INSTITUICAO PAIS TIP_MOEDA"},
    {"V020", "", "NOME ENDERECO TIPO_DO_C NI IDENT_CONTA"},
    {"V030", "", "MES"},
    {"V100", "", "CODIGO2 DESCRICAO VALOR"},
    {"V990", "", "QTD_LIN_M#"},

    {"W001", "", "IND_DAD#"},
    {"W200", "",
     "JURISDICAO VL_REC_NAO_REL_EST# VL_REC_NAO_REL# VL_REC_REL_EST# VL_REC_REL# VL_REC_TOTAL_EST# "
     "VL_REC_TOTAL# VL_LUC_PREJ_ANTES_IR_EST# VL_LUC_PREJ_ANTES_IR# VL_IR_PAGO_EST# VL_IR_PAGO# "
     "VL_IR_DEVIDO_EST# VL_IR_DEVIDO# VL_CAP_SOC_EST# VL_CAP_SOC# VL_LUC_ACUM_EST# VL_LUC_ACUM# "
     "VL_ATIV_TANG_EST# VL_ATIV_TANG# NUM_EMP#"},
    {"W250", "",
     "JUR_DIFERENTE NOME TIN JURISDICAO_TIN NI JURISDICAO_NI TIPO_NI TIP_END ENDERECO NUM_TEL EMAIL ATIV_1 "
     "ATIV_2 ATIV_3 ATIV_4 ATIV_5 ATIV_6 ATIV_7 ATIV_8 ATIV_9 ATIV_10 ATIV_11 ATIV_12 ATIV_13 DESC_OUTROS "
     "OBSERVACAO"},
    {"W300", "",
     "JURISDICAO IND_REC_NAO_REL IND_REC_REL IND_REC_TOTAL IND_LUC_PREJ_ANTES_IR IND_IR_PAGO IND_IR_DEVIDO "
     "IND_CAP_SOC IND_LUC_ACUM IND_ATIV_TANG IND_NUM_EMP OBSERVACAO FIM_OBSERVACAO"},
    {"W990", "", "QTD_LIN#"},

    {"X001", "", "IND_DAD#"},
    {"X280", "", "IND_ATIV IND_PROJ ATO_CONC VIG_INI#8 VIG_FIM#8"},
    {"X291", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X292", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X300", "",
     "NUM_ORDEM TIP_EXP# DESC_EXP TOT_OPER# COD_NCM#8 QTDE# UNI_MED IND_OPER TIP_MET VL_PAR# VL_PRAT# "
     "VL_AJ# VL_JUR# VL_JUR_MIN# VL_JUR_MAX# COD_CNC# TIP_MOEDA"},
    {"X310", "", "NOME PAIS VL_OPER# COND_PES#"},
    {"X320", "", "NUM_ORD TIP_IMP# DESC_IMP TOT_OPER# COD_NCM#8 QTDE#"},
    {"X330", "", "NOME PAIS VL_OPER# COND_PES#"},
    {"X340", "", "RAZ_SOCIAL NIF IND_CONTROLE# PAIS#3 IND_ISEN_PETR IND_CONSOL MOT_NAO_CONSOL# CNPJ TIP_MOEDA"},
    {"X350", "",
     "REC_LIQ# CUSTOS# LUC_BRUTO# REC_AUFERIDAS# REC_OUTRAS_OPER# DESP_BRASIL# DESP_OPER# LUC_OPER# "
     "REC_PARTIC# REC_OUTRAS# DESP_OUTRAS# LUC_LIQ_ANT_IR# IMP_DEV# LUC_LIQ#"},
    {"X351", "",
     "RES_INV_PER# RES_INV_PER_REAL# RES_ISEN_PETR_PER# RES_ISEN_PETR_PER_REAL# RES_NEG_ACUM# "
     "RES_POS_TRIB# RES_POS_TRIB_REAL# IMP_LUCR# IMP_LUCR_REAL# IMP_PAG_REND# IMP_PAG_REND_REAL# "
     "IMP_RET_EXT# IMP_RET_EXT_REAL# IMP_RET_BR#"},
    {"X352", "", "RES_PER# RES_PER_REAL# LUC_DISP# LUC_DISP_REAL#"},
    {"X353", "",
     "RES_NEG_UTIL# RES_NEG_UTIL_REAL# SALDO_RES_NEG_NAO_UTIL# SALDO_RES_NEG_NAO_UTIL_REAL# RES_PROP# "
     "RES_PROP_REAL#"},
    {"X354", "", "RES_NEG# RES_NEG_REAL# SALDO_RES_NEG#"},
    {"X355", "",
     "REND_PASS_PROP# REND_PASS_PROP_REAL# REND_TOTAL# REND_TOTAL_REAL# REND_ATIV_PROP# "
     "REND_ATIV_PROP_REAL# PERCENTUAL#"},
    {"X356", "", "PERC_PART# ATIVO_TOTAL# PAT_LIQUIDO#"},
    {"X390", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X400", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X410", "", "PAIS#3 IND_HOME_DISP IND_SERV_DISP"},
    {"X420", "",
     "TIP_ROY PAIS#3 VL_EXPL_DIR_SW# VL_EXPL_DIR_AUT# VL_EXPL_MARCA# VL_EXPL_PAT# VL_EXPL_KNOW# "
     "VL_EXPL_FRANQ# VL_EXPL_INT#"},
    {"X430", "",
     "PAIS#3 VL_SERV_ASSIST# VL_SERV_SEM_ASSIST# VL_SERV_SEM_ASSIST_EXT# VL_JURO# VL_DEMAIS_JUROS# "
     "VL_DIVID#"},
    {"X450", "",
     "PAIS#3 VL_SERV_ASSIST# VL_SERV_SEM_ASSIST# VL_SERV_SEM_ASSIST_EXT# VL_JURO_PF# VL_JURO_PJ# "
     "VL_DEMAIS_JUROS# VL_DIVID_PF# VL_DIVID_PJ#"},
    {"X460", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X470", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X480", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X490", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X500", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X510", "", "CODIGO2 DESCRICAO VALOR#"},
    {"X990", "", "QTD_LIN#"},

    {"Y001", "", "IND_DAD#"},
    {"Y520", "", "TIP_EXT PAIS#3 FORMA# NAT_OPER# VL_PERIODO#"},
    {"Y540", "", "CNPJ_ESTAB VL_REC_ESTAB# CNAE#7"},
    {"Y550", "", "CNPJ_EXP COD_NCM#8 VL_VENDA#"},
    {"Y560", "", "CNPJ COD_NCM#8 VL_COMPRA# VL_EXP#"},
    {"Y570", "", "CNPJ_FON NOM_EMP IND_ORG_PUB COD_REC#4 VL_REND# IR_RET# CSLL_RET#"},
    {"Y580", "", "CNPJ TIP_BENEF# FORM_DOA# VL_DOA#"},
    {"Y590", "", "TIP_ATIVO PAIS#3 DISCRIMINACAO VL_ANT# VL_ATUAL#"},
    {"Y600", "",
     "DT_ALT_SOC DT_FIM_SOC PAIS#3 IND_QUALIF CPF_CNPJ NOM_EMP QUALIF PERC_CAP_TOT# PERC_CAP_VOT# "
     "CPF_REP_LEG QUALIF_REP_LEG#2 VL_REM_TRAB# VL_LUC_DIV# VL_JUR_CAP# VL_DEM_REND# VL_IR_RET#"},
    {"Y612", "", "CPF NOME QUALIF#2 VL_REM_TRAB# VL_DEM_REND# VL_IR_RET#"},
    {"Y620", "",
     "DT_EVENTO#8 IND_RELAC# PAIS#3 CNPJ NOM_EMP VALOR_REAIS# VALOR_ESTR# PERC_CAP_TOT# PERC_CAP_VOT# "
     "RES_EQ_PAT# DATA_AQUIS IND_PROC_CART NUM_PROC_CART NOME_CART IND_PROC_RFB NUM_PROC_RFB"},
    {"Y630", "", "CNPJ QTE_QUOT# QTE_QUOTA# PATR_FIN_PER# DAT_ABERT#8 DAT_ENCER#8"},
    {"Y640", "", "CNPJ COND_DECL# VL_CONS# CNPJ_LID VL_DECL#"},
    {"Y650", "", "CNPJ VL_PART#"},
    {"Y660", "", "CNPJ NOM_EMP PERC_PAT_LIQ#"},
    {"Y671", "",
     "VL_AQ_MAQ# VL_DOA_CRIANCA# VL_DOA_IDOSO# VL_AQ_IMOBILIZADO# VL_BX_IMOBILIZADO# VL_INC_INI# "
     "VL_INC_FIN# VL_CSLL_DEPREC_INI# VL_OC_SEM_IOF# VL_FOLHA_ALIQ_RED# VL_ALIQ_RED# IND_ALTER_CAPITAL# "
     "IND_BCN_CSLL#"},
    {"Y672", "",
     "VL_CAPITAL_ANT# VL_CAPITAL# VL_ESTOQUE_ANT# VL_ESTOQUES# VL_CAIXA_ANT# VL_CAIXA# VL_APLIC_FIN_ANT# "
     "VL_APLIC_FIN# VL_CTA_REC_ANT# VL_CTA_REC# VL_CTA_PAG_ANT# VL_CTA_PAG# VL_COMPRA_MERC# "
     "VL_COMPRA_ATIVO# VL_RECEITAS# TOT_ATIVO# IND_AVAL_ESTOQ"},
    {"Y680", "", "MES"},
    {"Y681", "", "CODIGO2 DESCRICAO VALOR#"},
    {"Y682", "", "MES ACRES_PATR#"},
    {"Y690", "", "MES VL_REC_BRU#"},
    {"Y720", "", "LUC_LIQ# DT_LUC_LIQ#8 REC_BRUT_ANT#"},
    {"Y800", "", "TIPO_DOC# DESCRICAO HASH ARQ_RTF IND_FIM_RTF"},
    {"Y990", "", "QTD_LIN#"},

    {"9001", "", "IND_DAD#"},
    {"9100", "",
     "NOM_REGRA# MSG_REGRA REGISTRO CAMPO CONTEUDO# VALOR_ESPERADO# PER_APUR COD_CTA COD_CCUS COD_CTA_REF "
     "CODIGO2 NUM_ORDEM CNPJ_ESTAB CNAE#7 COD_CTA_B COD_TRIBUTO"},
    {"9900", "", "REG_BLC QTD_REG_BLC# VERSAO ID_TAB_DIN"},
    {"9990", "", "QTD_LIN#"},
};

// Parses one field string token by token. '=' is tested before '#', so "VAL_CTA_REF_DEB=0" becomes
// a constant holding the integer 0 and "DT_ALT#8" a number of width 8. A bare "QTD_LIN#" gives
// width 0, because toInt of an empty string is 0. Any other token is a text. A null string gives
// an empty list.
QList<CampoEcf> leCampos(const char* texto) {
  QList<CampoEcf> r;
  if (!texto) return r;
  for (const QString& t : QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    CampoEcf c;
    if (const qsizetype igual = t.indexOf(QLatin1Char('=')); igual > 0) {
      c.nome = t.left(igual);
      c.tipo = CampoEcf::Tipo::Constante;
      c.constante = t.mid(igual + 1).toInt();
    } else if (const qsizetype n = t.indexOf(QLatin1Char('#')); n > 0) {
      c.nome = t.left(n);
      c.tipo = CampoEcf::Tipo::Numero;
      c.largura = t.mid(n + 1).toInt();
    } else {
      c.nome = t;
    }
    r << c;
  }
  return r;
}

// Builds one RegistroEcf per table row, in table order. Head tokens set independent members, so
// their order does not matter: "L P:C150" gives linha true and periodo "C150".
QList<RegistroEcf> montaRegistros() {
  QList<RegistroEcf> lista;
  for (const Linha& l : kRegistros) {
    RegistroEcf r;
    r.codigo = QString::fromLatin1(l.codigo);
    r.tabela = QStringLiteral("ECF_REG_") + r.codigo;
    for (const QString& t : QString::fromLatin1(l.cabeca).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (t == QLatin1String("L")) r.linha = true;
      else if (t.startsWith(QLatin1String("P:"))) r.periodo = t.mid(2);
      else if (t.startsWith(QLatin1String("X:"))) r.conta = t.mid(2);
    }
    r.campos = leCampos(l.campos);
    r.campos004 = leCampos(l.campos004);
    // Blocks whose first character is in this list get a CONTROLE column. "L030" and "9900" do;
    // "C155" and "0000" do not, since neither 'C' nor '0' is in the list.
    r.controle = QStringLiteral("LMNPQTUVWXY9").contains(r.codigo.at(0));
    lista << r;
  }
  return lista;
}

// Maps the six period registers to the link holding their key, and any other code to -1. It is
// called with a child's periodo to find the link to read, and with a register's own code to tell
// whether the register is itself a period line.
int vinculoDoPeriodo(const QString& pai) {
  static const QHash<QString, int> v = {{"C150", VinculoEcf::PeriodoC150}, {"E030", VinculoEcf::PeriodoE030},
                                        {"K030", VinculoEcf::PeriodoK030}, {"L030", VinculoEcf::PeriodoL030},
                                        {"M030", VinculoEcf::PeriodoM030}, {"N030", VinculoEcf::PeriodoN030}};
  return v.value(pai, -1);
}

// Maps a plan code to the link that counts its analytic accounts; any other text gives -1.
int vinculoDaConta(const QString& plano) {
  return plano == QLatin1String("C050") ? VinculoEcf::ContaC050
                                        : (plano == QLatin1String("J050") ? VinculoEcf::ContaJ050 : -1);
}

// Reads an empty link, meaning no analytic plan line yet in this import, as 0.
int contaAtual(LinhaLida& l, int v) { return l.vinculo(v).isNull() ? 0 : l.vinculo(v).toInt(); }

// The driver's register for one form of the fields.
RegistroImportado paraImportacao(const RegistroEcf& r, const QList<CampoEcf>& campos) {
  RegistroImportado ri;
  ri.codigo = r.codigo;
  ri.tabela = r.tabela;
  std::vector<std::function<void(LinhaLida&)>> antes;
  // Columns are pushed in the order RegistroEcf::Colunas lists them (LINHA_TXT, IX_CTA_ANALITICA,
  // CODPERIODO, REG, fields, CONTROLE), so the two must be changed together.
  if (r.linha) ri.colunas.push_back(ColLinha());
  if (!r.conta.isEmpty()) {
    const int v = vinculoDaConta(r.conta);
    // C050 and J050 advance the count; C051 and J051 only read it.
    if (r.conta == r.codigo) {
      // The plan's own line: an analytic account (IND_CTA exactly "A") takes the next number.
      int campoIndCta = 2;
      // Finds the index of IND_CTA in the split line. Fields start at 2 and constants take no
      // place. For C050, DT_ALT takes 2 and COD_NAT 3, so IND_CTA is read from 4.
      for (const CampoEcf& c : campos) {
        if (c.nome == QLatin1String("IND_CTA")) break;
        if (c.tipo != CampoEcf::Tipo::Constante) ++campoIndCta;
      }
      ri.colunas.push_back(ColCalculada(QStringLiteral("IX_CTA_ANALITICA"), [v, campoIndCta](LinhaLida& l) {
        // Any other indicator gets 0 and leaves the count unchanged. The match is exact, so "a" or
        // " A" does not count as analytic.
        if (l.campos.value(campoIndCta) != QLatin1String("A")) return QVariant(0);
        // For example, plan lines S, A, S, A get 0, 1, 0, 2, and a C051 after the third line gets
        // 1, the last analytic number.
        const int n = contaAtual(l, v) + 1;
        l.vinculo(v) = n;
        return QVariant(n);
      }));
    } else {
      // Children carry the number of the last analytic plan line read, or 0 before any.
      ri.colunas.push_back(
          ColCalculada(QStringLiteral("IX_CTA_ANALITICA"), [v](LinhaLida& l) { return QVariant(contaAtual(l, v)); }));
    }
  }
  if (!r.periodo.isEmpty()) {
    const int v = vinculoDoPeriodo(r.periodo);
    // CODPERIODO is the value held in the parent's link, which is the key kept by the last period
    // line of that kind.
    ri.colunas.push_back(ColVinculo(QStringLiteral("CODPERIODO"), v));
    // A line of a period needs its period line above it in the same file.
    antes.push_back([v, codigo = r.codigo, pai = r.periodo](LinhaLida& l) {
      // Refuses the child rather than storing it with an empty CODPERIODO; the message names both
      // the child's code and the period's code.
      if (l.vinculo(v).isNull())
        throw fb::Error(QStringLiteral("o registro %1 precisa de um registro %2 (o período) antes dele no mesmo arquivo")
                            .arg(codigo, pai));
    });
  }
  // REG is read from index 1, and campo then advances by one for each field taken from the line.
  ri.colunas.push_back(ColTexto(QStringLiteral("REG"), 1));
  int campo = 2;
  for (const CampoEcf& c : campos) {
    switch (c.tipo) {
      case CampoEcf::Tipo::Texto:
        // Only the COD_VER of 0000 goes into the Versao link, so later lines of the file can
        // choose their form. campo is captured by value; it is 3 here, after NOME_ESC at 2.
        if (c.nome == QLatin1String("COD_VER") && r.codigo == QLatin1String("0000"))
          antes.push_back([campo](LinhaLida& l) { l.vinculo(VinculoEcf::Versao) = l.campos.value(campo); });
        ri.colunas.push_back(ColTexto(c.nome, campo++));
        break;
      case CampoEcf::Tipo::Numero:
        ri.colunas.push_back(ColNumero(c.nome, campo++));
        break;
      // A constant takes no line field, so campo does not advance. In L100's 004 form,
      // VAL_CTA_REF_DEB and VAL_CTA_REF_CRED are stored as 0, and VAL_CTA_REF_FIN reads index 10
      // instead of 12.
      case CampoEcf::Tipo::Constante:
        ri.colunas.push_back(ColCalculada(c.nome, [v = c.constante](LinhaLida&) { return v; }));
        break;
    }
  }
  if (r.controle) ri.colunas.push_back(ColCalculada(QStringLiteral("CONTROLE"), [](LinhaLida&) { return QVariant(0); }));
  // A period line such as C150 or L030 has its key kept in its own link, where its children's
  // CODPERIODO reads it.
  if (const int v = vinculoDoPeriodo(r.codigo); v >= 0) ri.guardaChave = v;
  // The checks are merged into one callback that runs them in push order. A register with no
  // checks leaves antes unset.
  if (!antes.empty())
    ri.antes = [antes](LinhaLida& l) {
      for (const auto& a : antes) a(l);
    };
  return ri;
}

}  // namespace

// Lists the columns for the field list given, either campos or campos004. For K156 in layout 004
// this leaves out VL_DEB, VL_CRED, VL_SLD_FIN and IND_VL_SLD_FIN. L100's 004 list keeps its
// constant columns.
QStringList RegistroEcf::Colunas(const QList<CampoEcf>& lista) const {
  QStringList c;
  if (linha) c << QStringLiteral("LINHA_TXT");
  if (!conta.isEmpty()) c << QStringLiteral("IX_CTA_ANALITICA");
  if (!periodo.isEmpty()) c << QStringLiteral("CODPERIODO");
  c << QStringLiteral("REG");
  for (const CampoEcf& f : lista) c << f.nome;
  if (controle) c << QStringLiteral("CONTROLE");
  return c;
}

const QList<RegistroEcf>& RegistrosEcf() {
  // Built on first use as a function-local static and never changed afterwards, so references and
  // pointers into it stay valid while the program runs.
  static const QList<RegistroEcf> r = montaRegistros();
  return r;
}

const RegistroEcf* RegistroEcfDoCodigo(const QString& codigo) {
  // Index from code to entry, built once over the static list. Its pointers stay valid because
  // that list never changes. An unknown code gives nullptr.
  static const QHash<QString, const RegistroEcf*> indice = [] {
    QHash<QString, const RegistroEcf*> h;
    for (const RegistroEcf& r : RegistrosEcf()) h.insert(r.codigo, &r);
    return h;
  }();
  return indice.value(codigo, nullptr);
}

// Exact comparison: "4", "04" and "004 " are not layout 004.
bool LayOutVersao004(const QString& codVer) { return codVer == QLatin1String("004"); }

// Builds a new vector on every call.
std::vector<RegistroImportado> RegistrosImportadosEcf() {
  std::vector<RegistroImportado> lista;
  for (const RegistroEcf& r : RegistrosEcf()) {
    // A register with one layout goes to the driver as a single form.
    if (r.campos004.isEmpty()) {
      lista.push_back(paraImportacao(r, r.campos));
      continue;
    }
    RegistroImportado ri;
    ri.codigo = r.codigo;
    ri.tabela = r.tabela;
    // Form 0 is the usual layout and form 1 is the 004 layout.
    ri.formas = {paraImportacao(r, r.campos), paraImportacao(r, r.campos004)};
    // Reads the Versao link set by the file's 0000 line. When that link is still empty, toString
    // gives an empty text and form 0 is chosen.
    ri.forma = [](LinhaLida& l) { return LayOutVersao004(l.vinculo(VinculoEcf::Versao).toString()) ? 1 : 0; };
    lista.push_back(std::move(ri));
  }
  return lista;
}

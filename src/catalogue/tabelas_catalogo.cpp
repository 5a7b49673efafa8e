// The layout catalogues of the four SPED kinds: versions, blocks of a version (CODVERSAO),
// registers of a block (CODBLOCO) and fields of a register (CODTABELA), plus four rule and note
// tables that nothing fills. The links are plain integer columns: no foreign key, no cascade.
// The register tables of ECD and ECF carry NOME fourth; older databases get it later, third and
// nullable (the data module's late columns).
#include "core/definicoestabelas.h"

namespace {

const QString versao = QStringLiteral(
    "CODIGO INTEGER NOT NULL; DESCRICAO VARCHAR(500) NOT NULL; INICIO_VIGENCIA DATE NOT NULL; "
    "FIM_VIGENCIA DATE; CONTROLE INTEGER");

const QString blocos = QStringLiteral(
    "CODIGO INTEGER NOT NULL; CODVERSAO INTEGER NOT NULL; BLOCO CHAR(1) NOT NULL; "
    "DESCRICAO VARCHAR(500) NOT NULL; OBS VARCHAR(500); CONTROLE INTEGER");

// Registers of ECD and ECF: they differ in the size of DESCRICAO.
QString registrosEcdEcf(int tamanhoDescricao) {
  return QStringLiteral(
             "CODIGO INTEGER NOT NULL; CODBLOCO INTEGER NOT NULL; TEXTO_REG VARCHAR(10) NOT NULL; "
             "NOME VARCHAR(100) NOT NULL; DESCRICAO VARCHAR(%1) NOT NULL; OCORRENCIAS VARCHAR(500); "
             "OBS VARCHAR(500); CONTROLE INTEGER")
      .arg(tamanhoDescricao);
}

const QString registrosEfd = QStringLiteral(
    "CODIGO INTEGER NOT NULL; CODBLOCO INTEGER NOT NULL; TEXTO_REG VARCHAR(10) NOT NULL; "
    "NOME VARCHAR(100) NOT NULL; DESCRICAO VARCHAR(5000) NOT NULL; NIVEL VARCHAR(5); "
    "OCORRENCIAS VARCHAR(500); OBS VARCHAR(500); CONTROLE INTEGER");

// Fields of ECD and ECF: the sizes of DESCRICAO, VALORES_VALIDOS and OBRIGATORIO differ.
QString camposEcdEcf(int descricao, int valoresValidos, const char* obrigatorio) {
  return QStringLiteral(
             "CODIGO INTEGER NOT NULL; CODTABELA INTEGER NOT NULL; NOME VARCHAR(100) NOT NULL; "
             "REGISTRO INTEGER NOT NULL; ORDEM INTEGER NOT NULL; TIPO INTEGER NOT NULL; TAM INTEGER NOT NULL; "
             "DECIMAIS INTEGER NOT NULL; DESCRICAO VARCHAR(%1); VALORES_VALIDOS VARCHAR(%2); OBRIGATORIO %3; "
             "REGRAS_VALIDACAO VARCHAR(500); CONTROLE INTEGER")
      .arg(descricao)
      .arg(valoresValidos)
      .arg(QLatin1String(obrigatorio));
}

const QString camposEfd = QStringLiteral(
    "CODIGO INTEGER NOT NULL; CODTABELA INTEGER NOT NULL; NUM_ORDEM INTEGER NOT NULL; "
    "NOME_CAMPO VARCHAR(100) NOT NULL; DESCRICAO VARCHAR(5000) NOT NULL; TIPO VARCHAR(5); TAM INTEGER; "
    "DECIMAIS INTEGER; OBRIGA VARCHAR(500); CONTROLE INTEGER");

const RegistroTabelas registro{
    // ECD.
    Tabela("ECD_0001_REGRASVALID",
           "CODIGO INTEGER NOT NULL; COD_DMAIMP INTEGER; TIPOREG VARCHAR(2) NOT NULL; "
           "TEXTO VARCHAR(10000) NOT NULL; CONTROLE INTEGER"),
    Tabela("ECD_0101_VERSAO", versao),
    Tabela("ECD_0105_LAYBLOCOS", blocos),
    Tabela("ECD_0108_LAYTABS", registrosEcdEcf(5000)),
    Tabela("ECD_0109_VALIDA_TAB",
           "CODIGO INTEGER NOT NULL; CODTAB INTEGER NOT NULL; CODREGRA INTEGER NOT NULL; "
           "OBS VARCHAR(5000) NOT NULL; CONTROLE INTEGER"),
    Tabela("ECD_0110_NOTAS_TAB",
           "CODIGO INTEGER NOT NULL; CODTAB INTEGER NOT NULL; TEXTO VARCHAR(10000) NOT NULL; CONTROLE INTEGER"),
    Tabela("ECD_0112_LAYCPOS", camposEcdEcf(500, 500, "CHAR(100)")),

    // ECF.
    Tabela("ECF_0101_VERSAO", versao),
    Tabela("ECF_0105_LAYBLOCOS", blocos),
    Tabela("ECF_0108_LAYTABS", registrosEcdEcf(500)),
    Tabela("ECF_0112_LAYCPOS", camposEcdEcf(10000, 50, "CHAR(1)")),
    Tabela("ECF_0201_RVALID11",
           "CODIGO INTEGER NOT NULL; ORDEM INTEGER NOT NULL; NOME VARCHAR(500); DESCRICAO VARCHAR(10000); "
           "COMO_OBTER CHAR(10000); TIPO VARCHAR(50); CONTROLE INTEGER"),

    // EFD Contribuições.
    Tabela("EFD_CTRIB_0120_VER", versao),
    Tabela("EFD_CTRIB_0121_BLOCOS", blocos),
    Tabela("EFD_CTRIB_0122_TABS", registrosEfd),
    Tabela("EFD_CTRIB_0123_CAMPOS", camposEfd),

    // EFD ICMS/IPI.
    Tabela("EFD_I0_0120_VERSAO", versao),
    Tabela("EFD_I0_0121_BLOCOS", blocos),
    Tabela("EFD_I0_0122_TABS", registrosEfd),
    Tabela("EFD_I0_0123_CAMPOS", camposEfd),
};

}  // namespace

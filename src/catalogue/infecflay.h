#pragma once
// Records of the ECF layout catalogue: one row each of ECF_0101_VERSAO, ECF_0105_LAYBLOCOS,
// ECF_0108_LAYTABS and ECF_0112_LAYCPOS, loaded by column name from the current row of a query,
// and the look-ups of one row by its CODIGO.
//
// A record is born unloaded (every integer 0, every text empty); CarregaDados makes it loaded
// and overwrites every member; a NULL column gives 0 or an empty text. CarregaDados neither moves
// the query nor tests that it stands on a row: at its end every member reads 0 or empty. A column
// the query lacks throws fb::Error, the members read before it keeping the new row's values.

#include <QString>

#include "fb/database.h"

class TdmdbMovra;

class TInfEcfLayVersao {
 public:
  TInfEcfLayVersao() { LimpaDados(); }
  // A version record is never copied.
  TInfEcfLayVersao(const TInfEcfLayVersao&) = delete;
  TInfEcfLayVersao& operator=(const TInfEcfLayVersao&) = delete;

  void LimpaDados();
  bool Carregado() const { return carregado; }
  bool CarregaDados(const fb::Query& ds);

  int CODIGO;
  QString DESCRICAO;
  QString INICIO_VIGENCIA;  // the date as the query shows it (dd/mm/yyyy), empty for NULL
  QString FIM_VIGENCIA;
  int CONTROLE;

 private:
  bool carregado;
};

class TInfEcfLayBloco {
 public:
  TInfEcfLayBloco() { LimpaDados(); }

  void LimpaDados();
  bool Carregado() const { return carregado; }
  bool CarregaDados(const fb::Query& ds);

  int CODIGO;
  int CODVERSAO;
  QString BLOCO;
  QString DESCRICAO;
  QString OBS;
  int CONTROLE;

 private:
  bool carregado;
};

// A register row; TEXTO_REG is not carried.
class TInfEcfLayTab {
 public:
  TInfEcfLayTab() { LimpaDados(); }

  void LimpaDados();
  bool Carregado() const { return carregado; }
  bool CarregaDados(const fb::Query& ds);

  int CODIGO;
  int CODBLOCO;
  QString NOME;
  QString DESCRICAO;
  QString OCORRENCIAS;
  QString OBS;
  int CONTROLE;

 private:
  bool carregado;
};

// A field row: the integers first, then the texts (NOME is the table's third column).
class TInfTInfEcfLayCampo {
 public:
  TInfTInfEcfLayCampo() { LimpaDados(); }

  void LimpaDados();
  bool Carregado() const { return carregado; }
  bool CarregaDados(const fb::Query& ds);

  int CODIGO;
  int CODTABELA;
  int REGISTRO;
  int ORDEM;
  int TIPO;
  int TAM;
  int DECIMAIS;
  QString NOME;
  QString DESCRICAO;
  QString VALORES_VALIDOS;
  QString OBRIGATORIO;
  QString REGRAS_VALIDACAO;
  int CONTROLE;

 private:
  bool carregado;
};

// The row whose CODIGO is codigo (the key's decimal text, bound as a value), read with a query of
// the data module's pool that is given back before returning. No such row: an unloaded record.
// A failing read (no free query, a key that is no number, a lost connection) shows the message
// window with the SELECT's lines and throws "erro rotina TdmdbMovra::ObtemEcfLay...: \n" and the
// server's message.
TInfEcfLayBloco ObtemEcfLayBloco(TdmdbMovra& dm, const QString& codigo);
TInfEcfLayTab ObtemEcfLayTab(TdmdbMovra& dm, const QString& codigo);
TInfTInfEcfLayCampo ObtemEcfLayCampo(TdmdbMovra& dm, const QString& codigo);

// Whether the row exists: Carregado of the look-up's record; they fail as the look-ups fail.
bool ExisteEcfLayBloco(TdmdbMovra& dm, const QString& codigo);
bool ExisteEcfLayTab(TdmdbMovra& dm, const QString& codigo);
bool ExisteEcfLayCampo(TdmdbMovra& dm, const QString& codigo);

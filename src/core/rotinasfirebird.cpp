/*
 * Runs Firebird catalogue queries and DDL within one transaction: names for a table's generator
 * and procedure, existence checks on the system tables, creating and resetting generators and
 * procedures, raising a generator to a table's largest CODIGO, batch execution of command lines
 * with a summary, and dropping a table with its generator and procedure. Generator, procedure and
 * table names pasted into statement text pass ValidaNomeSql first; looked-up names travel as bound
 * parameters.
 */
#include "core/rotinasfirebird.h"

#include <QRegularExpression>

#include "core/dialogos.h"

QString NomeGenerator(const QString& tabela) { return QStringLiteral("GEN_") + tabela; }
QString NomeProcedure(const QString& nome) { return QStringLiteral("PROC_") + nome; }
QString NomeProcedureGenerator(const QString& tabela) { return NomeProcedure(NomeGenerator(tabela)); }

bool NomeSqlValido(const QString& nome) {
  // A letter, then up to 30 letters, digits, '_' or '$', trailing blanks allowed: "ABC  " passes,
  // "1ABC" and "A B" fail.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30} *$"));
  return re.match(nome).hasMatch();
}

void ValidaNomeSql(const QString& nome) {
  if (!NomeSqlValido(nome)) throw fb::Error(QStringLiteral("nome inválido para o banco de dados: \"%1\"").arg(nome));
}

// Prepares, binds every value in order and executes in the given transaction; nothing is committed
// here.
void ExecutaComando(fb::Transaction& tr, const QString& sql, const QVariantList& valores) {
  fb::Statement s(tr.database(), tr);
  s.prepare(sql);
  s.bindAll(valores);
  s.execute();
}

namespace {

void confirmaEReinicia(fb::Transaction& tr) {
  tr.commit();
  tr.start();
}

// True when the catalogue query yields a row; the name is bound as a parameter, not pasted into
// the text.
bool existe(fb::Transaction& tr, const char* sql, const QString& nome) {
  fb::Statement s(tr.database(), tr);
  s.prepare(QString::fromLatin1(sql));
  s.bind(0, nome);
  s.open();
  return s.fetch();
}

}  // namespace

// The procedure returns the generator's next value as a selectable row (suspend), which
// ExecutaProcGenerator reads with SELECT.
QString TextoProcedureGenerator(const QString& generator) {
  QStringList l;
  l << QStringLiteral("CREATE PROCEDURE ") + NomeProcedure(generator) << QStringLiteral("RETURNS (")
    << QStringLiteral("    RT INTEGER)") << QStringLiteral("AS") << QStringLiteral("begin")
    << QStringLiteral("  rt = gen_id( \"") + generator + QStringLiteral("\", 1 );") << QStringLiteral("  suspend;")
    << QStringLiteral("end");
  return l.join(QLatin1Char('\n'));
}

bool CriaGeneratorTabela(fb::Transaction& tr, const QString& generator) {
  ValidaNomeSql(generator);
  // Created only when absent, but reset to 0 either way, so calling this on an existing generator
  // restarts its numbering.
  if (!ExisteGenerator(tr, generator)) {
    ExecutaComando(tr, QStringLiteral("CREATE GENERATOR \"%1\"").arg(generator));
    confirmaEReinicia(tr);
  }
  ExecutaComando(tr, QStringLiteral("SET GENERATOR \"%1\" TO 0").arg(generator));
  confirmaEReinicia(tr);
  return true;
}

bool CriaProcedureGenerator(fb::Transaction& tr, const QString& generator) {
  ValidaNomeSql(generator);
  // An existing procedure is left as it is; its text is not compared.
  if (!ExisteProcedure(tr, NomeProcedure(generator))) {
    ExecutaComando(tr, TextoProcedureGenerator(generator));
    confirmaEReinicia(tr);
  }
  return true;
}

bool CriaGenerator_Procedure2(fb::Transaction& tr, const QString& tabela) {
  CriaGeneratorTabela(tr, NomeGenerator(tabela));
  CriaProcedureGenerator(tr, NomeGenerator(tabela));
  return true;
}

// Each call advances the generator by one through the procedure; no row returned is an error, not
// zero.
int ExecutaProcGenerator(fb::Transaction& tr, const QString& tabela) {
  QString proc = NomeProcedureGenerator(tabela);
  ValidaNomeSql(proc);
  fb::Statement s(tr.database(), tr);
  s.prepare(QStringLiteral("SELECT RT FROM ") + proc);
  s.open();
  if (!s.fetch()) throw fb::Error(QStringLiteral("a procedure %1 não devolveu valor").arg(proc));
  return s.value(0).toInt();
}

int AjustaGenerator(fb::Transaction& tr, const QString& tabela, int valor) {
  QString g = NomeGenerator(tabela);
  ValidaNomeSql(g);
  ExecutaComando(tr, QStringLiteral("SET GENERATOR %1 TO %2").arg(g).arg(valor));
  // commitRetaining stores the new value and keeps the transaction open for the caller.
  tr.commitRetaining();
  return valor;
}

qint64 ValorGenerator(fb::Transaction& tr, const QString& tabela) {
  const QString g = NomeGenerator(tabela);
  ValidaNomeSql(g);
  fb::Statement s(tr.database(), tr);
  // GEN_ID with step 0 reads the current value without moving it.
  s.prepare(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g));
  s.open();
  return s.fetch() ? s.value(0).toLongLong() : 0;
}

int AlcancaMaiorCodigo(fb::Transaction& tr, const QString& tabela) {
  ValidaNomeSql(tabela);
  qint64 maior = 0;
  {
    fb::Statement s(tr.database(), tr);
    s.prepare(QStringLiteral("SELECT MAX(CODIGO) FROM ") + tabela);
    s.open();
    // An empty table gives a NULL maximum, which leaves maior at 0.
    if (s.fetch() && !s.value(0).isNull()) maior = s.value(0).toLongLong();
  }
  const qint64 atual = ValorGenerator(tr, tabela);
  // The generator only moves up: with MAX(CODIGO) 120 and the generator at 150, 150 is returned
  // untouched; with the generator at 100 it is set to 120.
  if (maior <= atual) return int(atual);
  return AjustaGenerator(tr, tabela, int(maior));
}

bool ExisteTabela(fb::Transaction& tr, const QString& tabela) {
  return existe(tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", tabela);
}
bool ExisteGenerator(fb::Transaction& tr, const QString& generator) {
  return existe(tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?", generator);
}
bool ExisteProcedure(fb::Transaction& tr, const QString& procedure) {
  return existe(tr, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?", procedure);
}
bool ExisteIndice(fb::Transaction& tr, const QString& indice) {
  return existe(tr, "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", indice);
}
bool ExisteCampo(fb::Transaction& tr, const QString& tabela, const QString& campo) {
  fb::Statement s(tr.database(), tr);
  s.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                           "AND RDB$FIELD_NAME = ?"));
  s.bind(0, tabela);
  s.bind(1, campo);
  s.open();
  return s.fetch();
}

// Runs lines in order, skipping blank ones without recording them; the first exception stops the
// batch, with falhou holding its 1-based line and erro its message, and no later line is run.
ResultadoLote ExecutaLinhasLote(const QStringList& linhas, const std::function<void(const QString&)>& executa) {
  ResultadoLote r;
  r.total = int(linhas.size());
  for (int i = 0; i < linhas.size(); ++i) {
    if (linhas[i].trimmed().isEmpty()) continue;
    try {
      executa(linhas[i]);
    } catch (const std::exception& e) {
      r.falhou = i + 1;
      r.erro = fb::messageOf(e);
      break;
    }
    r.executadas << i + 1;
  }
  return r;
}

namespace {

// "1", "1 e 3", "1 a 4 e 6": ascending numbers, a run of three or more written as its ends.
QString faixas(const QList<int>& numeros) {
  QStringList partes;
  for (int i = 0; i < numeros.size();) {
    int j = i;
    while (j + 1 < numeros.size() && numeros[j + 1] == numeros[j] + 1) ++j;
    // Only runs of three or more shrink: 1, 2, 4, 5, 6, 9 gives "1, 2, 4 a 6 e 9".
    if (j - i >= 2) partes << QStringLiteral("%1 a %2").arg(numeros[i]).arg(numeros[j]);
    else
      for (int k = i; k <= j; ++k) partes << QString::number(numeros[k]);
    i = j + 1;
  }
  // A single part stands alone; an empty list gives an empty text.
  if (partes.size() < 2) return partes.value(0);
  const QString ultima = partes.takeLast();
  return partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

}  // namespace

QString SituacaoLote(const ResultadoLote& r) {
  QStringList partes;
  if (r.executadas.isEmpty()) partes << QStringLiteral("nenhuma linha gravada");
  else if (r.executadas.size() == 1) partes << QStringLiteral("linha %1 gravada").arg(r.executadas.first());
  else partes << QStringLiteral("linhas ") + faixas(r.executadas) + QStringLiteral(" gravadas");
  if (r.falhou > 0) {
    partes << QStringLiteral("a linha %1 falhou").arg(r.falhou);
    // total counts blank lines too, so blank lines after the failure are among those reported as
    // not run.
    const int seguintes = r.total - r.falhou;
    if (seguintes == 1) partes << QStringLiteral("a seguinte não foi executada");
    else if (seguintes > 1) partes << QStringLiteral("as seguintes não foram executadas");
  }
  return partes.join(QStringLiteral("; "));
}

void ExecutaComandoEmLote(fb::Transaction& tr, const QStringList& linhas) {
  if (linhas.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("texto de comando vazio"));
    return;
  }
  ResultadoLote r = ExecutaLinhasLote(linhas, [&tr](const QString& l) { ExecutaComando(tr, l); });
  QString falhaGravacao;
  try {
    // One commit also stores every line run before a failure, so a partial batch is kept and
    // reported as stored.
    tr.commitRetaining();
  } catch (const std::exception& e) {
    // Nothing of the batch was stored, and no later commit may store it.
    try {
      tr.rollbackRetaining();
    } catch (...) {
    }
    falhaGravacao = QStringLiteral("a gravação das linhas executadas falhou: ") + fb::messageOf(e);
    r.executadas.clear();
  }
  // Success needs every line run and the commit stored.
  if (r.falhou == 0 && falhaGravacao.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("comando executado com sucesso"));
    return;
  }
  QStringList texto{QStringLiteral("erro em TFrMontaSql::ExecutaComandoEmLote( TStrings *sstt ): ") +
                     (r.falhou > 0 ? r.erro : falhaGravacao)};
  // Both failures are shown when a line failed and the commit failed too.
  if (r.falhou > 0 && !falhaGravacao.isEmpty()) texto << falhaGravacao;
  texto << SituacaoLote(r);
  dialogos().mostraMensagem(texto.join(QLatin1Char('\n')));
}

void ExcluirTabelaPadrao2(fb::Transaction& tr, const QString& tabela) {
  try {
    ValidaNomeSql(tabela);
    QString g = NomeGenerator(tabela);
    QString p = NomeProcedure(g);
    // Dropped in dependency order: the procedure calls the generator, so it goes first, then the
    // generator, then the table.
    if (ExisteProcedure(tr, p)) ExecutaComando(tr, QStringLiteral("DROP PROCEDURE ") + p);
    if (ExisteGenerator(tr, g)) ExecutaComando(tr, QStringLiteral("DROP GENERATOR ") + g);
    if (ExisteTabela(tr, tabela)) ExecutaComando(tr, QStringLiteral("DROP TABLE ") + tabela);
  } catch (const std::exception& e) {
    // Any failure, an invalid name included, is rethrown with the routine's name in front; nothing
    // here commits the drops.
    throw fb::Error(QStringLiteral("erro na rotina RotinasFirebird: ExcluirTabelaPadrao2: ") + fb::messageOf(e));
  }
}

QString EnderecoLocal() { return QStringLiteral("127.0.0.1"); }

bool ServidorLocal(const QString& nome) {
  // Empty, LOCALHOST in any letter case, or the loopback address counts as local; other names for
  // this machine do not.
  return nome.isEmpty() || nome.toUpper() == QStringLiteral("LOCALHOST") || nome == EnderecoLocal();
}

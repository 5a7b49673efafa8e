/*
 * Inserts rows through prepared INSERT statements on the data module's shared database and
 * transaction, and commits them in batches with commitRetaining. Tabela prepares and caches one
 * statement per table and column list. Insere runs it, and turns a refused value into an ErroLinha
 * that names the column. Rows tied to a file line wait until FimDaLinha counts them toward the
 * batch, or until DesfazLinha deletes them. Confirma commits and records the last committed file
 * line, while Descarta rolls back everything uncommitted. The counters total_, pendentes_ and
 * daLinhaPendentes_ track how many rows are stored, waiting, or tied to the current line.
 */
#include "core/gravadorlinhas.h"

#include <QRegularExpression>

#include "core/dmdbmovra.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"

namespace {
constexpr long kIscNotValid = 335544347L;     // isc_not_valid: validation error for column
constexpr long kIscNotValidFor = 335544880L;  // isc_not_valid_for
}  // namespace

QString ColunaObrigatoriaVazia(const fb::Error& e) {
  // Only these two error codes can mean a null in a required column; any other error gives an
  // empty name at once.
  if (!e.has(kIscNotValid) && !e.has(kIscNotValidFor)) return QString();
  // validation error for column "ECD_REG_0000"."UF", value "*** null ***"
  static const QRegularExpression nulo(
      QStringLiteral(R"re(validation error for column (?:"[^"]*"|[^.\s]+)\.(?:"([^"]+)"|([^,\s]+)), value "\*\*\* null \*\*\*")re"));
  const QRegularExpressionMatch m = nulo.match(e.text());
  if (!m.hasMatch()) return QString();
  // Group 1 holds a quoted column name without its quotes, group 2 a bare one. In the example
  // above the result is "UF"; a message worded differently gives an empty name.
  return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

GravadorLinhas::GravadorLinhas(TdmdbMovra& dm, int linhasPorConfirmacao)
    : dm_(dm), porConfirmacao_(linhasPorConfirmacao > 0 ? linhasPorConfirmacao : 1) {}

GravadorLinhas::~GravadorLinhas() {
  // Rows that nobody confirmed were never reported as stored: they must not be committed later
  // by an unrelated command.
  if (pendentes_ + daLinhaPendentes_ > 0 && dm_.tr.active()) {
    try {
      dm_.tr.rollbackRetaining();
    } catch (...) {
    }
  }
}

int GravadorLinhas::Tabela(const QString& nome, const QStringList& colunas) {
  // A destination is reused only when both the name and the exact column order match. The caller
  // keeps an index rather than a pointer, because push_back may move the vector's elements.
  for (size_t i = 0; i < destinos_.size(); ++i)
    if (destinos_[i].nome == nome && destinos_[i].colunas == colunas) return int(i);
  ValidaNomeSql(nome);
  for (const QString& c : colunas) ValidaNomeSql(c);
  Destino d;
  d.nome = nome;
  d.colunas = colunas;
  const QString t = nome.trimmed();
  QStringList marcas;
  for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
  // For "T" with columns A and B this builds "INSERT INTO T ( CODIGO, A, B ) VALUES ( GEN_ID( …, 1
  // ), ?, ? ) RETURNING CODIGO". The placeholders follow colunas, so a parameter index is a column
  // index. The SQL uses the trimmed name, while the untrimmed one is kept for matching.
  d.sql = QStringLiteral("INSERT INTO %1\n( CODIGO%2%3 )\nVALUES (\nGEN_ID( %4, 1 )%5%6\n)\nRETURNING CODIGO")
              .arg(t, colunas.isEmpty() ? QString() : QStringLiteral(", "), colunas.join(QStringLiteral(", ")),
                   NomeGenerator(t), colunas.isEmpty() ? QString() : QStringLiteral(", "), marcas.join(QStringLiteral(", ")));
  d.stmt = std::make_unique<fb::Statement>(dm_.db, dm_.tr);
  d.stmt->prepare(d.sql);
  d.stmt->setExactNumbers(true);  // a value is stored as the file has it, or its row is refused
  destinos_.push_back(std::move(d));
  return int(destinos_.size()) - 1;
}

int GravadorLinhas::Insere(int tabela, const QVariantList& valores, qint64 linha) {
  Destino& d = destinos_.at(size_t(tabela));
  VerificaSinal();
  try {
    d.stmt->bindAll(valores);
    d.stmt->execute();
  } catch (const fb::Error& e) {
    // The refused row had no effect; the caller decides what becomes of its line. A refusal of one
    // column's value is told by that column, in Portuguese.
    QString motivo;
    bool cita = false;
    int parametro = -1;
    if (auto* v = dynamic_cast<const fb::ValueError*>(&e)) {
      parametro = v->parameter();
      switch (v->problem()) {
        case fb::ValueError::Problem::TooLong:
          motivo = fb::textTooLong(v->length(), v->limit(), QString());
          cita = true;
          break;
        case fb::ValueError::Problem::TooManyDigits:
          motivo = MotivoNumeroLongo();
          cita = true;
          break;
        case fb::ValueError::Problem::OutOfRange:
          motivo = QStringLiteral("o número é ") + v->reason();
          cita = true;
          break;
        case fb::ValueError::Problem::TooManyDecimals:
          motivo = QStringLiteral("o número tem mais casas decimais do que as %1 que cabem no campo").arg(v->limit());
          cita = true;
          break;
        case fb::ValueError::Problem::Other:
          motivo = e.text();
          break;
      }
    } else if (const QString coluna = ColunaObrigatoriaVazia(e); !coluna.isEmpty()) {
      // indexOf gives -1 when the server's column name is not one of this statement's columns; the
      // error then falls through to the generic form below.
      parametro = int(d.colunas.indexOf(coluna));
      motivo = QStringLiteral("o campo é obrigatório, e a linha o deixa vazio.\n") + e.text();
    }
    // An error that cannot be tied to one of the statement's columns is rethrown with the server's
    // text and the whole command.
    if (parametro < 0 || parametro >= d.colunas.size()) throw ErroLinha(e, e.text(), d.nome, ComandoComValores(tabela, valores));
    const QString& coluna = d.colunas[parametro];
    QString msg = QStringLiteral("coluna %1: %2").arg(coluna, motivo);
    // Only the value problems quote the value; the Other and null cases leave it out.
    if (cita) msg += QStringLiteral(": ") + ValorCitado(valores.value(parametro).toString());
    throw ErroLinha(e, msg, d.nome, ComandoComValores(tabela, valores), coluna, motivo, cita,
                    valores.value(parametro).toString());
  }
  ++total_;
  // The key comes from the RETURNING clause and is kept so that DesfazLinha can delete the row.
  const int chave = d.stmt->value(0).toInt();
  if (linha <= 0) {
    // A row of its own is a unit of its own.
    ++pendentes_;
    if (pendentes_ >= porConfirmacao_) Confirma();
    return chave;
  }
  // Rows of a file line stay out of pendentes_ until FimDaLinha, so a commit triggered by the
  // batch size never counts a line that is only half inserted.
  daLinha_.push_back({tabela, chave});
  ++daLinhaPendentes_;
  return chave;
}

void GravadorLinhas::FimDaLinha(qint64 linha) {
  pendentes_ += daLinhaPendentes_;
  daLinhaPendentes_ = 0;
  daLinha_.clear();
  // The highest line seen becomes the one reported as committed. Example: with a batch of 100 and
  // pendentes_ at 98, a line of 3 rows brings it to 101 and commits.
  if (linha > ultimaPendente_) ultimaPendente_ = linha;
  if (pendentes_ >= porConfirmacao_) Confirma();
}

QString GravadorLinhas::DesfazLinha() {
  QString erro;
  try {
    // Rows are deleted newest first, each with a DELETE statement prepared on first use for its
    // table.
    for (auto it = daLinha_.rbegin(); it != daLinha_.rend(); ++it) {
      Destino& d = destinos_.at(size_t(it->destino));
      if (!d.apaga) {
        d.apaga = std::make_unique<fb::Statement>(dm_.db, dm_.tr);
        d.apaga->prepare(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(d.nome.trimmed()));
      }
      d.apaga->bindAll({it->chave});
      d.apaga->execute();
      --total_;
    }
  } catch (const std::exception& e) {
    // What cannot be taken back row by row goes back with everything not yet committed.
    erro = fb::messageOf(e);
    // The failure is returned, not thrown; the caller learns that the whole uncommitted batch is
    // gone, not only this line.
    Descarta();
  }
  daLinha_.clear();
  daLinhaPendentes_ = 0;
  return erro;
}

void GravadorLinhas::Executa(const QString& sql, const QVariantList& valores) {
  // Each call prepares a new statement. Its command is counted with the current line and committed
  // after FimDaLinha, but it is not added to total_.
  fb::Statement st(dm_.db, dm_.tr);
  st.prepare(sql);
  st.bindAll(valores);
  st.execute();
  ++daLinhaPendentes_;
}

void GravadorLinhas::Descarta() {
  total_ -= pendentes_ + daLinhaPendentes_;
  pendentes_ = 0;
  daLinhaPendentes_ = 0;
  daLinha_.clear();
  // The line to report after the next commit goes back to the last line that was actually
  // committed.
  ultimaPendente_ = ultimaGravada_;
  try {
    dm_.tr.rollbackRetaining();
  } catch (...) {
  }
}

void GravadorLinhas::Confirma() {
  if (pendentes_ == 0) return;
  // The hook runs only when there is something to commit, just before the commit itself.
  if (antesDeConfirmar) antesDeConfirmar();
  try {
    dm_.tr.commitRetaining();
  } catch (const std::exception& e) {
    Descarta();
    const QString texto =
        QStringLiteral("a gravação (commit) falhou e as linhas desde a gravação anterior foram perdidas: %1\n%2")
            .arg(fb::messageOf(e),
                 ultimaGravada_ > 0 ? QStringLiteral("última linha do arquivo gravada: %1").arg(ultimaGravada_)
                                    : QStringLiteral("nenhuma linha do arquivo foi gravada"));
    // The server's error is kept when there is one, so a caller can still read its codes.
    if (auto* fe = dynamic_cast<const fb::Error*>(&e)) throw ErroConfirmacao(texto, *fe);
    throw ErroConfirmacao(texto);
  }
  pendentes_ = 0;
  ultimaGravada_ = ultimaPendente_;
}

QStringList GravadorLinhas::TabelasComColuna(const QString& coluna) const {
  QStringList r;
  for (const Destino& d : destinos_)
    if (d.colunas.contains(coluna) && !r.contains(d.nome.trimmed())) r << d.nome.trimmed();
  return r;
}

QStringList GravadorLinhas::ComandoComValores(int tabela, const QVariantList& valores) const {
  const Destino& d = destinos_.at(size_t(tabela));
  // A message shows the start of a very long value (a whole file read as one line), not all of it.
  constexpr qsizetype kMaximo = 1000;
  QVariantList curtos = valores;
  for (QVariant& v : curtos)
    if (v.typeId() == QMetaType::QString && v.toString().size() > kMaximo) {
      const QString t = v.toString();
      v = t.left(kMaximo) + QStringLiteral("… (%1)").arg(fb::characters(t.size()));
    }
  // The split follows the line breaks of the SQL (and of any value that holds one), giving one
  // entry per line for the message.
  return ComandoComLiterais(d.sql, curtos).split(QLatin1Char('\n'));
}

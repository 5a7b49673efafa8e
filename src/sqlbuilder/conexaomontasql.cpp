/*
 * Runs the SQL builder's work against one Firebird database, over a single connection and a single
 * transaction that AbreBancoDeDados opens from the connection variables and FechaBancoDeDados
 * ends. Catalogue listings, preserved-variable queries and free queries all go through
 * AbreConsulta. It lends the first idle query of a fixed pool and leaves it open; the caller gives
 * it back with FechaQueryGenerico, and once every pooled query is open the next request fails.
 * Each of the three statement editors has its own dedicated query. Commands and closed queries are
 * committed with commit retaining, so the transaction and any open queries live on. Failures
 * become fb::Error holding the routine's prefix and the database's refusal, and most are also
 * shown beside the statement's lines in the message window.
 */
#include "sqlbuilder/conexaomontasql.h"

#include "core/causafalha.h"
#include "core/dialogos.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "sqlbuilder/tfrmensmontasql.h"
#include "sqlbuilder/tibtabmontasql.h"
#include "sqlbuilder/tvardbmontasql.h"

namespace {

// Thrown by AbreConsulta when no pooled query is idle.
const QString kSemConsulta = QStringLiteral("NENHUM COMPONENTE DE CONSULTA GENERICO DESOCUPADO(2)");

// The ordering line of a catalogue query: its default, or "ORDER BY" and the checked columns.
QString linhaOrdem(const QString& ordem, const QString& padrao) {
  // A blank or all-space order falls back to the default. For example, "" gives "ORDER BY
  // RDB$VIEW_CONTEXT", while "RDB$GENERATOR_NAME DESC" gives "ORDER BY RDB$GENERATOR_NAME DESC".
  if (ordem.trimmed().isEmpty()) return padrao;
  // The caller's text is spliced into the statement as it stands, so it goes through ValidaOrdem
  // first; whatever that routine throws propagates from here.
  ValidaOrdem(ordem);
  return QStringLiteral("ORDER BY ") + ordem;
}

// A name read from the catalogue as a quoted identifier: exactly that object, whatever it holds.
QString identificador(const QString& nome) {
  QString n = nome;
  // Doubling each inner quote keeps the name a single identifier. For example, a"b becomes "a""b".
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  // A quoted identifier is matched exactly, case included, so a catalogue name is used with the
  // same spelling it was read with.
  return QLatin1Char('"') + n + QLatin1Char('"');
}

// Column lines "alias.column," of a catalogue query, the last one without the comma.
QStringList colunas(const QString& apelido, const QStringList& nomes, bool ultimaSemVirgula) {
  // For example, apelido "B", names {X, Y} and ultimaSemVirgula true give "B.X," and "B.Y". With
  // false, every line keeps its comma so that another list can follow.
  QStringList r;
  for (int i = 0; i < nomes.size(); ++i)
    r << apelido + QLatin1Char('.') + nomes[i] + (ultimaSemVirgula && i + 1 == nomes.size() ? QString() : QStringLiteral(","));
  return r;
}

// The columns of RDB$RELATIONS. They are the joined B side of the view-field and trigger listings
// and close the select list, so they are passed with the last comma dropped.
const QStringList kColunasRelacao = {
    QStringLiteral("RDB$VIEW_BLR"),       QStringLiteral("RDB$VIEW_SOURCE"),     QStringLiteral("RDB$DESCRIPTION"),
    QStringLiteral("RDB$RELATION_ID"),    QStringLiteral("RDB$SYSTEM_FLAG"),     QStringLiteral("RDB$DBKEY_LENGTH"),
    QStringLiteral("RDB$FORMAT"),         QStringLiteral("RDB$FIELD_ID"),        QStringLiteral("RDB$RELATION_NAME"),
    QStringLiteral("RDB$SECURITY_CLASS"), QStringLiteral("RDB$EXTERNAL_FILE"),   QStringLiteral("RDB$RUNTIME"),
    QStringLiteral("RDB$EXTERNAL_DESCRIPTION"), QStringLiteral("RDB$OWNER_NAME"), QStringLiteral("RDB$DEFAULT_CLASS"),
    QStringLiteral("RDB$FLAGS"),          QStringLiteral("RDB$RELATION_TYPE")};

}  // namespace

// Each pooled query is paired with a DataSource and named qr1/ds1, qr2/ds2 and so on. All of them
// share the one db and tr, so they all see the same transaction.
ConexaoMontaSql::ConexaoMontaSql() {
  dono_.setObjectName(QStringLiteral("FrMontaSqlConexao"));
  for (int i = 0; i < kTamanhoPool; ++i) {
    qr[i] = new fb::Query(&db, &tr, &dono_);
    qr[i]->setObjectName(QStringLiteral("qr%1").arg(i + 1));
    ds[i] = new DataSource(qr[i], &dono_);
    ds[i]->setObjectName(QStringLiteral("ds%1").arg(i + 1));
  }
  // One query for each statement editor; SelecionaGenerico picks them by editor number minus one,
  // so editors are 1 to 3.
  for (int i = 0; i < 3; ++i) {
    QrGenerico[i] = new fb::Query(&db, &tr, &dono_);
    DsQrGenerico[i] = new DataSource(QrGenerico[i], &dono_);
  }
}

ConexaoMontaSql::~ConexaoMontaSql() {
  // A destructor must not let an exception out, so any failure while closing is swallowed.
  try {
    FechaBancoDeDados();
  } catch (...) {
  }
}

void ConexaoMontaSql::AbreBancoDeDados(TVarDbMontaSql& v) {
  try {
    // The check sits inside the try, so its failure is reported with the same wrapper and cleanup
    // as a failed connection.
    if (!v.EstaPreenchida())
      throw fb::Error(QStringLiteral("as variáveis de conexão (VarDbMontaSql) não foram preenchidas"));
    // IbTabMontaSql gets the connection's db and tr and the server, user, password, directory and
    // file before ConectaBancoDeDados; the transaction can only start once the connection is
    // attached.
    IbTabMontaSql.SetaDb(&db);
    IbTabMontaSql.SetaTr(&tr);
    IbTabMontaSql.SetaServidor(v.Servidor);
    IbTabMontaSql.SetaUsuario(v.Usuario);
    IbTabMontaSql.SetaSenha(v.Senha);
    IbTabMontaSql.SetaDiretorio(v.Diretorio);
    IbTabMontaSql.SetaArquivo(v.Arquivo);
    IbTabMontaSql.ConectaBancoDeDados();
    tr.start();
  } catch (const std::exception& e) {
    // The cleanup's own errors are swallowed so that the message thrown carries the original
    // reason and the database path.
    try {
      if (tr.active()) tr.rollback();
      db.detach();
    } catch (...) {
    }
    throw fb::Error(QStringLiteral("ERRO ROTINA TFrMontaSql::AbreBancoDeDados\n\nbanco de dados [") +
                    v.CaminhoBancoDeDados() + QStringLiteral("] não pode ser aberto\n\n") + fb::messageOf(e));
  }
}

void ConexaoMontaSql::FechaBancoDeDados() {
  // Without a connection there is nothing to close, so repeated calls and a call from the
  // destructor after a failed open do nothing.
  if (!db.connected()) return;
  // Every pooled and editor query is closed before the transaction ends.
  for (fb::Query* q : qr) q->close();
  for (fb::Query* q : QrGenerico) q->close();
  // A retaining commit leaves the transaction active; the plain commit that follows is what ends
  // it before detaching.
  ConfirmaTransacao();
  if (tr.active()) tr.commit();
  db.detach();
}

// Every error message here puts this text after its routine's prefix; it is built by TextoDaRecusa
// from the failure and the database's name.
QString ConexaoMontaSql::recusa(const std::exception& e) const { return TextoDaRecusa(e, db.name()); }

void ConexaoMontaSql::ConfirmaTransacao() {
  // Commit retaining makes the work permanent while keeping the transaction and its open queries
  // alive, so lent pooled queries and editor queries stay usable.
  if (tr.active()) tr.commitRetaining();
}

// A command with parameters is executed and committed. On failure it only throws, with the command
// as ComandoComLiterais renders it together with valores.
void ConexaoMontaSql::EnviaComandoDb(const QString& cmd, const QVariantList& valores) {
  try {
    ::ExecutaComando(tr, cmd, valores);
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("erro rotina TFrMontaSql::EnviaComandoDb: ") + recusa(e) +
                    QStringLiteral("\ncomando: ") + ComandoComLiterais(cmd, valores));
  }
}

// The lines are joined with newlines into a single statement. Unlike the parameter form, a failure
// is also shown beside the lines in the message window.
void ConexaoMontaSql::EnviaComandoDb(const QStringList& lista) {
  try {
    ::ExecutaComando(tr, lista.join(QLatin1Char('\n')));
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TFrMontaSql::EnviaComandoDb: ") + recusa(e);
    MostraErroMontaSql(mens, lista);
    throw fb::Error(mens);
  }
}

// ExecutaProcGenerator's result; the group writers below use it as the CODIGO of each new row of
// the named table.
int ConexaoMontaSql::PegaGenProcedure(const QString& tabela) { return ExecutaProcGenerator(tr, tabela); }

QStringList ConexaoMontaSql::NomesTabelas(bool incluiSistema) { return db.tableNames(tr, incluiSistema); }

DataSource* ConexaoMontaSql::PegaQueryGenericoVazio() {
  // The first query that is not active wins. nullptr means all kTamanhoPool queries are lent out
  // and not yet handed back.
  for (int i = 0; i < kTamanhoPool; ++i)
    if (!qr[i]->active()) return ds[i];
  return nullptr;
}

void ConexaoMontaSql::FechaQueryGenerico(fb::Query* q) {
  if (!q) return;
  q->close();
  // The filter settings are reset so that the next borrower of this pooled query does not inherit
  // a filter.
  q->filtered = false;
  q->onFilterRecord = nullptr;
  ConfirmaTransacao();
}

// A null source is ignored, as is a null query in the overload it calls.
void ConexaoMontaSql::FechaQueryGenerico(DataSource* s) {
  if (s) FechaQueryGenerico(s->dataSet());
}

DataSource* ConexaoMontaSql::AbreConsulta(const QString& prefixo, const QStringList& linhas, const QVariantList& valores) {
  DataSource* s = PegaQueryGenericoVazio();
  // This is the only way a caller learns that the pool is exhausted; nothing is opened in that
  // case.
  if (!s) throw fb::Error(kSemConsulta);
  fb::Query* q = s->dataSet();
  try {
    q->close();
    // The list of lines becomes the statement text, and valores fill its "?" placeholders in
    // order.
    q->sql() = linhas;
    q->params() = valores;
    q->open();
  } catch (const std::exception& e) {
    const QString mens = prefixo + recusa(e);
    // Closing the failed query leaves it inactive, so it goes back to the pool instead of being
    // lost.
    q->close();
    // The lines are rendered with their values through ComandoComLiterais and split again, so the
    // window shows the statement as it was run.
    MostraErroMontaSql(mens, ComandoComLiterais(linhas.join(QLatin1Char('\n')), valores).split(QLatin1Char('\n')));
    throw fb::Error(mens);
  }
  // The query is returned open; the caller must close it with FechaQueryGenerico, or it stays out
  // of the pool.
  return s;
}

DataSource* ConexaoMontaSql::ExecutaConsulta(const QStringList& linhas) {
  return AbreConsulta(QStringLiteral("erro rotina FrMontaSql::ExecutaConsulta( TStrings *CmdSql ): "), linhas);
}

QStringList ConexaoMontaSql::CamposTabela(const QString& tabela) {
  // The existence check gives a readable message for an unknown table before the statement is
  // prepared.
  if (!ExisteTabela(tr, tabela)) throw fb::Error(QStringLiteral("a tabela ") + tabela + QStringLiteral(" não existe no banco de dados"));
  fb::Statement s(db, tr);
  // Preparing is enough to learn the result's columns. The statement is never opened, so no row is
  // read.
  s.prepare(QStringLiteral("SELECT * FROM ") + identificador(tabela));
  QStringList r;
  for (const fb::Column& c : s.columns()) r << c.name;
  return r;
}

bool ConexaoMontaSql::ExecutaComando(const QStringList& texto) {
  // An empty text is refused with a message before any confirmation is asked.
  if (texto.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("texto de comando vazio"));
    return false;
  }
  const QString sql = texto.join(QLatin1Char('\n'));
  // The user sees the whole statement and can decline it; declining returns false, as a failure
  // does.
  if (!PerguntaSimNao(QStringLiteral("executa comando \n") + sql)) return false;
  try {
    ::ExecutaComando(tr, sql);
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    // Shown once, in the message window beside the statement's lines; nothing goes on to the
    // exception box.
    MostraErroMontaSql(QStringLiteral("erro em TFrMontaSql::ExecutaComando( TStrings *ccmmcc): ") + recusa(e), texto);
    return false;
  }
  dialogos().mostraMensagem(QStringLiteral("comando executado com sucesso"));
  return true;
}

fb::Query* ConexaoMontaSql::SelecionaGenerico(int editor, const QStringList& texto) {
  if (texto.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("texto de comando vazio"));
    return nullptr;
  }
  static const char* botoes[] = {"BitBtn24Click", "BitBtn34Click", "BitBtn40Click"};
  // Editor numbers run from 1, and editor n uses QrGenerico[n - 1] and the button label botoes[n -
  // 1].
  fb::Query* q = QrGenerico.at(editor - 1);
  try {
    q->close();
    q->sql() = texto;
    // Text typed in an editor is run without parameters, so values left from an earlier run are
    // cleared.
    q->params().clear();
    q->open();
  } catch (const std::exception& e) {
    // The failure is reported both in the message window beside the text and in a message box, and
    // nullptr tells the caller that nothing is open.
    q->close();
    const QString mens = QStringLiteral("erro rotina TFrMontaSql::%1(TObject *Sender): ").arg(QLatin1String(botoes[editor - 1])) +
                         recusa(e);
    MostraErroMontaSql(mens, texto);
    dialogos().mostraMensagem(mens);
    return nullptr;
  }
  // The editor's query stays open for its grid; the next call on the same editor closes it first.
  return q;
}

int ConexaoMontaSql::ExecutaBloco(const QStringList& linhas) {
  // Each statement of the block goes through EnviaComandoDb and is committed on its own, so
  // statements that ran before a failure stay done.
  const ResultadoLote r = ExecutaLinhasLote(linhas, [this](const QString& l) { EnviaComandoDb(l); });
  if (r.falhou > 0) {
    // What stands and what did not run comes first, where the window shows it whole.
    MostraErroMontaSql(QStringLiteral("ERRO ROTINA TFrMontaSql::Button14Click\nExecuta bloco de comantos\n") + SituacaoLote(r) +
                           QStringLiteral("\nlinha %1: ").arg(r.falhou) + r.erro,
                       linhas);
    // -1 marks a failed block; on success the count of statements run is returned.
    return -1;
  }
  dialogos().mostraMensagem(QStringLiteral("operação concluida com sucesso"));
  return int(r.executadas.size());
}

// ---- the catalogue

DataSource* ConexaoMontaSql::AbreDetalhesView(const QString& view, const QString& ordem) {
  // The view's name is bound to the placeholder, not spliced into the text.
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::AbreDetalhesView:\n "),
                      {QStringLiteral("SELECT * FROM RDB$VIEW_RELATIONS where RDB$VIEW_NAME = ?"),
                       linhaOrdem(ordem, QStringLiteral("ORDER BY RDB$VIEW_CONTEXT"))},
                      {view});
}

// Lists a view's fields, which are the RDB$RELATION_FIELDS rows under the view's name, each joined
// to its relation row in RDB$RELATIONS.
DataSource* ConexaoMontaSql::AbreDetalhesView2(const QString& view, const QString& ordem) {
  QStringList l{QStringLiteral("SELECT ")};
  // The A columns keep their trailing commas because the B list follows, and that list ends
  // without one.
  l << colunas(QStringLiteral("A"),
               {QStringLiteral("RDB$FIELD_NAME"), QStringLiteral("RDB$RELATION_NAME"), QStringLiteral("RDB$FIELD_SOURCE"),
                QStringLiteral("RDB$QUERY_NAME"), QStringLiteral("RDB$BASE_FIELD"), QStringLiteral("RDB$EDIT_STRING"),
                QStringLiteral("RDB$FIELD_POSITION"), QStringLiteral("RDB$QUERY_HEADER"), QStringLiteral("RDB$UPDATE_FLAG"),
                QStringLiteral("RDB$FIELD_ID"), QStringLiteral("RDB$VIEW_CONTEXT"), QStringLiteral("RDB$DESCRIPTION"),
                QStringLiteral("RDB$DEFAULT_VALUE"), QStringLiteral("RDB$SYSTEM_FLAG"), QStringLiteral("RDB$SECURITY_CLASS"),
                QStringLiteral("RDB$COMPLEX_NAME"), QStringLiteral("RDB$NULL_FLAG"), QStringLiteral("RDB$DEFAULT_SOURCE"),
                QStringLiteral("RDB$COLLATION_ID")},
               false)
    << colunas(QStringLiteral("B"), kColunasRelacao, true)
    << QStringLiteral("FROM RDB$RELATION_FIELDS A") << QStringLiteral("LEFT OUTER JOIN RDB$RELATIONS B")
    << QStringLiteral("    ON ( B.RDB$RELATION_NAME = A.RDB$RELATION_NAME )") << QStringLiteral("WHERE ( ")
    << QStringLiteral("    ( A.RDB$RELATION_NAME = ? )") << QStringLiteral(" ) ")
    << linhaOrdem(ordem, QStringLiteral("ORDER BY A.RDB$RELATION_NAME"));
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::AbreDetalhesView2:\n "), l, {view});
}

namespace {
// The parameters of one procedure joined to its RDB$PROCEDURES row. tipo is the catalogue's
// RDB$PARAMETER_TYPE, 0 for input and 1 for output, and is written as a number, while the
// procedure's name stays a placeholder.
QStringList parametrosProc(int tipo, const QString& ordem) {
  QStringList l{QStringLiteral("SELECT ")};
  l << colunas(QStringLiteral("A"),
               {QStringLiteral("RDB$PROCEDURE_NAME"), QStringLiteral("RDB$PARAMETER_NAME"), QStringLiteral("RDB$PARAMETER_NUMBER"),
                QStringLiteral("RDB$PARAMETER_TYPE"), QStringLiteral("RDB$FIELD_SOURCE"), QStringLiteral("RDB$DESCRIPTION"),
                QStringLiteral("RDB$SYSTEM_FLAG"), QStringLiteral("RDB$DEFAULT_VALUE"), QStringLiteral("RDB$DEFAULT_SOURCE"),
                QStringLiteral("RDB$COLLATION_ID"), QStringLiteral("RDB$NULL_FLAG"), QStringLiteral("RDB$PARAMETER_MECHANISM"),
                QStringLiteral("RDB$FIELD_NAME"), QStringLiteral("RDB$RELATION_NAME")},
               false)
    << colunas(QStringLiteral("B"),
               {QStringLiteral("RDB$PROCEDURE_NAME"), QStringLiteral("RDB$PROCEDURE_ID"), QStringLiteral("RDB$PROCEDURE_INPUTS"),
                QStringLiteral("RDB$PROCEDURE_OUTPUTS"), QStringLiteral("RDB$DESCRIPTION"), QStringLiteral("RDB$PROCEDURE_SOURCE"),
                QStringLiteral("RDB$PROCEDURE_BLR"), QStringLiteral("RDB$SECURITY_CLASS"), QStringLiteral("RDB$OWNER_NAME"),
                QStringLiteral("RDB$RUNTIME"), QStringLiteral("RDB$SYSTEM_FLAG"), QStringLiteral("RDB$PROCEDURE_TYPE"),
                QStringLiteral("RDB$VALID_BLR"), QStringLiteral("RDB$DEBUG_INFO")},
               true)
    << QStringLiteral("FROM RDB$PROCEDURE_PARAMETERS A") << QStringLiteral("LEFT OUTER JOIN RDB$PROCEDURES B")
    << QStringLiteral("    ON ( B.RDB$PROCEDURE_NAME = A.RDB$PROCEDURE_NAME )") << QStringLiteral("WHERE ( ")
    << QStringLiteral("    ( A.RDB$PARAMETER_TYPE = %1 )").arg(tipo) << QStringLiteral("AND A.RDB$PROCEDURE_NAME = ?")
    << QStringLiteral(" ) ")
    << linhaOrdem(ordem, QStringLiteral("ORDER BY A.RDB$PROCEDURE_NAME, A.RDB$PARAMETER_NAME, A.RDB$PARAMETER_NUMBER"));
  return l;
}

// The first column named campo of every row of a pooled query, trimmed, then the query back.
void nomesDaConsulta(ConexaoMontaSql& c, DataSource* s, const QString& campo, QStringList& lista) {
  fb::Query* q = s->dataSet();
  // All rows are fetched first so that rowCount and value can read every row.
  q->fetchAll();
  const int col = q->fieldIndex(campo);
  // Catalogue names are fixed-length text padded with blanks, hence the trim.
  for (int i = 0; i < q->rowCount(); ++i) lista << q->value(i, col).toString().trimmed();
  // The query goes back to the pool once the names are copied.
  c.FechaQueryGenerico(s);
}
}  // namespace

DataSource* ConexaoMontaSql::AbreParametrosEntProc(const QString& proc, const QString& ordem) {
  // Input parameters, RDB$PARAMETER_TYPE 0.
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::TFrMontaSql::AbreParametrosEntProc:\n "),
                      parametrosProc(0, ordem), {proc});
}

DataSource* ConexaoMontaSql::AbreParametrosSaidaProc(const QString& proc, const QString& ordem) {
  // Output parameters, RDB$PARAMETER_TYPE 1.
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::TFrMontaSql::AbreParametrosSaidaProc:\n "),
                      parametrosProc(1, ordem), {proc});
}

DataSource* ConexaoMontaSql::AbreProcedure(const QString& proc) {
  return AbreConsulta(QStringLiteral("ERRO ROTINA TFrMontaSql::ListBox16DblClick, NA ABERTURA DE PARAMETROS IN:\n "),
                      {QStringLiteral("SELECT * FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?")}, {proc});
}

DataSource* ConexaoMontaSql::ObtemGenerators(const QString& ordem) {
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::TFrMontaSql::ObtemGenerators:\n "),
                      {QStringLiteral("SELECT *"), QStringLiteral("FROM RDB$GENERATORS"), QStringLiteral("WHERE RDB$SYSTEM_FLAG = 0"),
                       linhaOrdem(ordem, QStringLiteral("ORDER BY RDB$GENERATOR_NAME"))});
}

DataSource* ConexaoMontaSql::ListaTriggers(bool doUsuario, const QString& ordem) {
  QStringList l{QStringLiteral("SELECT ")};
  l << colunas(QStringLiteral("A"),
               {QStringLiteral("RDB$TRIGGER_NAME"), QStringLiteral("RDB$RELATION_NAME"), QStringLiteral("RDB$TRIGGER_SEQUENCE"),
                QStringLiteral("RDB$TRIGGER_TYPE"), QStringLiteral("RDB$TRIGGER_SOURCE"), QStringLiteral("RDB$TRIGGER_BLR"),
                QStringLiteral("RDB$DESCRIPTION"), QStringLiteral("RDB$TRIGGER_INACTIVE"), QStringLiteral("RDB$SYSTEM_FLAG"),
                QStringLiteral("RDB$FLAGS"), QStringLiteral("RDB$VALID_BLR"), QStringLiteral("RDB$DEBUG_INFO")},
               false)
    << colunas(QStringLiteral("B"), kColunasRelacao, true) << QStringLiteral("FROM RDB$TRIGGERS A")
    << QStringLiteral("LEFT OUTER JOIN RDB$RELATIONS B") << QStringLiteral("    ON ( B.RDB$RELATION_NAME = A.RDB$RELATION_NAME )");
  // With doUsuario only triggers with RDB$SYSTEM_FLAG 0 are listed; without it system triggers are
  // included.
  if (doUsuario) l << QStringLiteral("WHERE ( ") << QStringLiteral("    ( A.RDB$SYSTEM_FLAG = 0 )") << QStringLiteral(" ) ");
  l << linhaOrdem(ordem, QStringLiteral("ORDER BY A.RDB$TRIGGER_NAME"));
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::ListaTriggers: "), l);
}

void ConexaoMontaSql::ListaProcedures(bool selecionaveis, QStringList& lista) {
  // The list is cleared first, so a failed query leaves it empty.
  lista.clear();
  DataSource* s = AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::ListaProcedures: "),
                               {QStringLiteral("select * from RDB$PROCEDURES")});
  fb::Query* q = s->dataSet();
  q->fetchAll();
  const int nome = q->fieldIndex(QStringLiteral("RDB$PROCEDURE_NAME"));
  const int fonte = q->fieldIndex(QStringLiteral("RDB$PROCEDURE_SOURCE"));
  for (int i = 0; i < q->rowCount(); ++i)
    if (!selecionaveis || q->value(i, fonte).toString().contains(QStringLiteral("FOR SELECT")))
      lista << q->value(i, nome).toString().trimmed();
  FechaQueryGenerico(s);
}

void ConexaoMontaSql::ListaViews(QStringList& lista) {
  lista.clear();
  DataSource* s = AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::ListaViews: "),
                               {QStringLiteral("SELECT DISTINCT RDB$VIEW_NAME FROM RDB$VIEW_RELATIONS")});
  nomesDaConsulta(*this, s, QStringLiteral("RDB$VIEW_NAME"), lista);
}

void ConexaoMontaSql::ListaCamposView(const QString& view, QStringList& lista) {
  // The empty order selects each listing's default order.
  nomesDaConsulta(*this, AbreDetalhesView2(view, QString()), QStringLiteral("RDB$FIELD_NAME"), lista);
}

void ConexaoMontaSql::ListaParamEntProc(const QString& proc, QStringList& lista) {
  nomesDaConsulta(*this, AbreParametrosEntProc(proc, QString()), QStringLiteral("RDB$PARAMETER_NAME"), lista);
}

void ConexaoMontaSql::ListaParamSaidaProc(const QString& proc, QStringList& lista) {
  nomesDaConsulta(*this, AbreParametrosSaidaProc(proc, QString()), QStringLiteral("RDB$PARAMETER_NAME"), lista);
}

// ---- generators and the table drop

void ConexaoMontaSql::ListaGenerators(bool doUsuario, QStringList& lista) {
  // Unlike ObtemGenerators, the system generators are included unless doUsuario is set.
  QStringList l{QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM RDB$GENERATORS")};
  if (doUsuario) l << QStringLiteral("WHERE RDB$SYSTEM_FLAG = 0");
  l << QStringLiteral("ORDER BY RDB$GENERATOR_NAME");
  DataSource* s = AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::ListaGenerators: "), l);
  QStringList nomes;
  nomesDaConsulta(*this, s, QStringLiteral("RDB$GENERATOR_NAME"), nomes);
  if (!nomes.isEmpty()) lista = nomes;  // an empty result keeps the earlier lines
}

// Drops the first four characters. For example, "ABCDTABELA" gives "TABELA", and a name of four
// characters or fewer gives an empty string.
QString ConexaoMontaSql::NomeTabelaDoGenerator(const QString& generator) { return generator.mid(4, 999); }

qint64 ConexaoMontaSql::ValorGenerator(const QString& generator) {
  const QString nome = generator.trimmed();
  // A missing generator reads as -1, and so does a statement that returns no row.
  if (!ExisteGenerator(tr, nome)) return -1;
  fb::Statement s(db, tr);
  // GEN_ID with an increment of 0 reads the current value without advancing it; RDB$DATABASE has
  // one row, so exactly one value comes back.
  s.prepare(QStringLiteral("SELECT GEN_ID( ") + identificador(nome) + QStringLiteral(", 0 ) FROM RDB$DATABASE"));
  s.open();
  return s.fetch() ? s.value(0).toLongLong() : -1;
}

qint64 ConexaoMontaSql::MaxRegCodigoTab(const QString& tabela) {
  try {
    // A missing CODIGO column is reported in a message box and returns -1 rather than throwing.
    if (!ExisteCampo(tr, tabela, QStringLiteral("CODIGO"))) {
      dialogos().mostraMensagem(QStringLiteral("não existe o campo CODIGO na tabela ") + tabela);
      return -1;
    }
    fb::Statement s(db, tr);
    s.prepare(QStringLiteral("SELECT MAX(CODIGO) FROM ") + identificador(tabela));
    s.open();
    return s.fetch() ? s.value(0).toLongLong() : 0;  // an empty table's NULL reads as 0
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("erro rotina TFrMontaSql::MaxRegCodigoTab: ") + recusa(e);
    // The window shows the statement as lines, with the table's name as it was given.
    MostraErroMontaSql(mens, {QStringLiteral("SELECT"), QStringLiteral("MAX(CODIGO)"), QStringLiteral("FROM ") + tabela});
    throw fb::Error(mens);
  }
}

// Status is reported as returned text instead of an exception, including the database's refusal
// when a step fails.
QString ConexaoMontaSql::CriaChaveDoGenerator(const QString& generator) {
  const QString gen = generator.trimmed();
  const QString p = NomeProcedure(gen);
  try {
    // An existing procedure leaves everything unchanged, and the generator is not checked.
    if (ExisteProcedure(tr, p)) return QStringLiteral("Procedure generator ") + p + QStringLiteral(" já existe");
    // The generator is created only when missing, so an existing one keeps its value.
    if (!ExisteGenerator(tr, gen)) CriaGeneratorTabela(tr, gen);
    CriaProcedureGenerator(tr, gen);
    return QStringLiteral("ok. Procedure generator criado");
  } catch (const std::exception& e) {
    return QStringLiteral("Erro na criação da procedure generator ") + p + QStringLiteral(": ") + recusa(e);
  }
}

void ConexaoMontaSql::AtualizaGenerator(const QString& generator, const QString& valor) {
  if (valor.trimmed().isEmpty()) return;
  bool ok = false;
  // The trimmed text must be a whole 64-bit integer. For example, " 42 " gives 42, while "12a" or
  // "4.5" throws.
  const qint64 n = valor.trimmed().toLongLong(&ok);
  if (!ok) throw fb::Error(QStringLiteral("o novo valor do generator deve ser um número inteiro: \"%1\"").arg(valor));
  const QString gen = generator.trimmed();
  if (!ExisteGenerator(tr, gen)) throw fb::Error(QStringLiteral("o generator ") + gen + QStringLiteral(" não existe"));
  // The value is written back with QString::number, so only the parsed integer reaches the
  // command. EnviaComandoDb commits the change.
  EnviaComandoDb(QStringLiteral("SET GENERATOR ") + identificador(gen) + QStringLiteral(" TO ") + QString::number(n));
}

void ConexaoMontaSql::ApagaTabelaPadrao(const QString& tabela, QStringList& log) {
  // Drops, in this order, the table's generator procedure, its generator and then the table,
  // logging either each DROP or the absence of each object.
  const QString g = NomeGenerator(tabela), p = NomeProcedureGenerator(tabela);
  auto passo = [&](bool existe, const QString& tipo, const QString& tipoFalta, const QString& nome) {
    if (existe) {
      const QString cmd = QStringLiteral("DROP ") + tipo + QLatin1Char(' ') + identificador(nome);
      log << cmd;
      // Each drop is committed on its own, and a failure throws out of the whole routine. Drops
      // already done stay done, and later steps are not logged.
      EnviaComandoDb(cmd);
    } else {
      log << QStringLiteral("não existe ") + tipoFalta + QLatin1Char(' ') + nome;
    }
  };
  passo(ExisteProcedure(tr, p), QStringLiteral("PROCEDURE"), QStringLiteral("procedure"), p);
  // A blank log line separates the steps.
  log << QString();
  passo(ExisteGenerator(tr, g), QStringLiteral("GENERATOR"), QStringLiteral("GENERATOR"), g);
  log << QString();
  passo(ExisteTabela(tr, tabela), QStringLiteral("TABLE"), QStringLiteral("TABLE"), tabela);
}

// ---- preserved variable groups

void ConexaoMontaSql::insereItensGrupo(int codigo, const QString& nome, const QStringList& nomesVars,
                                       const QStringList& valores) {
  // One row per value. A value with no matching name gets an empty name from QStringList::value,
  // and each row gets its own CODIGO from PegaGenProcedure.
  for (int i = 0; i < valores.size(); ++i)
    ::ExecutaComando(tr,
                     QStringLiteral("INSERT INTO SQL_04PRESVARS_ITENS (CODIGO, COD_GR, DESCRICAO, NOME_VAR, CONTEUDO_VAR) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {PegaGenProcedure(QStringLiteral("SQL_04PRESVARS_ITENS")), codigo, ValorTexto(nome),
                      ValorTexto(nomesVars.value(i)), ValorTexto(valores[i])});
}

void ConexaoMontaSql::emUmaTransacao(const QString& prefixo, const std::function<void()>& f) {
  try {
    // The work runs inside the one shared transaction, and a single retaining commit makes all of
    // it permanent at once.
    f();
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    try {
      // A retaining rollback undoes everything since the last commit but keeps the transaction for
      // the queries that are still open. Its own failure is swallowed so the original reason is
      // what gets thrown.
      tr.rollbackRetaining();
    } catch (...) {
    }
    throw fb::Error(prefixo + recusa(e));
  }
}

int ConexaoMontaSql::GravaGrupo(const QString& nome, const QStringList& nomesVars, const QStringList& valores) {
  int codigo = 0;
  emUmaTransacao(QStringLiteral("erro rotina TFrMontaSql::GravaGrupo: o grupo não foi gravado: "), [&] {
    // The header and its items share this code; the items refer to it in COD_GR.
    codigo = PegaGenProcedure(QStringLiteral("SQL_03PRESVARS_GR"));
    ::ExecutaComando(tr, QStringLiteral("INSERT INTO SQL_03PRESVARS_GR (CODIGO, DESCRICAO) VALUES (?, ?)"),
                     {codigo, ValorTexto(nome)});
    insereItensGrupo(codigo, nome, nomesVars, valores);
  });
  // Reached only when the save succeeded; a failure throws out of emUmaTransacao first.
  return codigo;
}

void ConexaoMontaSql::RegravaGrupo(int codigo, const QString& nome, const QStringList& nomesVars, const QStringList& valores) {
  emUmaTransacao(QStringLiteral("erro rotina TFrMontaSql::RegravaVariaveisGrupo: as variáveis do grupo não foram alteradas: "),
                 [&] {
                   ::ExecutaComando(tr, QStringLiteral("DELETE FROM SQL_04PRESVARS_ITENS WHERE COD_GR = ?"), {codigo});
                   insereItensGrupo(codigo, nome, nomesVars, valores);
                 });
}

DataSource* ConexaoMontaSql::CsVariavPreserv_Gr(const QString& ordem) {
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::CsVariavPreserv_Gr:"),
                      {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM SQL_03PRESVARS_GR"),
                       linhaOrdem(ordem, QStringLiteral("ORDER BY CODIGO"))});
}

DataSource* ConexaoMontaSql::CsVariavPreserv_Itens(int codigo, const QString& ordem) {
  // One group's items, each joined to its header row and bound to the group code through the
  // placeholder.
  return AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::CsVariavPreserv_Itens:"),
                      {QStringLiteral("SELECT "), QStringLiteral("A.CODIGO,"), QStringLiteral("A.COD_GR,"),
                       QStringLiteral("A.DESCRICAO,"), QStringLiteral("A.NOME_VAR,"), QStringLiteral("A.CONTEUDO_VAR,"),
                       QStringLiteral("B.CODIGO COD_EM_GRUPO,"), QStringLiteral("A.DESCRICAO DESCR_NO_GRUPO"),
                       QStringLiteral("FROM SQL_04PRESVARS_ITENS A"), QStringLiteral("LEFT OUTER JOIN SQL_03PRESVARS_GR B"),
                       QStringLiteral("    ON ( B.CODIGO = A.COD_GR )"), QStringLiteral("WHERE A.COD_GR = ?"),
                       linhaOrdem(ordem, QStringLiteral("ORDER BY A.COD_GR, A.CODIGO"))},
                      {codigo});
}

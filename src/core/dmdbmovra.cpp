/*
 * Implements the data module. PreencheVarMovra fills the connection settings from the
 * configuration file and the environment, and AbreBancoDeDados then connects to the database, or
 * creates it, and runs the adaptation and opening steps. Every command runs on the one
 * transaction, `tr`, and is committed retaining unless an OperacaoBanco is open; the two share the
 * counter `operacoes_`. Queries come from a pool of 30 lent to callers as DataSource handles. A
 * failed query shows the message window with its SQL, values inlined, before the error is thrown
 * again.
 */
#include "core/dmdbmovra.h"

#include "fb/motor.h"

#include <algorithm>
#include <vector>

#include <QRegularExpression>

#include "core/arquivoini.h"
#include "core/causafalha.h"
#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/literais.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"
#include "core/tibtabmovra.h"
#include "fb/text1252.h"

TVarMovra VarMovra;
TdmdbMovra* dmdbMovra = nullptr;

// Pronta is reset here as well, so the settings count as ready only after EstaPreenchida is called
// again.
void TVarMovra::LimpaDados() {
  Pronta = false;
  Diretorio.clear();
  Arquivo.clear();
  Servidor.clear();
  Usuario.clear();
  Senha.clear();
}

bool TVarMovra::EstaPreenchida() {
  // Pronta is recomputed on every call, so any one empty text, such as the password alone, makes
  // it false.
  Pronta = !Diretorio.isEmpty() && !Arquivo.isEmpty() && !Servidor.isEmpty() && !Usuario.isEmpty() &&
           !Senha.isEmpty();
  return Pronta;
}

namespace {

QString configuracao(const char* chave, const QString& padrao) {
  // The configuration file is created on the first read; padrao is what LeTexto receives for the
  // key of section CONEXAO.
  if (!ArquivoConfiguracao) CriaArquivoConfiguracao();
  return ArquivoConfiguracao->LeTexto(QStringLiteral("CONEXAO"), QString::fromLatin1(chave), padrao);
}

// Why the connection settings are not ready: the empty setting of section CONEXAO, named.
QString conexaoIncompleta() {
  // The fallback "de configuração" still makes the sentences below read "arquivo de configuração".
  const QString arquivo = ArquivoConfiguracao ? ArquivoConfiguracao->caminho() : QStringLiteral("de configuração");
  // A setting is empty because the file that holds it is missing or cannot be read: that is said.
  if (ArquivoConfiguracao)
    if (const QString naoLido = MensagemConfiguracaoNaoLida(arquivo); !naoLido.isEmpty()) return naoLido;
  // Password, then user, then server: only the first empty one is named.
  if (VarMovra.Senha.isEmpty())
    return QStringLiteral("a senha da seção CONEXAO do arquivo %1 está vazia: informe-a na linha SENHA= desse "
                          "arquivo ou na variável de ambiente ISC_PASSWORD").arg(arquivo);
  if (VarMovra.Usuario.isEmpty())
    return QStringLiteral("o usuário da seção CONEXAO do arquivo %1 está vazio: informe-o na linha USUARIO= desse "
                          "arquivo ou na variável de ambiente ISC_USER").arg(arquivo);
  if (VarMovra.Servidor.isEmpty())
    return QStringLiteral("o servidor da seção CONEXAO do arquivo %1 está vazio: informe-o na linha SERVIDOR= desse "
                          "arquivo (LOCALHOST para o banco neste computador)").arg(arquivo);
  // Reached only when Diretorio or Arquivo is empty, for example when PreencheVarMovra was not
  // called before the opening.
  return QStringLiteral("ERRO ROTINA TdmdbMovra::AbreBancoDeDados\n\na classe VarMovra não está pronta");
}

// Renders a value for display: null or invalid becomes NULL; text is quoted with its quotes
// doubled (O'Brien becomes 'O''Brien'); byte arrays are decoded as Windows-1252; dates are written
// month first.
QString literal(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QStringLiteral("NULL");
  switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      QString t = v.typeId() == QMetaType::QByteArray ? fb::fromWin1252(v.toByteArray()) : v.toString();
      t.replace(QLatin1Char('\''), QStringLiteral("''"));
      return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    case QMetaType::QDate:
      return QLatin1Char('\'') + v.toDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
    case QMetaType::QTime:
      return QLatin1Char('\'') + v.toTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
      return QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")) + QLatin1Char('\'');
    case QMetaType::Double:
    case QMetaType::Float:
      // Seventeen significant digits, so that the displayed number reads back as the same double.
      return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
      return v.toString();
  }
}

}  // namespace

// Walks the text one character at a time and remembers the quote that is open, so a '?' inside
// quotes is kept. For example, "A = ? AND B = '?'" with {5} gives "A = 5 AND B = '?'". Markers
// beyond the values stay '?'.
QString ComandoComLiterais(const QString& sql, const QVariantList& valores) {
  QString r;
  r.reserve(sql.size() + 16 * valores.size());
  int n = 0;
  QChar aspas;
  for (QChar c : sql) {
    if (!aspas.isNull()) {
      // A doubled quote inside a string closes and reopens it, which leaves the state right after
      // the pair.
      if (c == aspas) aspas = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      aspas = c;
    } else if (c == QLatin1Char('?')) {
      r += n < valores.size() ? literal(valores[n]) : QStringLiteral("?");
      ++n;
      continue;
    }
    r += c;
  }
  return r;
}

void ValidaOrdem(const QString& ordem) {
  // "NOME, CODIGO desc" matches, while "NOME; DROP" does not; the order text is pasted into ORDER
  // BY, so only names and directions may pass.
  static const QRegularExpression re(
      QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9_$]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z][A-Za-z0-9_$]*(\\s+(ASC|DESC))?)*\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  if (!re.match(ordem).hasMatch())
    throw fb::Error(QStringLiteral("ordem inválida: \"%1\" (informe nomes de colunas, cada um com DESC opcional)").arg(ordem));
}

QString TdmdbMovra::MensagemDeFalha(const QString& prefixo, const std::exception& e) const {
  const QString texto = fb::messageOf(e);
  // Before a connection the database has no name, so the configured path is given to CausaDaFalha.
  const QString causa = CausaDaFalha(e, db.name().isEmpty() ? PegaCaminhoDb() : db.name());
  if (causa.isEmpty()) return prefixo + texto;
  // The routine's name on a line of its own, never glued to the sentence.
  const QString separador = prefixo.isEmpty() || prefixo.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n");
  // The cause is put before the engine's text only when that text does not already contain it.
  return prefixo + separador + (texto.contains(causa) ? texto : causa + QLatin1Char('\n') + texto);
}

namespace {
// A failure thrown again with a routine's text: its codes stay, so that callers still know it.
[[noreturn]] void relanca(const QString& texto, const std::exception& e) {
  // Passing the original error keeps its codes in the new one.
  if (auto* fe = dynamic_cast<const fb::Error*>(&e)) throw fb::Error(texto, *fe);
  throw fb::Error(texto);
}
}  // namespace

TdmdbMovra::TdmdbMovra() {
  dono_.setObjectName(QStringLiteral("dmdbMovra"));
  for (int i = 0; i < kTamanhoPool; ++i) {
    qr[i] = new fb::Query(&db, &tr, &dono_);
    qr[i]->setObjectName(QStringLiteral("qr%1").arg(i + 1));
    ds[i] = new DataSource(qr[i], &dono_);
    ds[i]->setObjectName(QStringLiteral("ds%1").arg(i + 1));
  }
}

TdmdbMovra::~TdmdbMovra() {
  // A throwing destructor would end the program, so a failed close is dropped.
  try {
    FechaBancoDeDados();
  } catch (...) {
  }
}

QString TdmdbMovra::PegaServidor() const { return configuracao("SERVIDOR", QStringLiteral("LOCALHOST")); }
QString TdmdbMovra::PegaDiretorioDados() const { return DiretorioPrograma() + QStringLiteral("/DADOS"); }
QString TdmdbMovra::PegaArquivoDb() const { return VarMovra.Arquivo; }
QString TdmdbMovra::PegaCaminhoDb() const { return PegaDiretorioDados() + QLatin1Char('/') + PegaArquivoDb(); }

QString TdmdbMovra::PegaUsuario() const {
  // A non-empty environment variable wins over the file; the user defaults to SYSDBA.
  QString env = qEnvironmentVariable("ISC_USER");
  return env.isEmpty() ? configuracao("USUARIO", QStringLiteral("SYSDBA")) : env;
}

QString TdmdbMovra::PegaSenha() const {
  QString env = qEnvironmentVariable("ISC_PASSWORD");
  // The password has no default, so with neither source it stays empty and the opening reports it.
  return env.isEmpty() ? configuracao("SENHA", QString()) : env;
}

void TdmdbMovra::PreencheVarMovra() const {
  VarMovra.LimpaDados();
  VarMovra.Diretorio = DiretorioPrograma() + QStringLiteral("/DADOS");
  VarMovra.Arquivo = QStringLiteral("DBMOVRA.GDB");
  // The engine's lock folder goes beside the program's database, whatever it opens first.
  fb::setSharedDatabase(VarMovra.Diretorio + QLatin1Char('/') + VarMovra.Arquivo);
  VarMovra.Servidor = PegaServidor();
  VarMovra.Usuario = PegaUsuario();
  VarMovra.Senha = PegaSenha();
}

bool TdmdbMovra::AbreBancoDeDados() {
  try {
    // An open connection is reused as it is.
    if (db.connected()) return true;
    // This also refreshes VarMovra.Pronta.
    if (!VarMovra.EstaPreenchida()) throw fb::Error(conexaoIncompleta());
    IbTabMovra.SetaDb(&db);
    IbTabMovra.SetaTr(&tr);
    IbTabMovra.SetaUsuario(VarMovra.Usuario);
    IbTabMovra.SetaSenha(VarMovra.Senha);
    IbTabMovra.SetaServidor(VarMovra.Servidor);
    IbTabMovra.SetaDiretorio(VarMovra.Diretorio);
    IbTabMovra.SetaArquivo(VarMovra.Arquivo);
    // A new database runs the opening's steps before it takes its name; an existing one after.
    const auto passos = [this] {
      AdaptaBancoDeDados();
      for (const auto& passo : PassosAbertura()) {
        // A signal between steps throws ErroSinal before the next step starts.
        VerificaSinal();
        passo();
      }
    };
    // What was created and committed stays, and the next opening completes the rest.
    const auto solta = [this] {
      try {
        // Errors while releasing are ignored so the original failure is what gets rethrown.
        if (tr.active()) tr.rollback();
        db.detach();
      } catch (...) {
      }
    };
    bool criado = false;
    try {
      criado = IbTabMovra.ConectaOuCriaBanco(passos);
    } catch (...) {
      // A schema that could not be completed is not handed to the windows.
      solta();
      throw;
    }
    try {
      if (!criado) passos();
    } catch (const ErroSinal&) {
      // Nor is one whose opening a signal stopped: the program is ending, and no work of it may
      // start on the database (an import would only be stopped at its first line, saying so again).
      solta();
      throw;
    }
  } catch (const AberturaCancelada& e) {
    // The user's own choice: said plainly, not as an error.
    dialogos().mostraMensagem(e.text());
  } catch (const std::exception& e) {
    dialogos().mostraErro(QStringLiteral("Erro ao abrir o banco de dados ") + PegaCaminhoDb() +
                          QStringLiteral(".\n\nerro rotina TdmdbMovra::AbreBancoDeDados: ") + fb::messageOf(e));
  }
  // Failures are shown here rather than thrown, so the result is the connection's state
  // afterwards.
  return db.connected();
}

// Adds missing VARCHAR(100) columns to tables that already exist and moves each to its listed
// position. Each ALTER is committed at once by EnviaComandoDb.
void TdmdbMovra::AdaptaBancoDeDados() {
  struct Coluna {
    const char* tabela;
    const char* coluna;
    int posicao;
  };
  static const Coluna colunas[] = {{"DMA_102_LAYOUT_TAB", "NOME_TABELA", 5},
                                   {"DMA_101_LAYOUT_CPOS", "FIREBIRD_NOME", 11},
                                   {"DMA_101_LAYOUT_CPOS", "FIREBIRD_TIPO", 12},
                                   {"ECF_0108_LAYTABS", "NOME", 3},
                                   {"ECD_0108_LAYTABS", "NOME", 3}};
  try {
    for (const Coluna& c : colunas) {
      const QString tabela = QString::fromLatin1(c.tabela), coluna = QString::fromLatin1(c.coluna);
      // A table that does not exist yet is created later with the column in place.
      if (!ExisteTabela(tr, tabela) || ExisteCampo(tr, tabela, coluna)) continue;
      EnviaComandoDb(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD ") + coluna +
                     QStringLiteral(" VARCHAR(100)"));
      EnviaComandoDb(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" alter ") + coluna +
                     QStringLiteral(" POSITION ") + QString::number(c.posicao));
    }
  } catch (const std::exception& e) {
    QString m = fb::messageOf(e);
    // The message window gets no SQL lines; the error is then thrown again for the opening to
    // report.
    dialogos().mostraErroSql(m, {});
    throw fb::Error(QStringLiteral("ERRO ROTINA TdmdbMovra::AdaptaBancoDeDados\n\n view prods") + m);
  }
}

void TdmdbMovra::ConfirmaTransacao() {
  // While any OperacaoBanco is open nothing commits. Retaining keeps open grid queries on their
  // rows.
  if (operacoes_ == 0 && tr.active()) tr.commitRetaining();
}

OperacaoBanco::OperacaoBanco(TdmdbMovra& dm) : dm_(dm) { ++dm_.operacoes_; }

OperacaoBanco::~OperacaoBanco() {
  // Confirma already took this operation off the count.
  if (!aberta_) return;
  --dm_.operacoes_;
  // Only the outermost operation rolls back. An inner one that ends unconfirmed leaves its
  // commands to the fate of the outer one.
  if (dm_.operacoes_ == 0 && dm_.tr.active()) {
    try {
      dm_.tr.rollbackRetaining();
    } catch (...) {
    }
  }
}

void OperacaoBanco::Confirma() {
  if (!aberta_) return;
  // Marked closed first, so the destructor does not decrement a second time. For nested
  // operations, the inner Confirma goes from 2 to 1 and commits nothing; the outer one goes from 1
  // to 0 and commits everything.
  aberta_ = false;
  --dm_.operacoes_;
  try {
    dm_.ConfirmaTransacao();
  } catch (...) {
    // A commit that failed leaves nothing pending for a later command to commit.
    if (dm_.operacoes_ == 0 && dm_.tr.active()) {
      try {
        dm_.tr.rollbackRetaining();
      } catch (...) {
      }
    }
    throw;
  }
}

void TdmdbMovra::PegaNomesTabelas(QStringList& lista) { lista = db.tableNames(tr, false); }

void TdmdbMovra::PegaNomesTabelasSistema(QStringList& lista, bool incluiSistema) {
  lista = db.tableNames(tr, incluiSistema);
}

void TdmdbMovra::PegaTabelasEfdIcms(QStringList& lista) {
  // Refills the member ListaTabelas; the caller's lista is appended to, never cleared.
  PegaNomesTabelas(ListaTabelas);
  for (const QString& t : ListaTabelas)
    if (t.left(7) == QStringLiteral("EFD_ICM") || t.left(7) == QStringLiteral("EFD_I0_")) lista << t;
}

void TdmdbMovra::FechaBancoDeDados() {
  if (!db.connected()) return;
  // Queries are closed before the commit, then the retaining commit, then a full commit ends the
  // transaction before the detach.
  for (fb::Query* q : qr) FechaQueryGenerico(q);
  ConfirmaTransacao();
  if (tr.active()) tr.commit();
  db.detach();
}

void TdmdbMovra::EnviaComandoDb(const QString& cmd) {
  try {
    ExecutaComando(tr, cmd);
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    // Nothing is shown here; the caller receives the routine's text and the command.
    relanca(MensagemDeFalha(QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): "), e) +
                QStringLiteral("\ncomando sql: ") + cmd,
            e);
  }
}

void TdmdbMovra::EnviaComandoDb(const QString& cmd, const QVariantList& valores) {
  try {
    ExecutaComando(tr, cmd, valores);
    ConfirmaTransacao();
  } catch (const std::exception& e) {
    // The values are inlined only in the message; the command itself ran with bound parameters.
    relanca(MensagemDeFalha(QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): "), e) +
                QStringLiteral("\ncomando sql: ") + ComandoComLiterais(cmd, valores),
            e);
  }
}

void TdmdbMovra::EnviaComandoDb(const QStringList& lista) {
  QString texto;
  // The lines go to the engine as one command joined by CRLF.
  for (const QString& l : lista) texto += l + QStringLiteral("\r\n");
  try {
    EnviaComandoDb(texto);
  } catch (const std::exception& e) {
    // The inner call already prefixed its own routine name, so the message carries both prefixes.
    QString mens = MensagemDeFalha(QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n"), e);
    dialogos().mostraErroSql(mens, lista);
    relanca(mens, e);
  }
}

DataSource* TdmdbMovra::PegaQueryGenericoVazio() {
  for (int i = 0; i < kTamanhoPool; ++i)
    if (!qr[i]->active()) return ds[i];
  return nullptr;
}

void TdmdbMovra::FechaQueryGenerico(fb::Query* q) {
  if (!q) return;
  q->close();
  // The filter is cleared so the next borrower starts unfiltered.
  q->filtered = false;
  q->onFilterRecord = nullptr;
}

void TdmdbMovra::FechaQueryGenerico(DataSource* s) {
  if (s) FechaQueryGenerico(s->dataSet());
}

void TdmdbMovra::DefineTitular(const DataSource* s, const QString& titular) {
  // Matched by pointer, so a handle from outside the pool changes nothing.
  for (int i = 0; i < kTamanhoPool; ++i)
    if (ds[i] == s) titulares_[size_t(i)] = titular;
}

QString TdmdbMovra::MensagemSemConsultaLivre() const {
  // Each holder once with how many it holds, the one that holds most first: closing it frees most.
  std::vector<std::pair<QString, int>> titulares;
  for (int i = 0; i < kTamanhoPool; ++i) {
    const QString& t = titulares_[size_t(i)];
    // Active queries without a holder are not listed; if none is named, the generic text below is
    // used.
    if (!qr[i]->active() || t.isEmpty()) continue;
    auto j = std::find_if(titulares.begin(), titulares.end(), [&t](const auto& p) { return p.first == t; });
    if (j == titulares.end()) titulares.emplace_back(t, 1);
    else ++j->second;
  }
  // For example, with A holding 2 and B holding 1, A comes first; the stable sort keeps holders
  // that tie in first-seen order.
  std::stable_sort(titulares.begin(), titulares.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  QString texto = QStringLiteral("Não há consulta livre no banco de dados: as %1 estão em uso").arg(kTamanhoPool);
  if (titulares.empty()) {
    texto += QStringLiteral(".\nFeche as janelas que não usa mais (botão \"Retornar\") e tente de novo.");
  } else {
    texto += QStringLiteral(" pelas janelas abertas:");
    for (const auto& [nome, quantas] : titulares)
      texto += QStringLiteral("\n  - \"%1\" (%2 %3)")
                   .arg(nome)
                   .arg(quantas)
                   .arg(quantas == 1 ? QStringLiteral("consulta") : QStringLiteral("consultas"));
    texto += QStringLiteral("\nFeche uma delas (botão \"Retornar\") e tente de novo.");
  }
  return texto;
}

DataSource* TdmdbMovra::AbreConsultaPadrao(const QString& prefixo, const QStringList& linhas,
                                           const QVariantList& valores) {
  DataSource* s = PegaQueryGenericoVazio();
  if (!s) throw fb::Error(MensagemSemConsultaLivre());
  // A fresh borrow drops any holder left by the previous one.
  DefineTitular(s, QString());
  fb::Query* q = s->dataSet();
  try {
    q->close();
    q->sql() = linhas;
    q->params() = valores;
    q->open();
  } catch (const std::exception& e) {
    QString mens = MensagemDeFalha(prefixo, e);
    // Closed again so the failed slot returns to the pool; the SQL is shown with its values, one
    // line per row.
    q->close();
    dialogos().mostraErroSql(mens, ComandoComLiterais(linhas.join(QLatin1Char('\n')), valores).split(QLatin1Char('\n')));
    relanca(mens, e);
  }
  return s;
}

QVariant TdmdbMovra::ConsultaValor(const QString& prefixo, const QStringList& linhas, const QVariantList& valores) {
  DataSource* s = AbreConsultaPadrao(prefixo, linhas, valores);
  fb::Query* q = s->dataSet();
  q->first();
  QVariant v = (!q->eof() && q->fieldCount() > 0) ? q->value(0, 0) : QVariant();
  // The query goes back to the pool as soon as its value is read.
  FechaQueryGenerico(s);
  return v;
}

DataSource* TdmdbMovra::exibe(const QString& prefixo, const QString& colunaImport, bool sempreFiltra,
                              bool ordemPadrao, const QString& codimp, const QString& tabela, const QString& ordem) {
  QStringList linhas;
  QVariantList valores;
  try {
    ValidaNomeSql(tabela);
    if (!ordem.isEmpty()) ValidaOrdem(ordem);
  } catch (const std::exception& e) {
    // Validation errors are rethrown under the routine's prefix.
    throw fb::Error(prefixo + fb::messageOf(e));
  }
  linhas << QStringLiteral("SELECT ") << QStringLiteral("*") << QStringLiteral("FROM ") + tabela;
  // For example, ExibeTabela("", "T", "") builds "SELECT * FROM T ORDER BY CODIGO", while codimp
  // "12" adds "WHERE CODIMPORTA = ?" bound to ValorChave("12").
  if (sempreFiltra || !codimp.isEmpty()) {
    linhas << QStringLiteral("WHERE ") + colunaImport + QStringLiteral(" = ?");
    valores << ValorChave(codimp);
  }
  // A caller's order replaces the default CODIGO order.
  if (!ordem.isEmpty()) linhas << QStringLiteral("ORDER BY ") + ordem;
  else if (ordemPadrao) linhas << QStringLiteral("ORDER BY CODIGO");
  return AbreConsultaPadrao(prefixo, linhas, valores);
}

DataSource* TdmdbMovra::ExibeTabela(const QString& codimp, const QString& tabela, const QString& ordem) {
  return exibe(QStringLiteral("erro rotina TdmdbMovra::ExibeTabela: "), QStringLiteral("CODIMPORTA"), false, true,
               codimp, tabela, ordem);
}

DataSource* TdmdbMovra::ExibeTabelaEfdContrib(const QString& codimp, const QString& tabela, const QString& ordem) {
  return exibe(QStringLiteral("erro rotina TdmdbMovra::ExibeTabela: "), QStringLiteral("COD_IMP_EFD"), false, true,
               codimp, tabela, ordem);
}

DataSource* TdmdbMovra::AbreConsultaTab(const QString& tabela, const QString& ordem) {
  // The empty filter column is never used: sempreFiltra is false and codimp is empty.
  return exibe(QStringLiteral("erro rotina TdmdbMovra::AbreConsultaTab: "), QString(), false, false, QString(),
               tabela, ordem);
}

DataSource* TdmdbMovra::AbreConsultaTab(const QString& codimp, const QString& tabela, const QString& ordem) {
  // sempreFiltra makes this filter even when codimp is empty.
  return exibe(QStringLiteral("erro rotina TdmdbMovra::AbreConsultaTab: "), QStringLiteral("CODIMPORTA"), true,
               false, codimp, tabela, ordem);
}

int TdmdbMovra::PegaGenProcedure(const QString& tabela) { return ExecutaProcGenerator(tr, tabela); }

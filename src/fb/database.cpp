#include "fb/database.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

#include "fb/abertura.h"
#include "fb/chamadas.h"
#include "fb/motor.h"
#include "fb/text1252.h"

using namespace Firebird;

namespace fb {
namespace {

IMaster* master() {
  static const bool configurado = (configureEngine(), true);
  (void)configurado;
  return fb_get_master_interface();
}

constexpr unsigned kDialect = 3;
constexpr unsigned kCharsetWin1252 = 53;

// The server's text of a failed call.
QString statusText(IStatus* status) {
  char buf[4096];
  master()->getUtilInterface()->formatStatus(buf, sizeof buf, status);
  return decodeLine(buf, qsizetype(std::strlen(buf)));
}

long firstCode(IStatus* status) {
  const intptr_t* v = status->getErrors();
  return (v && v[0] == isc_arg_gds) ? long(v[1]) : 0;
}

// The engine's failure with its text and every code of its status.
Error errorOf(IStatus* status) { return Error::fromStatus(statusText(status), status->getErrors()); }

[[noreturn]] void raise(const FbException& e) { throw errorOf(e.getStatus()); }
// A connection's failure: one that comes from the engine's lock folder is told in Portuguese first.
// A path that the engine could not turn into its system's character set (a server started in the
// POSIX locale, a name whose bytes are not UTF-8) is told as such.
[[noreturn]] void raiseConnecting(const FbException& e) {
  const Error error = explainLockFailure(errorOf(e.getStatus()));
  if (error.has(isc_bad_conn_str) && error.has(isc_transliteration_failed))
    throw Error(QStringLiteral("o caminho do banco de dados tem caracteres que o Firebird não consegue converter para o "
                               "conjunto de caracteres do sistema em que ele roda (um servidor iniciado sem um locale "
                               "UTF-8, como o POSIX, não aceita acentos no caminho): inicie o servidor com LANG=C.UTF-8, "
                               "ou use um caminho sem acentos.\n") +
                    error.text(),
                error);
  throw error;
}

// One status object per call site; ThrowStatusWrapper turns failures into FbException.
// The thread is inside the engine while the object lives (see fb/chamadas.h).
struct Status {
  EngineCall call;
  IStatus* st;
  ThrowStatusWrapper w;
  Status() : st(master()->getStatus()), w(st) {}
  ~Status() { st->dispose(); }
  ThrowStatusWrapper* operator&() { return &w; }
};

// Releases an interface on every path unless it was handed on with take().
template <class T>
struct Released {
  T* p = nullptr;
  explicit Released(T* ptr = nullptr) : p(ptr) {}
  ~Released() {
    if (p) p->release();
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  T* operator->() const { return p; }
  T* take() {
    T* r = p;
    p = nullptr;
    return r;
  }
};

// A blob handle that is cancelled (and so released) unless it was closed.
struct OpenBlob {
  IBlob* p = nullptr;
  explicit OpenBlob(IBlob* b) : p(b) {}
  ~OpenBlob() {
    if (!p) return;
    const EngineCall call;
    IStatus* st = master()->getStatus();
    CheckStatusWrapper w(st);
    p->cancel(&w);
    if (w.getState() & IStatus::STATE_ERRORS) p->release();
    st->dispose();
  }
  OpenBlob(const OpenBlob&) = delete;
  OpenBlob& operator=(const OpenBlob&) = delete;
  IBlob* operator->() const { return p; }
  void close(ThrowStatusWrapper* st) {
    p->close(st);  // releases the handle when it succeeds
    p = nullptr;
  }
};

QByteArray encodeSql(const QString& sql) { return toWin1252(sql); }

qint64 pow10(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

IMaster* Database::master() { return fb::master(); }

QString Database::engineRoot() {
  if (qEnvironmentVariableIsSet("FIREBIRD")) return qEnvironmentVariable("FIREBIRD");
  return QFile::decodeName(programEngineRoot());
}

bool Database::makeEngineRoot(const QString& dest, const QString& serverMode) {
  const QString raiz = engineRoot();
  QFile conf(raiz + QStringLiteral("/firebird.conf"));
  if (raiz.isEmpty() || !conf.open(QIODevice::ReadOnly)) return false;
  // The same configuration but its mode.
  QByteArray texto;
  for (const QByteArray& linha : conf.readAll().split('\n'))
    if (!linha.trimmed().startsWith("ServerMode")) texto += linha + '\n';
  texto += "ServerMode = " + serverMode.toLatin1() + '\n';
  QFile novo(dest + QStringLiteral("/firebird.conf"));
  if (!novo.open(QIODevice::WriteOnly) || novo.write(texto) != texto.size()) return false;
  novo.close();
  // Plugins and messages by link; the character-set module copied (the engine refuses a link).
  const auto alvo = [&](const QString& nome) {
    const QFileInfo i(raiz + QLatin1Char('/') + nome);
    return i.isSymLink() ? i.symLinkTarget() : i.absoluteFilePath();
  };
  return QDir().mkpath(dest + QStringLiteral("/intl")) &&
         QFile::link(alvo(QStringLiteral("plugins")), dest + QStringLiteral("/plugins")) &&
         QFile::link(alvo(QStringLiteral("firebird.msg")), dest + QStringLiteral("/firebird.msg")) &&
         QFile::copy(raiz + QStringLiteral("/intl/libfbintl.so"), dest + QStringLiteral("/intl/libfbintl.so"));
}

void Database::shutdownEngine() {
  const EngineCall call;
  fb_shutdown(5000, fb_shutrsn_app_stopped);
}

QString displayText(const QVariant& value, const Column& column) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (column.type) {
    case FieldType::Numeric: {
      // Shortest decimal form with a comma, as a float field shows it (1234,5).
      qint64 raw = value.toLongLong();
      int decimals = -column.scale;
      bool neg = raw < 0;
      quint64 mag = neg ? quint64(-(raw + 1)) + 1 : quint64(raw);
      quint64 p = quint64(pow10(decimals));
      QString s = QString::number(mag / p);
      quint64 frac = mag % p;
      if (decimals > 0 && frac != 0) {
        QString f = QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char(',') + f;
      }
      return neg ? QLatin1Char('-') + s : s;
    }
    case FieldType::Double: {
      QString s = QString::number(value.toDouble(), 'g', 15);
      s.replace(QLatin1Char('.'), QLatin1Char(','));
      return s;
    }
    case FieldType::Date:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
      return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Timestamp:
      return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
      return QStringLiteral("(BLOB)");
    default:
      return value.toString();
  }
}

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() {
  noteDatabaseInUse(std::exchange(inUse_, QString()), false);
  if (attachment_) {
    const EngineCall call;
    IStatus* st = master()->getStatus();
    CheckStatusWrapper w(st);
    attachment_->detach(&w);
    if (w.getState() & IStatus::STATE_ERRORS) attachment_->release();
    st->dispose();
  }
}

namespace {

// The connection's parameters. Every text goes as UTF-8, which isc_dpb_utf8_filename announces
// for the file name and the other strings alike.
IXpbBuilder* makeDpb(ThrowStatusWrapper* st, const QString& user, const QString& password, bool characterSet = true) {
  IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
  try {
    dpb->insertTag(st, isc_dpb_utf8_filename);
    dpb->insertString(st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, password.toUtf8().constData());
    if (characterSet) {
      dpb->insertString(st, isc_dpb_lc_ctype, "WIN1252");
      // A page cache of 64 MB: imports keep their tables' index pages in memory as the tables grow.
      dpb->insertInt(st, isc_dpb_num_buffers, 16384);
    }
  } catch (...) {
    dpb->dispose();
    throw;
  }
  return dpb;
}

void insertWrites(ThrowStatusWrapper* st, IXpbBuilder* dpb, ForcedWrites writes) {
  if (writes != ForcedWrites::Keep) dpb->insertInt(st, isc_dpb_force_write, writes == ForcedWrites::On ? 1 : 0);
}

// Whether the failure is the system's "no such file" on open. Locally the status carries the
// system's code; from a server it carries the server system's text instead (a Linux or a Windows
// server in its own language is not recognised, and its I/O error is reported as it is).
bool fileMissing(IStatus* status) {
  const intptr_t* v = status->getErrors();
  if (!v || firstCode(status) != isc_io_error) return false;
  static const char* const texts[] = {"No such file or directory", "The system cannot find the file specified."};
  for (const intptr_t* p = v; *p != isc_arg_end;) {
    const intptr_t type = *p++;
    if (type == isc_arg_cstring) {
      p += 2;
      continue;
    }
    if (type == isc_arg_unix && *p == ENOENT) return true;
    if (type == isc_arg_interpreted)
      for (const char* t : texts)
        if (std::strcmp(reinterpret_cast<const char*>(*p), t) == 0) return true;
    ++p;
  }
  return false;
}

// Attaches by the given DPB, disposing of it on every path.
IAttachment* attachWith(const QString& name, ThrowStatusWrapper* st, IXpbBuilder* dpb) {
  try {
    IAttachment* a = master()->getDispatcher()->attachDatabase(st, name.toUtf8().constData(),
                                                              dpb->getBufferLength(st), dpb->getBuffer(st));
    dpb->dispose();
    return a;
  } catch (...) {
    dpb->dispose();
    throw;
  }
}

// Notes the database in use from before the engine is asked for an attachment; kept with the
// attachment, else noted out again.
class InUse {
 public:
  InUse(QString& holder, const QString& path) : holder_(holder), path_(path) { noteDatabaseInUse(path_, true); }
  ~InUse() {
    if (!kept_) noteDatabaseInUse(path_, false);
  }
  void keep() {
    kept_ = true;
    noteDatabaseInUse(std::exchange(holder_, path_), false);
  }

 private:
  QString& holder_;
  QString path_;
  bool kept_ = false;
};

}  // namespace

void Database::create(const QString& name, const QString& user, const QString& password, int pageSize,
                      ForcedWrites writes) {
  if (attachment_) detach();
  // Resolved once: every step after works on the file the links led to now. The engine makes the
  // file without following what stands at its name (it never overwrites).
  const QString path = resolveDatabasePath(name, MissingName::FileMade);
  refuseFolderOthersCanWrite(name, path);
  const OpeningGate gate(path);
  prepareLockFolder(path);
  InUse inUse(inUse_, path);
  Status st;
  try {
    IXpbBuilder* dpb = makeDpb(&st, user, password);
    try {
      // A new database has few pages: the configuration's cache, not an import's 64 MB, which the
      // engine would make and unmake in vain (its unmaking is the longest part of a stopped creation).
      if (dpb->findFirst(&st, isc_dpb_num_buffers)) dpb->removeCurrent(&st);
      dpb->insertInt(&st, isc_dpb_page_size, pageSize);
      dpb->insertInt(&st, isc_dpb_sql_dialect, kDialect);
      dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
      insertWrites(&st, dpb, writes);
      attachment_ = master()->getDispatcher()->createDatabase(&st, path.toUtf8().constData(),
                                                               dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (...) {
      dpb->dispose();
      throw;
    }
    dpb->dispose();
    name_ = name;
    path_ = path;
    notice_.clear();
    inUse.keep();
  } catch (const FbException& e) {
    raiseConnecting(e);
  }
  // The engine makes the file open to its group (0660, or what a default ACL gives): it is the
  // user's alone before anything is stored in it, and so are the engine's files in the lock folder.
  try {
    closeDatabaseFile(name, path, true);
  } catch (const Error&) {
    letGo(true);
    throw;
  }
  closeLockFolderFiles();
}

void Database::attach(const QString& name, const QString& user, const QString& password, ForcedWrites writes) {
  if (attachment_) detach();
  const QString path = resolveDatabasePath(name);
  refuseFolderOthersCanWrite(name, path);
  // From the check before attaching to the one after it, no other program attaches.
  const OpeningGate gate(path);
  // A database whose folder is missing is missing too; the engine would only say that it cannot
  // make its lock folder there.
  if (!prepareLockFolder(path))
    throw DatabaseNotFound(QStringLiteral("o arquivo %1 não existe: a pasta dele não existe.").arg(name), isc_io_error);
  // The engine gives a new process no attachment while a stopped one holds the database: waited
  // for here, saying so, where the wait can be left.
  waitWhileHolderStopped(name, path);
  // A file of the user's own open to others is closed to them before anything goes through it.
  const QString notice = closeDatabaseFile(name, path);
  InUse inUse(inUse_, path);
  Status st;
  try {
    IXpbBuilder* dpb = makeDpb(&st, user, password);
    try {
      insertWrites(&st, dpb, writes);
    } catch (...) {
      dpb->dispose();
      throw;
    }
    attachment_ = attachWith(path, &st, dpb);
    name_ = name;
    path_ = path;
    notice_ = notice;
    inUse.keep();
  } catch (const FbException& e) {
    if (fileMissing(e.getStatus())) throw DatabaseNotFound(statusText(e.getStatus()), isc_io_error);
    raiseConnecting(e);
  }
  // Checked again now that the engine has attached: a program that attached meanwhile through
  // another lock table is seen only now. Nothing was done through this connection yet.
  try {
    confirmLockTable(path);
  } catch (...) {
    letGo(false);
    throw;
  }
  closeLockFolderFiles();
}

void Database::letGo(bool dropDatabase) {
  try {
    if (dropDatabase) drop();
    else detach();
  } catch (const Error&) {
  }
  name_.clear();
  path_.clear();
}

namespace {
// Ends an attachment, detaching or dropping its database; the object is released on failure too.
void endAttachment(IAttachment*& attachment, bool dropDatabase) {
  if (!attachment) return;
  IAttachment* a = attachment;
  attachment = nullptr;
  Status st;
  try {
    if (dropDatabase) a->dropDatabase(&st);
    else a->detach(&st);
  } catch (const FbException& e) {
    a->release();
    raise(e);
  }
}
}  // namespace

namespace {
// The database is in use until its attachment ends, whatever way it ends.
struct NotedOut {
  QString& path;
  ~NotedOut() { noteDatabaseInUse(std::exchange(path, QString()), false); }
};
}  // namespace

void Database::detach() {
  const NotedOut out{inUse_};
  endAttachment(attachment_, false);
}
void Database::drop() {
  const NotedOut out{inUse_};
  endAttachment(attachment_, true);
}

void Database::drop(const QString& name, const QString& user, const QString& password) {
  const QString path = resolveDatabasePath(name);
  refuseFolderOthersCanWrite(name, path);
  const OpeningGate gate(path);
  prepareLockFolder(path);
  Status st;
  try {
    IAttachment* a = attachWith(path, &st, makeDpb(&st, user, password, false));
    // Nothing is dropped under a program that works on the database through another lock table.
    try {
      confirmLockTable(path);
    } catch (const Error&) {
      try {
        a->detach(&st);
      } catch (const FbException&) {
        a->release();
      }
      throw;
    }
    try {
      a->dropDatabase(&st);
    } catch (...) {
      a->release();
      throw;
    }
  } catch (const FbException& e) {
    raiseConnecting(e);
  }
}

QStringList Database::tableNames(Transaction& tr, bool includeSystem) {
  Statement s(*this, tr);
  QString sql = QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL");
  if (!includeSystem) sql += QStringLiteral(" AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
  sql += QStringLiteral(" ORDER BY RDB$RELATION_NAME");
  s.prepare(sql);
  s.open();
  QStringList names;
  while (s.fetch()) names << s.value(0).toString().trimmed();
  return names;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) {}

Transaction::~Transaction() {
  if (handle_) {
    const EngineCall call;
    IStatus* st = master()->getStatus();
    CheckStatusWrapper w(st);
    handle_->rollback(&w);
    if (w.getState() & IStatus::STATE_ERRORS) handle_->release();
    st->dispose();
    handle_ = nullptr;
  }
}

void Transaction::start() {
  if (handle_) return;
  if (!db_.connected()) throw Error(QStringLiteral("o banco de dados não está conectado"));
  // Read committed with record versions; a lock conflict fails at once instead of waiting
  // (another connection of this program may hold the row, and nothing would release it).
  static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                      isc_tpb_rec_version, isc_tpb_nowait};
  Status st;
  try {
    handle_ = db_.attachment()->startTransaction(&st, sizeof tpb, tpb);
  } catch (const FbException& e) {
    raise(e);
  }
}

ITransaction* Transaction::handle() {
  start();
  return handle_;
}

void Transaction::ended() {
  // Buffered queries read the rest of their rows while their cursors still live.
  auto before = beforeEndListeners_;
  for (auto& l : before) l.second();
  auto listeners = endListeners_;
  for (auto& l : listeners) l.second();
}

void Transaction::commit() {
  if (!handle_) return;
  ended();
  Status st;
  try {
    handle_->commit(&st);
    handle_ = nullptr;
  } catch (const FbException& e) {
    raise(e);
  }
}

void Transaction::commitRetaining() {
  if (!handle_) return;
  Status st;
  try {
    handle_->commitRetaining(&st);
  } catch (const FbException& e) {
    raise(e);
  }
}

void Transaction::rollbackRetaining() {
  if (!handle_) return;
  Status st;
  try {
    handle_->rollbackRetaining(&st);
  } catch (const FbException& e) {
    raise(e);
  }
}

void Transaction::rollback() {
  if (!handle_) return;
  ended();
  Status st;
  try {
    handle_->rollback(&st);
    handle_ = nullptr;
  } catch (const FbException& e) {
    handle_->release();
    handle_ = nullptr;
    raise(e);
  }
}

void Transaction::addEndListener(void* owner, std::function<void()> f) { endListeners_.emplace_back(owner, std::move(f)); }

void Transaction::removeEndListener(void* owner) {
  std::erase_if(endListeners_, [owner](auto& p) { return p.first == owner; });
}

void Transaction::addBeforeEndListener(void* owner, std::function<void()> f) {
  beforeEndListeners_.emplace_back(owner, std::move(f));
}

void Transaction::removeBeforeEndListener(void* owner) {
  std::erase_if(beforeEndListeners_, [owner](auto& p) { return p.first == owner; });
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, Transaction& tr) : db_(db), tr_(tr) {}

Statement::~Statement() {
  try {
    free();
  } catch (...) {
  }
}

void Statement::free() {
  tr_.removeEndListener(this);
  const EngineCall call;
  IStatus* st = master()->getStatus();
  CheckStatusWrapper w(st);
  if (cursor_) {
    cursor_->close(&w);
    if (w.getState() & IStatus::STATE_ERRORS) cursor_->release();
    cursor_ = nullptr;
    w.init();
  }
  if (stmt_) {
    stmt_->free(&w);
    if (w.getState() & IStatus::STATE_ERRORS) stmt_->release();
    stmt_ = nullptr;
  }
  st->dispose();
  for (IMessageMetadata** m : {&inMeta_, &sendMeta_, &outMeta_})
    if (*m) {
      (*m)->release();
      *m = nullptr;
    }
  sendShape_.clear();
  params_.clear();
  described_.clear();
  columns_.clear();
  row_.clear();
}

static FieldType fieldTypeOf(unsigned sqlType, int scale, int subType) {
  switch (sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
      return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64:
      return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return FieldType::Double;
    case SQL_TEXT:
    case SQL_VARYING:
      return FieldType::Text;
    case SQL_TYPE_DATE:
      return FieldType::Date;
    case SQL_TYPE_TIME:
      return FieldType::Time;
    case SQL_TIMESTAMP:
      return FieldType::Timestamp;
    case SQL_BLOB:
      return subType == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN:
      return FieldType::Boolean;
    default:
      return FieldType::Unknown;
  }
}

void Statement::prepare(const QString& sql) {
  free();
  if (!db_.connected()) throw Error(QStringLiteral("o banco de dados não está conectado"));
  sql_ = sql;
  QByteArray text = encodeSql(sql);
  Status st;
  try {
    stmt_ = db_.attachment()->prepare(&st, tr_.handle(), 0, text.constData(), kDialect,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    type_ = stmt_->getType(&st);
    inMeta_ = stmt_->getInputMetadata(&st);
    const unsigned nIn = inMeta_->getCount(&st);
    params_.assign(nIn, Param{});
    described_.assign(nIn, Described{});
    for (unsigned i = 0; i < nIn; ++i) {
      described_[i].type = inMeta_->getType(&st, i) & ~1u;
      described_[i].length = inMeta_->getLength(&st, i);
      described_[i].scale = inMeta_->getScale(&st, i);
      described_[i].field = QString::fromLatin1(inMeta_->getField(&st, i)).trimmed();
    }
    outMeta_ = stmt_->getOutputMetadata(&st);
    unsigned n = outMeta_->getCount(&st);
    columns_.clear();
    outOffsets_.resize(n);
    outNullOffsets_.resize(n);
    for (unsigned i = 0; i < n; ++i) {
      Column c;
      c.name = QString::fromLatin1(outMeta_->getAlias(&st, i));
      c.relation = QString::fromLatin1(outMeta_->getRelation(&st, i)).trimmed();
      c.sqlType = int(outMeta_->getType(&st, i));
      c.scale = outMeta_->getScale(&st, i);
      c.length = outMeta_->getLength(&st, i);
      c.type = fieldTypeOf(unsigned(c.sqlType), c.scale, outMeta_->getSubType(&st, i));
      columns_.push_back(c);
      outOffsets_[i] = outMeta_->getOffset(&st, i);
      outNullOffsets_[i] = outMeta_->getNullOffset(&st, i);
    }
    outBuf_.assign(outMeta_->getMessageLength(&st), 0);
  } catch (const FbException& e) {
    Error erro = errorOf(e.getStatus());
    free();
    throw erro;
  }
}

bool Statement::isSelect() const {
  return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

void Statement::checkOpen(const char* what) const {
  if (!stmt_) throw Error(QStringLiteral("comando não preparado (%1)").arg(QLatin1String(what)));
}

void Statement::bind(int index, const QVariant& value) {
  if (index < 0 || index >= int(params_.size()))
    throw Error(QStringLiteral("parâmetro %1 fora do comando (%2 parâmetros)").arg(index + 1).arg(params_.size()));
  Param& p = params_[index];
  p.isText = false;
  p.tooLong = 0;
  if (value.isNull() || !value.isValid()) {
    p.isNull = true;
    p.value = QVariant();
    return;
  }
  p.isNull = false;
  if (value.typeId() == QMetaType::QString) {
    p.isText = true;
    // The buffer of the parameter's last value is reused: a statement bound row after row
    // allocates nothing for its texts (but the room a very long text took is given back).
    if (p.bytes.capacity() > (1 << 20)) p.bytes = QByteArray();
    p.bytes.resize(0);
    const QString& text = *static_cast<const QString*>(value.constData());
    if (bindLongText(unsigned(index), text)) {
      p.value = QVariant();
      return;
    }
    if (!appendWin1252(p.bytes, text)) {
      try {
        toWin1252(value.toString());
      } catch (const Error& e) {
        p = Param{};
        throw ValueError(e.text(), index);
      }
    }
    p.value = QVariant();
  } else if (value.typeId() == QMetaType::QByteArray) {
    p.isText = true;
    p.bytes = value.toByteArray();
    p.value = QVariant();
  } else {
    p.value = value;
  }
}

void Statement::bind(int index, QByteArray win1252Text) {
  if (index < 0 || index >= int(params_.size()))
    throw Error(QStringLiteral("parâmetro %1 fora do comando (%2 parâmetros)").arg(index + 1).arg(params_.size()));
  Param& p = params_[index];
  p.isNull = false;
  p.isText = true;
  p.tooLong = 0;
  p.bytes = std::move(win1252Text);
  p.value = QVariant();
}

void Statement::bindAll(const QVariantList& values) {
  checkOpen("bind");
  if (values.size() != qsizetype(params_.size()))
    throw Error(QStringLiteral("o comando tem %1 parâmetro(s) e recebeu %2 valor(es)")
                    .arg(params_.size())
                    .arg(values.size()));
  for (int i = 0; i < values.size(); ++i) bind(i, values[i]);
}

void Statement::bindNull(int index) { bind(index, QVariant()); }

void Statement::clearBindings() {
  for (Param& p : params_) p = Param{};
}

namespace {
// The longest text a VARCHAR parameter can carry.
constexpr int kMaxVarchar = 32765;
}  // namespace

// A text longer than its text column can take is not converted (a line of hundreds of megabytes
// would be copied once more): when the part past the column is blanks, only the part that fits is
// (the engine drops those blanks); otherwise only its length is kept, and execute refuses it as
// any text too long, in its turn among the parameters. A character without Windows-1252 form
// still refuses it here, as for any text. False when the text is left to the ordinary way.
bool Statement::bindLongText(unsigned i, const QString& text) {
  const Described& d = described_[i];
  if (d.type != SQL_TEXT && d.type != SQL_VARYING) return false;
  const qsizetype limit = std::min<qsizetype>(qsizetype(d.length), kMaxVarchar);
  if (text.size() <= limit || !fitsWin1252(text)) return false;
  Param& p = params_[i];
  qsizetype end = text.size();
  while (end > limit && text.at(end - 1) == QLatin1Char(' ')) --end;
  if (end <= limit) appendWin1252(p.bytes, text.first(limit));
  else p.tooLong = text.size();
  return true;
}

// A text that does not fit its column is refused here, with its own length, instead of being
// cut: trailing blanks beyond the column are dropped as the engine drops them, anything else is
// an error. A text bound for a column of another type (a number, a date) goes as VARCHAR too.
void Statement::checkTextFits(unsigned i) {
  Param& p = params_[i];
  const Described& d = described_[i];
  const bool textColumn = d.type == SQL_TEXT || d.type == SQL_VARYING;
  const qsizetype limit = std::min<qsizetype>(textColumn ? qsizetype(d.length) : kMaxVarchar, kMaxVarchar);
  qsizetype size = p.tooLong;
  if (size == 0) {
    if (p.bytes.size() <= limit) return;
    qsizetype end = p.bytes.size();
    while (end > limit && p.bytes.at(end - 1) == ' ') --end;
    if (end <= limit) {
      p.bytes.truncate(limit);
      return;
    }
    size = p.bytes.size();
  }
  if (textColumn) throw ValueError(textTooLong(size, d.length, d.field), int(i), int(size), int(d.length));
  throw ValueError(QStringLiteral("o valor tem %1, mais do que cabe%2")
                       .arg(characters(size), d.field.isEmpty() ? QString() : QStringLiteral(" no campo ") + d.field),
                   int(i));
}

// A decimal text ("-1234.5") bound to an integer or fixed-point column: the number at the
// column's scale, so that the engine stores it without reading text. False for any other text,
// which goes as text for the engine to convert or refuse (blanks around, a sign '+', more digits
// than 18). A decimal with digits that are not zeros beyond the column's scale goes as text too,
// for the engine to round, unless the statement wants exact numbers: then it is refused.
bool Statement::fixedPointValue(unsigned i, qint64& value) {
  const Described& d = described_[i];
  if (d.type != SQL_SHORT && d.type != SQL_LONG && d.type != SQL_INT64) return false;
  const QByteArray& t = params_[i].bytes;
  const int casas = -d.scale;
  qsizetype pos = 0;
  const bool negative = t.startsWith('-');
  if (negative) ++pos;
  qint64 v = 0;
  // Leading zeros are no digits of the number: any count of them goes through the same check.
  int digits = 0, decimals = 0, read = 0;
  bool point = false, beyond = false, tooLong = false;
  for (; pos < t.size(); ++pos) {
    const char c = t.at(pos);
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++read;
    if (point && decimals >= casas) {
      beyond = beyond || c != '0';
      continue;
    }
    if (point) ++decimals;
    if (v == 0 && c == '0') continue;
    if (++digits > 18) {
      tooLong = true;
      continue;
    }
    v = v * 10 + (c - '0');
  }
  if (read == 0) return false;
  for (; decimals < casas && !tooLong; ++decimals) {
    if (v != 0 && ++digits > 18) tooLong = true;
    v *= 10;
  }
  // An integer column holds less than 18 digits: past its range, the number does not fit either,
  // and the refusal gives the range (such a number may have no more digits than the range's ends).
  const qint64 range = d.type == SQL_SHORT ? 32767 : d.type == SQL_LONG ? 2147483647 : 0;
  const bool outOfRange = range > 0 && (tooLong || v > range + (negative ? 1 : 0));
  if (outOfRange) tooLong = true;
  if (!beyond && !tooLong) {
    value = negative ? -v : v;
    return true;
  }
  // Text the engine would round (more decimals than the column keeps, or more digits than a
  // 64-bit number holds): refused when the statement wants exact numbers.
  if (!exactNumbers_) return false;
  // The number is quoted by its start: it may be of any length.
  const QString quote = quoted(QString::fromLatin1(t.first(std::min<qsizetype>(t.size(), 100))), t.size());
  const QString where = d.field.isEmpty() ? QStringLiteral("no campo") : QStringLiteral("no campo ") + d.field;
  if (outOfRange) {
    throw ValueError(QStringLiteral("o número %1 é %2").arg(quote, beyondRange(negative, -range - 1, range, casas, d.field)),
                     int(i), 0, 0, ValueError::Problem::OutOfRange, beyondRange(negative, -range - 1, range, casas));
  }
  if (tooLong)
    throw ValueError(QStringLiteral("o número %1 tem mais dígitos do que cabem %2").arg(quote, where), int(i), 0, 0,
                     ValueError::Problem::TooManyDigits);
  throw ValueError(QStringLiteral("o número %1 tem mais casas decimais do que as %2 que cabem %3")
                       .arg(quote)
                       .arg(casas)
                       .arg(where),
                   int(i), 0, casas, ValueError::Problem::TooManyDecimals);
}

// The message sent with the parameters: each parameter's type follows its value (a text goes
// as VARCHAR and the server converts it to the column's type, but a decimal text bound to an
// integer or fixed-point column goes as that number), a null keeps the described type.
void Statement::buildInput() {
  Status st;
  const unsigned n = unsigned(params_.size());
  if (n == 0) return;
  // Shape: per parameter, (kind, length or scale); the metadata is rebuilt only when it changes.
  std::vector<int>& shape = shape_;
  shape.assign(size_t(n) * 2, 0);
  std::vector<qint64>& fixedPoint = fixedPoint_;
  fixedPoint.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    const Param& p = params_[i];
    int kind = 0, len = 0;
    if (p.isNull) kind = 0;
    else if (p.isText) {
      if (described_[i].type == SQL_BLOB) kind = 10;
      else if (qint64 v; fixedPointValue(i, v)) {
        kind = 8;
        len = described_[i].scale;
        fixedPoint[i] = v;
      } else {
        checkTextFits(i);
        kind = 1;
        len = int(p.bytes.size());
        // Round up so that most rows share one message layout.
        len = len <= 32 ? 32 : std::min(kMaxVarchar, (len + 255) / 256 * 256);
      }
    } else {
      switch (p.value.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Long: case QMetaType::Short: case QMetaType::UShort: case QMetaType::ULong:
          kind = 2; break;
        case QMetaType::Double: case QMetaType::Float: kind = 3; break;
        case QMetaType::QDate: kind = 4; break;
        case QMetaType::QTime: kind = 5; break;
        case QMetaType::QDateTime: kind = 6; break;
        case QMetaType::Bool: kind = 7; break;
        default:
          throw Error(QStringLiteral("tipo de valor não suportado no parâmetro %1").arg(i + 1));
      }
    }
    shape[i * 2] = kind;
    shape[i * 2 + 1] = len;
  }
  try {
    if (!sendMeta_ || shape != sendShape_) {
      Released<IMetadataBuilder> b(inMeta_->getBuilder(&st));
      for (unsigned i = 0; i < n; ++i) {
        int kind = shape[i * 2];
        switch (kind) {
          case 1:
            b->setType(&st, i, SQL_VARYING + 1);
            b->setLength(&st, i, unsigned(shape[i * 2 + 1]));
            b->setCharSet(&st, i, kCharsetWin1252);
            b->setScale(&st, i, 0);
            break;
          case 2: b->setType(&st, i, SQL_INT64 + 1); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
          case 8:
            b->setType(&st, i, SQL_INT64 + 1);
            b->setLength(&st, i, 8);
            b->setScale(&st, i, shape[i * 2 + 1]);
            break;
          case 3: b->setType(&st, i, SQL_DOUBLE + 1); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
          case 4: b->setType(&st, i, SQL_TYPE_DATE + 1); b->setLength(&st, i, 4); b->setScale(&st, i, 0); break;
          case 5: b->setType(&st, i, SQL_TYPE_TIME + 1); b->setLength(&st, i, 4); b->setScale(&st, i, 0); break;
          case 6: b->setType(&st, i, SQL_TIMESTAMP + 1); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
          case 7: b->setType(&st, i, SQL_BOOLEAN + 1); b->setLength(&st, i, 1); b->setScale(&st, i, 0); break;
          default: {
            unsigned t = inMeta_->getType(&st, i);
            b->setType(&st, i, t | 1);
          }
        }
      }
      IMessageMetadata* m = b->getMetadata(&st);
      if (sendMeta_) sendMeta_->release();
      sendMeta_ = m;
      sendShape_ = shape;
      inBuf_.assign(sendMeta_->getMessageLength(&st), 0);
      sendOffsets_.resize(n);
      sendNullOffsets_.resize(n);
      for (unsigned i = 0; i < n; ++i) {
        sendOffsets_[i] = sendMeta_->getOffset(&st, i);
        sendNullOffsets_[i] = sendMeta_->getNullOffset(&st, i);
      }
    }
    IUtil* util = master()->getUtilInterface();
    unsigned char* buf = inBuf_.data();
    for (unsigned i = 0; i < n; ++i) {
      const Param& p = params_[i];
      auto* nullInd = reinterpret_cast<short*>(buf + sendNullOffsets_[i]);
      unsigned char* data = buf + sendOffsets_[i];
      *nullInd = p.isNull ? -1 : 0;
      if (p.isNull) continue;
      switch (shape[i * 2]) {
        case 1: {
          auto len = static_cast<unsigned short>(p.bytes.size());
          std::memcpy(data, &len, sizeof len);
          std::memcpy(data + 2, p.bytes.constData(), size_t(p.bytes.size()));
          break;
        }
        case 10: {
          ISC_QUAD id;
          OpenBlob blob(db_.attachment()->createBlob(&st, tr_.handle(), &id, 0, nullptr));
          qsizetype pos = 0;
          while (pos < p.bytes.size()) {
            unsigned chunk = unsigned(std::min<qsizetype>(32000, p.bytes.size() - pos));
            blob->putSegment(&st, chunk, p.bytes.constData() + pos);
            pos += chunk;
          }
          blob.close(&st);
          std::memcpy(data, &id, sizeof id);
          break;
        }
        case 2: {
          qint64 v = p.value.toLongLong();
          std::memcpy(data, &v, sizeof v);
          break;
        }
        case 8:
          std::memcpy(data, &fixedPoint[i], sizeof(qint64));
          break;
        case 3: {
          double v = p.value.toDouble();
          std::memcpy(data, &v, sizeof v);
          break;
        }
        case 4: {
          QDate d = p.value.toDate();
          ISC_DATE v = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
          std::memcpy(data, &v, sizeof v);
          break;
        }
        case 5: {
          QTime t = p.value.toTime();
          ISC_TIME v = util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                        unsigned(t.msec() * 10));
          std::memcpy(data, &v, sizeof v);
          break;
        }
        case 6: {
          QDateTime dt = p.value.toDateTime();
          ISC_TIMESTAMP v;
          v.timestamp_date =
              util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
          v.timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                              unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
          std::memcpy(data, &v, sizeof v);
          break;
        }
        case 7: {
          unsigned char v = p.value.toBool() ? 1 : 0;
          *data = v;
          break;
        }
      }
    }
  } catch (const FbException& e) {
    raise(e);
  }
}

void Statement::execute() {
  checkOpen("execute");
  if (isSelect()) {
    runThrough();
    return;
  }
  if (cursor_) closeCursor();
  buildInput();
  Status st;
  try {
    IMessageMetadata* out = outMeta_ && !columns_.empty() ? outMeta_ : nullptr;
    stmt_->execute(&st, tr_.handle(), params_.empty() ? nullptr : sendMeta_, params_.empty() ? nullptr : inBuf_.data(),
                   out, out ? outBuf_.data() : nullptr);
    if (out) readRow();
  } catch (const FbException& e) {
    raise(e);
  }
}

void Statement::open() {
  checkOpen("open");
  if (cursor_) closeCursor();
  buildInput();
  Status st;
  try {
    cursor_ = stmt_->openCursor(&st, tr_.handle(), params_.empty() ? nullptr : sendMeta_,
                                params_.empty() ? nullptr : inBuf_.data(), outMeta_, 0);
    tr_.addEndListener(this, [this] {
      // The cursor dies with its transaction.
      if (cursor_) {
        cursor_->release();
        cursor_ = nullptr;
      }
    });
  } catch (const FbException& e) {
    raise(e);
  }
}

void Statement::runThrough() {
  open();
  Status st;
  try {
    // The first row is kept for value(); the others are only fetched, so that whatever the
    // statement does row by row (a selectable procedure, a generator in the select list) is done.
    const bool any = cursor_->fetchNext(&st, outBuf_.data()) == IStatus::RESULT_OK;
    if (any) {
      readRow();
      while (cursor_->fetchNext(&st, outBuf_.data()) == IStatus::RESULT_OK) {
      }
    }
    closeCursor();
    if (!any) row_.clear();
  } catch (const FbException& e) {
    closeCursor();
    raise(e);
  }
}

bool Statement::fetch() {
  if (!cursor_) return false;
  Status st;
  try {
    if (cursor_->fetchNext(&st, outBuf_.data()) != IStatus::RESULT_OK) return false;
    readRow();
    return true;
  } catch (const FbException& e) {
    raise(e);
  }
}

void Statement::closeCursor() {
  tr_.removeEndListener(this);
  if (!cursor_) return;
  const EngineCall call;
  IStatus* s = master()->getStatus();
  CheckStatusWrapper w(s);
  cursor_->close(&w);
  if (w.getState() & IStatus::STATE_ERRORS) cursor_->release();
  s->dispose();
  cursor_ = nullptr;
}

int Statement::columnIndex(const QString& name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QVariant Statement::value(int column) const {
  if (column < 0 || column >= int(row_.size())) return QVariant();
  return row_[column];
}

void Statement::readRow() {
  IUtil* util = master()->getUtilInterface();
  const unsigned char* buf = outBuf_.data();
  row_.resize(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    if (*reinterpret_cast<const short*>(buf + outNullOffsets_[i])) {
      row_[i] = QVariant();
      continue;
    }
    const unsigned char* d = buf + outOffsets_[i];
    switch (c.sqlType) {
      case SQL_SHORT: {
        short v;
        std::memcpy(&v, d, sizeof v);
        row_[i] = c.scale < 0 ? QVariant(qint64(v)) : QVariant(int(v));
        break;
      }
      case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, d, sizeof v);
        row_[i] = c.scale < 0 ? QVariant(qint64(v)) : QVariant(int(v));
        break;
      }
      case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, d, sizeof v);
        row_[i] = QVariant(v);
        break;
      }
      case SQL_FLOAT: {
        float v;
        std::memcpy(&v, d, sizeof v);
        row_[i] = QVariant(double(v));
        break;
      }
      case SQL_DOUBLE:
      case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, d, sizeof v);
        row_[i] = QVariant(v);
        break;
      }
      case SQL_TEXT:
        row_[i] = fromWin1252(reinterpret_cast<const char*>(d), c.length);
        break;
      case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, d, sizeof len);
        row_[i] = fromWin1252(reinterpret_cast<const char*>(d + 2), len);
        break;
      }
      case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, d, sizeof v);
        unsigned y, m, dd;
        util->decodeDate(v, &y, &m, &dd);
        row_[i] = QDate(int(y), int(m), int(dd));
        break;
      }
      case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, d, sizeof v);
        unsigned h, m, s, f;
        util->decodeTime(v, &h, &m, &s, &f);
        row_[i] = QTime(int(h), int(m), int(s), int(f / 10));
        break;
      }
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, d, sizeof v);
        unsigned y, m, dd, h, mi, s, f;
        util->decodeDate(v.timestamp_date, &y, &m, &dd);
        util->decodeTime(v.timestamp_time, &h, &mi, &s, &f);
        row_[i] = QDateTime(QDate(int(y), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10)));
        break;
      }
      case SQL_BOOLEAN:
        row_[i] = QVariant(bool(*d));
        break;
      case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, d, sizeof id);
        Status st;
        QByteArray bytes;
        try {
          OpenBlob blob(db_.attachment()->openBlob(&st, tr_.handle(), &id, 0, nullptr));
          char seg[32768];
          for (;;) {
            unsigned got = 0;
            int r = blob->getSegment(&st, sizeof seg, seg, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) bytes.append(seg, got);
            else break;
          }
          blob.close(&st);
        } catch (const FbException& e) {
          raise(e);
        }
        row_[i] = c.type == FieldType::TextBlob ? QVariant(fromWin1252(bytes)) : QVariant(bytes);
        break;
      }
      default:
        row_[i] = QVariant();
    }
  }
}

// ---------------------------------------------------------------- Query

Query::Query(QObject* parent) : QObject(parent) {}
Query::Query(Database* db, Transaction* tr, QObject* parent) : QObject(parent), db_(db), tr_(tr) {}
Query::~Query() {
  if (tr_) tr_->removeBeforeEndListener(this);
}

void Query::open() {
  close();
  ++borrowing_;
  if (!db_ || !tr_) throw Error(QStringLiteral("consulta sem banco de dados ou transação"));
  auto s = std::make_unique<Statement>(*db_, *tr_);
  QString text = sql_.join(QLatin1Char('\n'));
  s->prepare(text);
  s->bindAll(params_);
  if (s->isSelect()) s->open();
  else s->execute();
  columns_ = s->columns();
  rows_.clear();
  eofReached_ = !s->cursorOpen();
  cur_ = 0;
  stmt_ = std::move(s);
  // A transaction that ends (a hard commit or rollback) closes the cursor: the rest of the rows
  // are read first, so that no grid shows a cut result as if it were whole.
  if (!eofReached_)
    tr_->addBeforeEndListener(this, [this] {
      try {
        fetchAll();
      } catch (...) {
      }
    });
  fetchMore(kChunk);
  emit opened();
}

void Query::close() {
  if (!stmt_) return;
  if (tr_) tr_->removeBeforeEndListener(this);
  emit aboutToClose();
  stmt_.reset();
  rows_.clear();
  rows_.shrink_to_fit();
  columns_.clear();
  eofReached_ = false;
  cur_ = 0;
}

int Query::fieldIndex(const QString& name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int Query::fetchMore(int count) {
  if (!stmt_ || eofReached_) return 0;
  int added = 0;
  const int n = fieldCount();
  while (added < count) {
    if (!stmt_->cursorOpen())
      throw Error(QStringLiteral("a consulta perdeu seu cursor com o fim da transação depois de %1 linha(s); "
                                 "abra a consulta de novo")
                      .arg(thousands(rows_.size())));
    if (!stmt_->fetch()) {
      eofReached_ = true;
      stmt_->closeCursor();
      if (tr_) tr_->removeBeforeEndListener(this);
      break;
    }
    std::vector<QVariant> row(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) row[size_t(c)] = stmt_->value(c);
    rows_.push_back(std::move(row));
    ++added;
  }
  return added;
}

void Query::fetchAll() {
  while (!eofReached_ && fetchMore(kChunk) > 0) {
  }
}

bool Query::isEmpty() {
  ensureRow(0);
  return rows_.empty();
}

void Query::ensureRow(int row) {
  while (row >= rowCount() && !eofReached_ && active())
    if (fetchMore(kChunk) == 0) break;
}

QVariant Query::fieldValue(const QString& name) const {
  int i = fieldIndex(name);
  if (i < 0) throw Error(QStringLiteral("campo %1 não encontrado").arg(name));
  if (eof()) return QVariant();
  return rows_[cur_][i];
}

QString Query::fieldText(const QString& name) const {
  int i = fieldIndex(name);
  if (i < 0) throw Error(QStringLiteral("campo %1 não encontrado").arg(name));
  if (eof()) return QString();
  return displayText(rows_[cur_][i], columns_[i]);
}

qint64 Query::fieldInt(const QString& name) const { return fieldValue(name).toLongLong(); }

}  // namespace fb

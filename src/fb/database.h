#pragma once
// A small layer over the Firebird client's object interface: a connection, its transactions,
// prepared statements with bound parameters, and buffered queries read by column name.
// Texts cross the connection as Windows-1252 (the connection's character set).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "fb/error.h"

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace fb {

class Transaction;

// What a column holds, as the program reads it.
enum class FieldType { Integer, BigInt, Numeric, Double, Text, Date, Time, Timestamp, TextBlob, Blob, Boolean, Unknown };

struct Column {
  QString name;      // the column's alias as the statement names it
  QString relation;  // the table it comes from, when it comes from one
  FieldType type = FieldType::Unknown;
  int sqlType = 0;   // the client's SQL_* code, without the null flag
  int scale = 0;     // negative for scaled numerics: the value is raw * 10^scale
  unsigned length = 0;
};

// Formats a value the way the grids and exports show it (Brazilian settings: decimal comma,
// dd/mm/yyyy dates). A null gives an empty text.
QString displayText(const QVariant& value, const Column& column);

// How the engine writes a database's pages. On: each page reaches the disk before the engine goes
// on (what a database in use needs). Off: the system writes them when it likes (fast; for a new
// database built in a file that takes its name only when complete). Keep: as the file says.
enum class ForcedWrites { Keep, On, Off };

// Raised by attach when the database's file does not exist (locally or on the server).
class DatabaseNotFound : public Error {
 public:
  using Error::Error;
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Names and texts of the connection reach the client as UTF-8 (its UTF-8 file-name option), so
  // a database in a folder with accents opens. A name is a path or "server:path".
  // Creates the file (page size, dialect 3, default character set WIN1252) and stays attached.
  void create(const QString& name, const QString& user, const QString& password, int pageSize = 4096,
              ForcedWrites writes = ForcedWrites::On);
  // Attaches; writes other than Keep also switch the database's forced writes (owner or SYSDBA).
  void attach(const QString& name, const QString& user, const QString& password,
              ForcedWrites writes = ForcedWrites::Keep);
  void detach();  // nothing when not attached
  // Drops the attached database: the engine removes its file.
  void drop();
  // Drops a database that is not attached, attaching without the connection's character set: a
  // creation that failed half-way may have left a file that does not know it yet.
  static void drop(const QString& name, const QString& user, const QString& password);
  bool connected() const { return attachment_ != nullptr; }
  // The name the database was opened by, and (a local one) the path it led to then, every link
  // followed: what stands beside the database (its import lock) is found by the latter.
  const QString& name() const { return name_; }
  const QString& path() const { return path_; }
  // What the last attachment did to the database's file that its user should be told (its file, open
  // to other users, was left to the user alone: see closeDatabaseFile); empty when nothing.
  const QString& notice() const { return notice_; }

  // Names of the tables (no views), trailing blanks removed, in name order.
  QStringList tableNames(Transaction& tr, bool includeSystem = false);

  Firebird::IAttachment* attachment() const { return attachment_; }
  static Firebird::IMaster* master();
  // The embedded engine's folder (its configuration, plugins and modules) that this process uses:
  // FIREBIRD when the environment sets it, else the program's own beside it; empty when neither.
  static QString engineRoot();
  // Makes, in the empty folder dest, a copy of this process's engine folder whose configuration
  // runs the engine in serverMode ("Super": one process holds a database alone). False when it
  // cannot be made.
  static bool makeEngineRoot(const QString& dest, const QString& serverMode);
  // Stops the client and the embedded engine, whose threads would otherwise still run while the
  // program's static objects are destroyed at its end. Called last, once every connection is closed.
  static void shutdownEngine();

 private:
  // Ends an attachment that must not be used (dropping the database it made, `dropDatabase`),
  // whatever the engine says, and forgets it.
  void letGo(bool dropDatabase);
  Firebird::IAttachment* attachment_ = nullptr;
  QString name_;
  QString path_;
  QString notice_;
  QString inUse_;  // the path noted in use for the attachment (fb/chamadas.h)
};

class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Database& database() const { return db_; }
  void start();  // nothing when already started
  void commit();
  void commitRetaining();
  void rollback();
  void rollbackRetaining();
  bool active() const { return handle_ != nullptr; }
  Firebird::ITransaction* handle();  // starts the transaction when needed

  // Called when the transaction ends (commit, rollback): open cursors die with it.
  void addEndListener(void* owner, std::function<void()> f);
  void removeEndListener(void* owner);
  // Called before the end listeners, while the transaction's cursors still live.
  void addBeforeEndListener(void* owner, std::function<void()> f);
  void removeBeforeEndListener(void* owner);

 private:
  void ended();
  Database& db_;
  Firebird::ITransaction* handle_ = nullptr;
  std::vector<std::pair<void*, std::function<void()>>> endListeners_;
  std::vector<std::pair<void*, std::function<void()>>> beforeEndListeners_;
};

// One SQL statement, prepared once and executed many times. Parameters are '?' markers,
// bound by position (0-based) with QVariant values: null, QString (converted to
// Windows-1252), QByteArray (text already in Windows-1252), integers, double, QDate, QTime,
// QDateTime, bool. The server converts a bound text into the column's type and refuses it with
// its own message when it does not fit.
class Statement {
 public:
  Statement(Database& db, Transaction& tr);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void prepare(const QString& sql);
  bool prepared() const { return stmt_ != nullptr; }
  const QString& sql() const { return sql_; }
  bool isSelect() const;
  int paramCount() const { return int(params_.size()); }
  // Binds one value per marker; a count that differs from the markers is an error.
  void bindAll(const QVariantList& values);
  void bind(int index, const QVariant& value);
  void bind(int index, QByteArray win1252Text);
  void bindNull(int index);
  void clearBindings();
  // A decimal text bound to an integer or fixed-point column goes as that number. By default a
  // value with more decimals than the column keeps is rounded by the engine, as its literal would
  // be; with exact numbers on it is refused instead (an import stores only what its file says).
  void setExactNumbers(bool exact) { exactNumbers_ = exact; }

  // Runs the statement once. A select of any number of rows is run through its cursor, which is
  // then closed: value() reads its first row (none when it had none). EXECUTE PROCEDURE and
  // RETURNING give their single row to value().
  void execute();
  // Runs a select and leaves its cursor open; fetch() moves to the next row.
  void open();
  bool fetch();
  void closeCursor();
  bool cursorOpen() const { return cursor_ != nullptr; }
  const std::vector<Column>& columns() const { return columns_; }
  int columnIndex(const QString& name) const;  // -1 when absent (letter case ignored)
  QVariant value(int column) const;            // of the current row
  void free();

 private:
  // What the statement expects at a marker: type, length in bytes, and the column it feeds.
  struct Described {
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    QString field;
  };
  struct Param {
    QVariant value;
    QByteArray bytes;  // Windows-1252 text for text values
    bool isNull = true;
    bool isText = false;
    // A text longer than its column can take, left unconverted: its length, for the refusal.
    qsizetype tooLong = 0;
  };
  void buildInput();
  void readRow();
  void runThrough();
  void checkOpen(const char* what) const;
  void checkTextFits(unsigned index);
  bool bindLongText(unsigned index, const QString& text);
  bool fixedPointValue(unsigned index, qint64& value);

  Database& db_;
  Transaction& tr_;
  QString sql_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IResultSet* cursor_ = nullptr;
  Firebird::IMessageMetadata* inMeta_ = nullptr;     // as the statement describes its parameters
  Firebird::IMessageMetadata* sendMeta_ = nullptr;   // what we send (types follow the values)
  Firebird::IMessageMetadata* outMeta_ = nullptr;
  std::vector<int> sendShape_;
  std::vector<unsigned> sendOffsets_, sendNullOffsets_;  // of sendMeta_, read once per shape
  std::vector<int> shape_;             // the shape of the values being sent (reused row after row)
  std::vector<qint64> fixedPoint_;     // their fixed-point numbers
  std::vector<unsigned char> inBuf_, outBuf_;
  std::vector<Param> params_;
  bool exactNumbers_ = false;
  std::vector<Described> described_;
  std::vector<Column> columns_;
  std::vector<unsigned> outOffsets_, outNullOffsets_;
  std::vector<QVariant> row_;
  unsigned type_ = 0;
};

// A buffered, read-only query: SQL lines, opened on a connection and transaction, whose rows
// are fetched in chunks into memory and read by row and column.
class Query : public QObject {
  Q_OBJECT
 public:
  explicit Query(QObject* parent = nullptr);
  Query(Database* db, Transaction* tr, QObject* parent = nullptr);
  ~Query() override;

  void setDatabase(Database* db) { db_ = db; }
  void setTransaction(Transaction* tr) { tr_ = tr; }
  Database* database() const { return db_; }
  Transaction* transaction() const { return tr_; }

  QStringList& sql() { return sql_; }
  const QStringList& sql() const { return sql_; }
  // Bound values of '?' markers, by position.
  QVariantList& params() { return params_; }

  void open();   // prepares, executes and fetches the first chunk
  void close();  // nothing when closed
  bool active() const { return stmt_ != nullptr; }
  // Grows by one at every opening: a grid bound to one opening knows when the query was reused.
  quint64 borrowing() const { return borrowing_; }

  int fieldCount() const { return int(columns_.size()); }
  const std::vector<Column>& columns() const { return columns_; }
  const Column& column(int i) const { return columns_.at(i); }
  int fieldIndex(const QString& name) const;  // -1 when absent (letter case ignored)

  // Rows fetched so far; more come with fetchMore until allFetched.
  int rowCount() const { return int(rows_.size()); }
  bool allFetched() const { return eofReached_; }
  int fetchMore(int count = kChunk);  // rows added
  void fetchAll();
  const QVariant& value(int row, int col) const { return rows_[row][col]; }
  QString text(int row, int col) const { return displayText(rows_[row][col], columns_[col]); }

  // Data-set style cursor over the rows (fetching as it goes).
  void first() { cur_ = 0; ensureRow(0); }
  void next() { ++cur_; ensureRow(cur_); }
  bool eof() const { return cur_ >= rowCount(); }
  bool isEmpty();
  int recNo() const { return cur_; }
  void moveTo(int row) { cur_ = row; ensureRow(row); }
  QVariant fieldValue(const QString& name) const;  // of the current row; throws when absent
  QString fieldText(const QString& name) const;
  qint64 fieldInt(const QString& name) const;

  // Record filter, as a data set has one; the pool resets both when a query comes back.
  bool filtered = false;
  std::function<bool(const Query&, int row)> onFilterRecord;

  static constexpr int kChunk = 1000;

 signals:
  void aboutToClose();
  void opened();

 private:
  void ensureRow(int row);
  Database* db_ = nullptr;
  Transaction* tr_ = nullptr;
  QStringList sql_;
  QVariantList params_;
  std::unique_ptr<Statement> stmt_;
  std::vector<Column> columns_;
  std::vector<std::vector<QVariant>> rows_;
  bool eofReached_ = false;
  int cur_ = 0;
  quint64 borrowing_ = 0;
};

}  // namespace fb

/*
 * Wraps SQLite's C handles in owning objects and turns its error codes into SqliteError
 * exceptions. A Database owns the connection and hands out Statements, which keep a plain pointer
 * to it for their error messages. A statement is bound, stepped and read row by row, then reset
 * before it is bound again. An ImmediateTransaction borrows a Database, which must outlive it.
 * Connections are opened without SQLite's own mutex, so two threads must not use one connection,
 * or its statements, at the same time.
 */
#include "platform/store/sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace bh::store::sql {

namespace {

// The connection's message is copied at once, because a later call on the same connection may
// replace it. With no connection, only the general text for the code is available.
[[noreturn]] void fail(sqlite3* db, int rc, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw SqliteError(rc, message);
}

}  // namespace

// The length is passed along, so the view needs no terminating zero. Only the first statement in
// the text is compiled, as the pointer to the rest is not asked for.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, "prepare");
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // Frees the statement held so far, which would leak once its pointer is overwritten.
    // Finalizing null does nothing, so an empty target works too.
    sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::int64_t value) {
  int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> blob) {
  // A zero-length blob must still be a blob, not NULL.
  static constexpr std::uint8_t kEmpty = 0;
  const void* data = blob.empty() ? &kEmpty : blob.data();
  int rc = sqlite3_bind_blob(stmt_, index, data, static_cast<int>(blob.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
  return *this;
}

Statement& Statement::bindNull(int index) {
  int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Ends the failed execution, so the statement can be run again and does not stay active on the
  // connection.
  sqlite3_reset(stmt_);
  fail(db_, rc, "step");
}

// Any rows are stepped over unread. The closing reset clears the bindings, so a reused statement
// needs each parameter bound again before the next run.
void Statement::run() {
  while (step()) {
  }
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // SQLite's reset keeps bound values; clearing them turns a parameter forgotten in the next round
  // into NULL instead of the previous round's value.
  sqlite3_clear_bindings(stmt_);
}

int Statement::columnType(int index) const { return sqlite3_column_type(stmt_, index); }
std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }
double Statement::columnDouble(int index) const { return sqlite3_column_double(stmt_, index); }

std::string Statement::columnText(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  // Asked for after the text, since fetching the text may convert the value and change its byte
  // count.
  int size = sqlite3_column_bytes(stmt_, index);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<std::uint8_t> Statement::columnBlob(int index) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
  int size = sqlite3_column_bytes(stmt_, index);
  // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give an
  // empty vector; columnType tells them apart.
  return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

Database::Database(const std::filesystem::path& file) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = std::string("open ") + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // SQLite usually hands back a handle even when opening fails. The destructor does not run for
    // a constructor that throws, so it must be closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, message);
  }
  // From here on errors carry extended codes, with the primary code in the low byte: 517
  // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
  sqlite3_extended_result_codes(db_, 1);
}

Database Database::readOnly(const std::filesystem::path& file, bool immutable) {
  Database db;
  const std::string uri = "file:" + file.string() + (immutable ? "?immutable=1" : "?mode=ro");
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(uri.c_str(), &db.db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "open " + file.string() + " read-only: " + (db.db_ ? sqlite3_errmsg(db.db_) : sqlite3_errstr(rc));
    sqlite3_close(db.db_);
    db.db_ = nullptr;
    throw SqliteError(rc, message);
  }
  sqlite3_extended_result_codes(db.db_, 1);
  return db;
}

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Database::~Database() { close(); }

void Database::close() {
  if (db_) {
    // The v2 form accepts statements that are still alive: the connection is released when the
    // last of them is finalized, so a Database may go before its Statements.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Database::exec(std::string_view sql) {
  // sqlite3_exec needs a zero-terminated string, which a view does not promise.
  std::string text(sql);
  char* error = nullptr;
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // Copied before the free below, as SQLite allocated the text.
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(rc, message);
  }
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

// Numbers arrive as text, so a count of none reads "0". A row whose first column is NULL gives an
// empty string, not nullopt.
std::optional<std::string> Database::queryText(std::string_view sql) {
  Statement statement(db_, sql);
  if (!statement.step()) return std::nullopt;
  return statement.columnText(0);
}

int Database::changes() const { return sqlite3_changes(db_); }

// If BEGIN throws, the object was never built and its destructor does not run, so no ROLLBACK is
// sent for a transaction that never started.
ImmediateTransaction::ImmediateTransaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

ImmediateTransaction::~ImmediateTransaction() {
  if (!done_) {
    try {
      db_.exec("ROLLBACK");
    } catch (const SqliteError&) {
      // Already rolled back by SQLite after a failed statement.
    }
  }
}

void ImmediateTransaction::commit() {
  db_.exec("COMMIT");
  // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace bh::store::sql

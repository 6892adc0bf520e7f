#pragma once
// A thin RAII layer over SQLite for the stores. Failures throw SqliteError;
// the stores catch it at their public surface and report results instead.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bh::store::sql {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binding (1-based, as SQLite counts). Blobs and texts are copied.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, std::span<const std::uint8_t> blob);
  Statement& bindNull(int index);

  // Steps once; true when a row is ready, false when done.
  bool step();
  // Steps to completion (for statements without rows) and resets.
  void run();
  void reset();

  int columnType(int index) const;  // SQLITE_INTEGER, SQLITE_FLOAT, ...
  std::int64_t columnInt(int index) const;
  double columnDouble(int index) const;
  std::string columnText(int index) const;
  std::vector<std::uint8_t> columnBlob(int index) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  Database() = default;
  // Opens (creating) a database file read-write. ":memory:" opens a private
  // in-memory database.
  explicit Database(const std::filesystem::path& file);
  // Opens an existing file read-only; `immutable` also promises SQLite that
  // nobody changes it (needed for a WAL file in a folder that cannot be
  // written, where SQLite cannot make its shared-memory index).
  static Database readOnly(const std::filesystem::path& file, bool immutable);
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  bool isOpen() const { return db_ != nullptr; }
  void close();

  void exec(std::string_view sql);
  Statement prepare(std::string_view sql);
  // The first column of the first row, as text; nullopt when no row.
  std::optional<std::string> queryText(std::string_view sql);
  // Number of rows changed by the last statement.
  int changes() const;

 private:
  sqlite3* db_ = nullptr;
};

// Runs a transaction: BEGIN IMMEDIATE (so writers queue instead of failing
// half-way), COMMIT on success, ROLLBACK when the scope exits by exception or
// without commit().
class ImmediateTransaction {
 public:
  explicit ImmediateTransaction(Database& db);
  ~ImmediateTransaction();
  void commit();
  ImmediateTransaction(const ImmediateTransaction&) = delete;
  ImmediateTransaction& operator=(const ImmediateTransaction&) = delete;

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace bh::store::sql

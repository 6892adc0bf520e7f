/*
 * Stores the best score of each name per application and board in one SQLite table and answers
 * ranking queries from it. Opening the store applies the schema and prepares the statements that
 * later calls share, and yields an object only when all of that worked. A call binds a statement,
 * steps it, reads its columns and resets it for the next use. The connection is opened without
 * SQLite's own mutex and the statements are shared, so calls must not overlap across threads.
 */
#include "server/leaderboards.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace bh::server {

namespace {

// A prepared statement, reset after each use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, int64_t value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  int step() { return sqlite3_step(stmt_); }
  // Needed after each use: SQLite rejects new bindings on a statement that was stepped and not
  // reset, and a SELECT left on a row keeps its read transaction open.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " app TEXT NOT NULL, board TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL, updated INTEGER NOT NULL,"
    " PRIMARY KEY (app, board, name));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (app, board, score DESC, updated);";

}  // namespace

struct Leaderboards::Db {
  sqlite3* handle = nullptr;
  std::unique_ptr<Statement> upsert, boardExists, boardCount, top, own;
  // The statements go first because sqlite3_close refuses with SQLITE_BUSY while any are left, and
  // the members would otherwise be destroyed only after this body.
  ~Db() {
    upsert.reset();
    boardExists.reset();
    boardCount.reset();
    top.reset();
    own.reset();
    if (handle) sqlite3_close(handle);
  }
};

std::unique_ptr<Leaderboards> Leaderboards::open(const std::string& dataDir, std::string& error) {
  auto db = std::make_unique<Db>();
  std::string path = ":memory:";
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      error = "cannot create the data folder " + dataDir + ": " + ec.message();
      return nullptr;
    }
    path = (std::filesystem::path(dataDir) / "leaderboards.db").string();
  }
  // SQLite usually sets the handle even when opening fails; it carries the error text, and Db
  // closes it on the early return.
  if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db->handle ? sqlite3_errmsg(db->handle) : "out of memory");
    return nullptr;
  }
  // Waits up to a second for another connection's lock before giving up; the calling thread is
  // blocked meanwhile.
  sqlite3_busy_timeout(db->handle, 1000);
  char* message = nullptr;
  // A file gets its journal settings first and the schema in a second exec; a memory store needs
  // only the schema. SQLite reads a file's contents lazily, so a file that is not a database shows
  // up here and not at the open.
  const char* setup = dataDir.empty() ? kSchema : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  if (sqlite3_exec(db->handle, setup, nullptr, nullptr, &message) != SQLITE_OK ||
      (!dataDir.empty() && sqlite3_exec(db->handle, kSchema, nullptr, nullptr, &message) != SQLITE_OK)) {
    error = path + " is not a leaderboard store: " + (message ? message : "unknown error");
    sqlite3_free(message);
    return nullptr;
  }
  // With 50 stored, posting 70 rewrites the row, while 50 or 30 fails the WHERE and leaves score
  // and time alone. Keeping the old time is what lists the earlier of two equal scores first.
  db->upsert = std::make_unique<Statement>(
      db->handle,
      "INSERT INTO scores (app, board, name, score, updated) VALUES (?1, ?2, ?3, ?4, ?5)"
      " ON CONFLICT (app, board, name) DO UPDATE SET score = excluded.score, updated = excluded.updated"
      " WHERE excluded.score > scores.score");
  db->boardExists = std::make_unique<Statement>(db->handle, "SELECT 1 FROM scores WHERE app = ?1 AND board = ?2 LIMIT 1");
  db->boardCount = std::make_unique<Statement>(db->handle, "SELECT COUNT(DISTINCT board) FROM scores WHERE app = ?1");
  // A rank is one more than the number of strictly higher scores, so 90, 80, 80, 70 rank 1, 2, 2,
  // 4.
  db->top = std::make_unique<Statement>(
      db->handle,
      "SELECT name, score, (SELECT COUNT(*) FROM scores b WHERE b.app = a.app AND b.board = a.board AND b.score > "
      "a.score) + 1 FROM scores a WHERE app = ?1 AND board = ?2 ORDER BY score DESC, updated, name LIMIT ?3");
  db->own = std::make_unique<Statement>(
      db->handle,
      "SELECT score, (SELECT COUNT(*) FROM scores b WHERE b.app = a.app AND b.board = a.board AND b.score > "
      "a.score) + 1 FROM scores a WHERE app = ?1 AND board = ?2 AND name = ?3");
  for (auto* s : {db->upsert.get(), db->boardExists.get(), db->boardCount.get(), db->top.get(), db->own.get()})
    if (!s->ok()) {
      error = std::string("cannot prepare the leaderboard queries: ") + sqlite3_errmsg(db->handle);
      return nullptr;
    }
  return std::unique_ptr<Leaderboards>(new Leaderboards(std::move(db)));
}

Leaderboards::Leaderboards(std::unique_ptr<Db> db) : db_(std::move(db)) {}
Leaderboards::~Leaderboards() = default;

Leaderboards::Posted Leaderboards::post(const std::string& app, const std::string& board, const std::string& name,
                                        int32_t score, int maxBoards) {
  Statement& exists = *db_->boardExists;
  exists.bind(1, app).bind(2, board);
  const bool known = exists.step() == SQLITE_ROW;
  exists.reset();
  // Only a new board is held against the limit, so an application that has reached maxBoards can
  // still post to its existing boards.
  if (!known) {
    Statement& count = *db_->boardCount;
    count.bind(1, app);
    const int64_t boards = count.step() == SQLITE_ROW ? count.integer(0) : 0;
    count.reset();
    if (boards >= maxBoards) return Posted::TooManyBoards;
  }
  const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  Statement& upsert = *db_->upsert;
  upsert.bind(1, app).bind(2, board).bind(3, name).bind(4, int64_t{score}).bind(5, nowMs);
  const int rc = upsert.step();
  upsert.reset();
  if (rc != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_->handle);
    return Posted::Failed;
  }
  // An insert or a better score changes one row; a score stopped by the upsert's WHERE changes
  // none and still ends in SQLITE_DONE.
  return sqlite3_changes(db_->handle) > 0 ? Posted::Improved : Posted::Kept;
}

std::vector<BoardEntry> Leaderboards::top(const std::string& app, const std::string& board, int count) {
  std::vector<BoardEntry> out;
  Statement& q = *db_->top;
  q.bind(1, app).bind(2, board).bind(3, int64_t{count});
  // The query yields name, score, rank, while BoardEntry takes rank, name, score, hence the column
  // order 2, 0, 1.
  while (q.step() == SQLITE_ROW)
    out.push_back(BoardEntry{static_cast<int32_t>(q.integer(2)), q.text(0), static_cast<int32_t>(q.integer(1))});
  q.reset();
  return out;
}

BoardEntry Leaderboards::find(const std::string& app, const std::string& board, const std::string& name) {
  BoardEntry e;
  e.name = name;
  Statement& q = *db_->own;
  q.bind(1, app).bind(2, board).bind(3, name);
  if (q.step() == SQLITE_ROW) {
    e.score = static_cast<int32_t>(q.integer(0));
    e.rank = static_cast<int32_t>(q.integer(1));
  }
  q.reset();
  return e;
}

}  // namespace bh::server

#include "platform/store/store_file.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "platform/store/data_dir.h"
#include "platform/store/move_aside.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMetaSchema = "CREATE TABLE IF NOT EXISTS meta(k TEXT PRIMARY KEY, v BLOB NOT NULL) WITHOUT ROWID;";
constexpr std::string_view kCheckMessage = "bolthaven store check";

// A keyed hash of a fixed message: the same install key gives the same 32 bytes on every run, so a
// file can be matched to its key without holding the key. Changing the message or the length would
// make existing files fail the check.
std::vector<std::uint8_t> keyCheck(const InstallKey& key) {
  auto subkey = key.derive(InstallKey::Purpose::StoreCheck);
  std::vector<std::uint8_t> out(32);
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(kCheckMessage.data()),
                     kCheckMessage.size(), subkey.data(), subkey.size());
  sodium_memzero(subkey.data(), subkey.size());
  return out;
}

void configure(sql::Database& db, Durability durability) {
  // Comes first so that later statements can wait up to ten seconds on a lock held by another
  // connection.
  db.exec("PRAGMA busy_timeout=10000");
  auto mode = db.queryText("PRAGMA journal_mode=WAL");
  if (!mode || *mode != "wal") {
    // Without WAL the rollback journal still keeps every commit atomic.
    db.exec("PRAGMA journal_mode=DELETE");
  }
  db.exec(durability == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

void createSchema(sql::Database& db, const StoreFileSpec& spec) {
  // One transaction makes tables and markers appear together. If it is interrupted the file stays
  // empty and the next open sets it up again; tables without a marker would be rejected as
  // foreign.
  sql::ImmediateTransaction tx(db);
  db.exec(kMetaSchema);
  db.exec(spec.schema);
  // OR IGNORE keeps the rows of another process that set the file up between the table count and
  // this transaction.
  auto insert = db.prepare("INSERT OR IGNORE INTO meta(k, v) VALUES(?, ?)");
  insert.bind(1, std::string_view("format")).bind(2, std::string_view(spec.format)).run();
  if (spec.key) insert.bind(1, std::string_view("keycheck")).bindBlob(2, keyCheck(*spec.key)).run();
  tx.commit();
}

// Empty when the file is usable, otherwise why not.
std::optional<std::string> problemWith(sql::Database& db, const StoreFileSpec& spec) {
  auto verdict = db.queryText("PRAGMA quick_check");
  if (!verdict || *verdict != "ok") return "integrity check failed: " + verdict.value_or("no answer");
  auto tables = db.queryText("SELECT count(*) FROM sqlite_schema");
  // No tables at all means a new or zero-length file, which is set up here rather than rejected.
  if (tables && *tables == "0") {
    createSchema(db, spec);
    return std::nullopt;
  }
  // Asked before meta is read, because preparing a SELECT on a missing table would throw and lose
  // this clearer reason.
  auto hasMeta = db.queryText("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='meta'");
  if (!hasMeta || *hasMeta == "0") return std::string("it holds another program's tables");
  auto format = db.prepare("SELECT v FROM meta WHERE k='format'");
  if (!format.step() || format.columnText(0) != spec.format) return "it is not a " + spec.format + " file";
  if (spec.key) {
    auto check = db.prepare("SELECT v FROM meta WHERE k='keycheck'");
    auto expected = keyCheck(*spec.key);
    if (!check.step()) return std::string("its key check is missing");
    auto stored = check.columnBlob(0);
    if (stored.size() != expected.size() || sodium_memcmp(stored.data(), expected.data(), expected.size()) != 0) {
      return std::string("it was sealed with another install key");
    }
  }
  db.exec(spec.schema);  // tables added by later versions
  return std::nullopt;
}

// Opens and checks; on a problem closes the file and returns nullopt with `why`.
std::optional<sql::Database> tryOpen(const fs::path& file, const StoreFileSpec& spec, std::string& why) {
  try {
    ensurePrivateFile(file);
    sql::Database db(file);
    configure(db, spec.durability);
    if (auto problem = problemWith(db, spec)) {
      why = *problem;
      return std::nullopt;
    }
    return db;
  } catch (const sql::SqliteError& e) {
    why = e.what();
  } catch (const std::system_error& e) {
    why = e.what();
  }
  return std::nullopt;
}

// Writes no format or key check rows, since this database vanishes when closed and is never
// reopened.
sql::Database inMemory(const StoreFileSpec& spec) {
  sql::Database db(":memory:");
  db.exec(kMetaSchema);
  db.exec(spec.schema);
  return db;
}

}  // namespace

sql::Database openStoreFile(const fs::path& file, const StoreFileSpec& spec, const Logger& log) {
  std::string why;
  if (auto db = tryOpen(file, spec, why)) return std::move(*db);

  try {
    fs::path aside = moveAside(file);
    log(Severity::Error, spec.what + " " + file.string() + " is damaged or foreign (" + why + "); moved it aside to " +
                             aside.string() + " and started an empty store");
  } catch (const fs::filesystem_error& e) {
    log(Severity::Error, spec.what + " " + file.string() + " is damaged or foreign (" + why +
                             ") and cannot be moved aside (" + e.what() + ")");
  }
  std::string again;
  // Tried even when the move failed; the same file is then checked again.
  if (auto db = tryOpen(file, spec, again)) return std::move(*db);
  log(Severity::Error, spec.what + " " + file.string() + " cannot be created (" + again +
                           "); keeping values in memory only for this run");
  return inMemory(spec);
}

}  // namespace bh::store

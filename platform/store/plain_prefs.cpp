/*
 * Keeps typed preferences in one SQLite table, a row per key, with the type held inside the
 * encoded value. The constructor opens the file and prepares one select and one upsert, which
 * later reads and writes reuse under a single mutex. Because the statements are shared, a call
 * that fails resets its statement before returning. SQLite errors in a read or write end as a log
 * line plus nullopt or false, not as an exception.
 */
#include "platform/store/plain_prefs.h"

#include <mutex>

#include "platform/store/data_dir.h"
#include "platform/store/sqlite.h"
#include "platform/store/store_file.h"
#include "platform/store/value_codec.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

// The value column holds the same tagged bytes as the encrypted store, so a
// value keeps its type; the key stays readable text.
constexpr std::string_view kPlainPrefsSchema =
    "CREATE TABLE IF NOT EXISTS plain_prefs(key TEXT PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID;";

}  // namespace

// The statements are declared after the database they belong to, so they are destroyed before it.
// The mutex covers the bind, step and reset of a statement as one unit.
struct PlainPrefs::Impl {
  Logger log;
  sql::Database db;
  sql::Statement select;
  sql::Statement upsert;
  std::mutex mutex;
  StoreHealth health;

  Impl(const fs::path& dir, Logger logger, Keeping keeping) : log(std::move(logger)) {
    try {
      ensurePrivateDir(dir);
    } catch (const fs::filesystem_error& e) {
      // Only logged: opening the file is still attempted.
      log(Severity::Error, std::string("plain preferences store: ") + e.what());
    }
    db = openStoreFile(fileIn(dir), StoreFileSpec{"plain preferences store", "bolthaven-plain-prefs-1", kPlainPrefsSchema, nullptr,
                                                     keeping == Keeping::Scratch ? Durability::None : Durability::Normal, &health},
                       log);
    select = db.prepare("SELECT value FROM plain_prefs WHERE key = ?");
    upsert = db.prepare("INSERT INTO plain_prefs(key, value) VALUES(?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  }
};

PlainPrefs::PlainPrefs(const fs::path& dataDir, Logger log, Keeping keeping)
    : impl_(std::make_unique<Impl>(dataDir, log ? std::move(log) : defaultLogger(), keeping)) {}

PlainPrefs::~PlainPrefs() = default;

StoreHealth PlainPrefs::health() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->health;
}

fs::path PlainPrefs::fileIn(const fs::path& dataDir) { return dataDir / "plain_prefs.db"; }

std::optional<PrefValue> PlainPrefs::read(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  try {
    auto& select = impl_->select;
    select.bind(1, key);
    std::optional<PrefValue> value;
    bool found = select.step();
    // Decoded while the row is still current, as reset ends it. A row found without a decoded
    // value is logged below; an absent key is not.
    if (found) value = decodeValue(select.columnBlob(0));
    select.reset();
    if (found && !value) {
      impl_->log(Severity::Error, "plain preferences store: the value under key \"" + std::string(key) +
                                      "\" has an unknown layout; reading it as absent");
    }
    return value;
  } catch (const sql::SqliteError& e) {
    impl_->select.reset();
    impl_->log(Severity::Error, std::string("plain preferences store: cannot read a value: ") + e.what());
    return std::nullopt;
  }
}

bool PlainPrefs::write(std::string_view key, const PrefValue& value) {
  std::lock_guard lock(impl_->mutex);
  try {
    // Writing a key again replaces both value and type: after setInt, a setFloat on the same key
    // leaves only the float.
    impl_->upsert.bind(1, key).bindBlob(2, encodeValue(value)).run();
    return true;
  } catch (const sql::SqliteError& e) {
    impl_->upsert.reset();
    impl_->log(Severity::Error, "plain preferences store: cannot keep the value under key \"" + std::string(key) +
                                    "\": " + e.what());
    return false;
  }
}

}  // namespace bh::store

#pragma once
// Opens one store's SQLite file, checking that it is sound and ours. A file
// that is damaged, truncated, foreign or sealed with another install key is
// logged, moved aside and replaced by an empty store; the game never stops
// over it.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/install_key.h"
#include "platform/store/logger.h"
#include "platform/store/sqlite.h"

namespace bh::store {

// How hard a commit is pushed to disk. Normal and Full survive a killed
// process (WAL); Full also survives power loss at the cost of an fsync per
// commit. None never waits for the disk: only for a scratch folder.
enum class Durability { None, Normal, Full };

struct StoreFileSpec {
  std::string what;         // names the store in log lines, e.g. "preferences store"
  std::string format;       // marker kept in the file's meta table
  std::string_view schema;  // CREATE TABLE IF NOT EXISTS statements of the store
  const InstallKey* key = nullptr;  // when set, the file must have been written under this key
  Durability durability = Durability::Normal;
  StoreHealth* health = nullptr;  // what the opening found, for the game to tell the player
};

// Never throws for a bad file. Falls back to an in-memory database (logged as
// an error: nothing will be kept) only when even a fresh file cannot be made.
// A damaged write-ahead log is reported and copied aside (SQLite keeps what
// precedes the damage). A file whose folder cannot be written is opened
// read-only with its stored values, and nothing is moved or lost. A key that
// cannot be reached (InstallKey::unreachable) leaves the file untouched and
// gives an in-memory database.
sql::Database openStoreFile(const std::filesystem::path& file, const StoreFileSpec& spec, const Logger& log);

}  // namespace bh::store

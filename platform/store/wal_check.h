#pragma once
// Checks a store's write-ahead log ("<file>-wal") before SQLite opens the
// file. SQLite replays the log's frames up to the first one that fails its
// checksum and silently drops the rest, so a damaged log rolls the store
// back to an older state (coins earned since the last checkpoint gone)
// without a word. This walks the log the way SQLite does and tells a
// damaged log from a sound one.
#include <filesystem>
#include <optional>
#include <string>

namespace bh::store {

// Empty when there is no log, it is empty, or every frame of its current
// generation checks out; otherwise why it is damaged. A bad frame at the
// very end (nothing of the log's generation after it) may be a write a
// crash cut short rather than damage; it is reported all the same, since
// SQLite drops it and with it whatever it committed.
std::optional<std::string> walDamage(const std::filesystem::path& dbFile);

}  // namespace bh::store

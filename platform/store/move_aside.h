#pragma once
// Damaged files are never deleted: they are renamed out of the way so the
// player (or a developer) can still look at them.
#include <filesystem>

namespace bh::store {

// Renames `file` to "<file>.damaged-<UTC yyyymmddThhmmssZ>" (with "-2", "-3",
// ... when that name is taken) and SQLite's companion files "<file>-wal",
// "<file>-journal" and "<file>-shm" to the same name plus their suffix.
// Returns the new name of `file`. Throws std::filesystem::filesystem_error.
std::filesystem::path moveAside(const std::filesystem::path& file);
// The same names, but copies: the files stay where they are (SQLite goes on
// with what it can read of them). Returns the copy of `file`.
std::filesystem::path copyAside(const std::filesystem::path& file);

}  // namespace bh::store

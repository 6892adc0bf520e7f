#pragma once
// The folder that holds a client's stores and install key, and the private
// permissions its files get.
#include <filesystem>

namespace bh::store {

// $XDG_DATA_HOME/bolthaven when XDG_DATA_HOME is an absolute path, otherwise
// ~/.local/share/bolthaven.
std::filesystem::path defaultDataDir();

// Where the game keeps what is worth keeping but not worth backing up (its
// log file): $XDG_STATE_HOME/bolthaven when XDG_STATE_HOME is an absolute
// path, otherwise ~/.local/state/bolthaven.
std::filesystem::path defaultStateDir();

// Creates the folder (and missing parents) with mode 0700; an existing
// folder only loses group and other permissions (one its owner made
// read-only stays so). Throws std::filesystem::filesystem_error when it
// cannot.
void ensurePrivateDir(const std::filesystem::path& dir);

// Creates the file empty with mode 0600 when it does not exist, and sets an
// existing one to 0600. Throws std::system_error on failure.
void ensurePrivateFile(const std::filesystem::path& file);

}  // namespace bh::store

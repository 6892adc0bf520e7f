/*
 * Picks the per-user folders for game data and for state, and makes folders and files private to
 * their owner. Both lookups take an absolute XDG variable, ignore an empty or relative one, and
 * otherwise build on the home folder. The lookups create nothing; that is left to the two ensure
 * functions.
 */
#include "platform/store/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace bh::store {

namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset; the user database is asked next, and the temp folder is the last
// resort.
fs::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return fs::temp_directory_path();
}

}  // namespace

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bolthaven";
  return homeDir() / ".local" / "share" / "bolthaven";
}

fs::path defaultStateDir() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bolthaven";
  return homeDir() / ".local" / "state" / "bolthaven";
}

void ensurePrivateDir(const fs::path& dir) {
  if (fs::create_directories(dir)) {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    return;
  }
  // An existing folder only loses what others may do: a folder its owner
  // made read-only stays read-only (the stores then play it read-only).
  fs::permissions(dir, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove);
}

void ensurePrivateFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + file.string());
  // The mode passed to open applies only to a file it creates, so this tightens one that was
  // already there.
  int rc = ::fchmod(fd, 0600);
  // Saved before close, which may overwrite errno.
  int err = errno;
  ::close(fd);
  if (rc != 0) throw std::system_error(err, std::generic_category(), "chmod " + file.string());
}

}  // namespace bh::store

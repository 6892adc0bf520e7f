/*
 * Gets a damaged file out of the way, by rename or by copy, together with whichever of its SQLite
 * companion files exist. Both ways first pick one unused name from the UTC time, then give the
 * companions that name plus their own suffix, so the set still belongs together.
 */
#include "platform/store/move_aside.h"

#include <ctime>
#include <string>

namespace bh::store {

namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// symlink_status does not follow links, so a dangling link counts as taken too.
bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  return fs::path(p.string() + suffix);
}

fs::path freeName(const fs::path& file) {
  const std::string stamp = ".damaged-" + utcStamp();
  fs::path target = withSuffix(file, stamp);
  // A second call within the same second gets "-2", the next "-3". A leftover "-wal" also rules a
  // name out, since SQLite would pair it with the new file.
  for (int n = 2; taken(target) || taken(withSuffix(target, "-wal")); ++n) {
    target = withSuffix(file, stamp + "-" + std::to_string(n));
  }
  return target;
}

constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

}  // namespace

fs::path moveAside(const fs::path& file) {
  const fs::path target = freeName(file);
  fs::rename(file, target);
  for (const char* companion : kCompanions) {
    fs::path from = withSuffix(file, companion);
    if (taken(from)) fs::rename(from, withSuffix(target, companion));
  }
  return target;
}

fs::path copyAside(const fs::path& file) {
  const fs::path target = freeName(file);
  fs::copy_file(file, target);
  // copy_file carries over the source's mode, so the copy is narrowed to its owner.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* companion : kCompanions) {
    fs::path from = withSuffix(file, companion);
    if (taken(from)) {
      fs::copy_file(from, withSuffix(target, companion));
      fs::permissions(withSuffix(target, companion), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  return target;
}

}  // namespace bh::store

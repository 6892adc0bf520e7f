/*
 * Keeps a random secret in a small checksummed file and derives a separate key for each purpose
 * from it. forStore() prepares the folder and calls loadOrCreate(), falling back to a memory-only
 * key when that throws. loadOrCreate() never returns a key it has just generated: it publishes the
 * file, then loops to read it back. Stores that start at the same moment therefore settle on the
 * one key that reached the final name.
 */
#include "platform/store/install_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/data_dir.h"
#include "platform/store/move_aside.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

// File layout: magic, key, then a checksum of both, so a truncated or edited
// file is told apart from a good one.
constexpr char kMagic[4] = {'B', 'H', 'K', '1'};
constexpr std::size_t kChecksumSize = 16;
// 4 + 32 + 16 = 52 bytes.
constexpr std::size_t kFileSize = sizeof kMagic + InstallKey::kSize + kChecksumSize;
// One byte longer than the context, for the literal's terminator. Changing the text changes every
// derived key, so existing stores would no longer match.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "bhstore1";

void checksum(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
  crypto_generichash(out, kChecksumSize, data, size, nullptr, 0);
}

// Reads the key, or explains what is wrong with the file.
std::optional<InstallKey::Bytes> parse(const std::vector<std::uint8_t>& bytes, std::string& why) {
  // The length comes first because the fixed offsets below rely on it: key at 4, checksum at 36.
  if (bytes.size() != kFileSize) {
    why = "it is " + std::to_string(bytes.size()) + " bytes long instead of " + std::to_string(kFileSize);
    return std::nullopt;
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "it is not a Bolthaven key file";
    return std::nullopt;
  }
  std::uint8_t sum[kChecksumSize];
  checksum(bytes.data(), sizeof kMagic + InstallKey::kSize, sum);
  if (sodium_memcmp(sum, bytes.data() + sizeof kMagic + InstallKey::kSize, kChecksumSize) != 0) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  InstallKey::Bytes key;
  std::memcpy(key.data(), bytes.data() + sizeof kMagic, key.size());
  return key;
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  // An empty file gives an empty vector, which parse() then rejects by its length.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}

// write() may take fewer bytes than asked. If it takes 20 of 52, the next round continues at byte
// 20 with 32 left. An interrupted call is simply repeated.
bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing the folder makes the new directory entry itself durable. This is best effort, and
// failures are ignored.
void syncDir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Writes a fresh key beside the final name and links it into place, which
// fails when another store got there first; then that key wins.
bool publishNewKey(const fs::path& file) {
  InstallKey::Bytes key;
  randombytes_buf(key.data(), key.size());
  std::uint8_t bytes[kFileSize];
  std::memcpy(bytes, kMagic, sizeof kMagic);
  std::memcpy(bytes + sizeof kMagic, key.data(), key.size());
  checksum(bytes, sizeof kMagic + key.size(), bytes + sizeof kMagic + key.size());
  sodium_memzero(key.data(), key.size());

  // Placed in the same folder because a hard link cannot cross file systems. The process id and
  // random number keep concurrent writers apart, and O_EXCL refuses a name already taken.
  fs::path tmp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(randombytes_random());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
  // Synced before it is linked, so the final name does not point at a half-written key after a
  // crash.
  bool ok = writeFully(fd, bytes, sizeof bytes) && ::fsync(fd) == 0;
  ::close(fd);
  sodium_memzero(bytes, sizeof bytes);
  if (!ok) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + tmp.string());
  }
  // Unlike rename(), link() refuses to replace an existing file. EEXIST is thus no failure: it
  // returns false and the caller reads the other store's key.
  int rc = ::link(tmp.c_str(), file.c_str());
  // Saved before unlink() can change errno.
  int err = errno;
  ::unlink(tmp.c_str());
  if (rc != 0 && err != EEXIST) {
    throw std::runtime_error("cannot install " + file.string() + ": " + std::strerror(err));
  }
  syncDir(file.parent_path());
  return rc == 0;
}

}  // namespace

fs::path InstallKey::fileIn(const fs::path& dataDir) { return dataDir / "install.key"; }

InstallKey InstallKey::loadOrCreate(const fs::path& dataDir, const Logger& log) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  const fs::path file = fileIn(dataDir);
  // Three rounds cover the longest normal path: a damaged file is moved aside, a new key is
  // published, and that key is read back. A missing file needs two rounds, a good one only one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
      if (publishNewKey(file)) log(Severity::Info, "created a new install key at " + file.string());
      continue;  // read back whichever key is now in place
    }
    std::string why;
    if (auto bytes = readAll(file, why)) {
      if (auto key = parse(*bytes, why)) {
        sodium_memzero(bytes->data(), bytes->size());
        // Tightens a file whose mode was loosened. The error code is ignored, since the key is
        // usable either way.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        InstallKey result(*key);
        sodium_memzero(key->data(), key->size());
        return result;
      }
    }
    fs::path aside = moveAside(file);
    log(Severity::Error, "install key " + file.string() + " is damaged (" + why + "); moved it aside to " +
                             aside.string() + " and made a new key; stores sealed with the old key will be set aside");
  }
  throw std::runtime_error("no usable install key at " + file.string());
}

InstallKey InstallKey::forStore(const fs::path& dataDir, const Logger& log, std::string_view store) {
  try {
    ensurePrivateDir(dataDir);
    return loadOrCreate(dataDir, log);
  } catch (const std::exception& e) {
    // The store still opens, but a later run will not have this key and cannot read what was
    // sealed with it.
    log(Severity::Error, std::string(store) + ": no install key (" + e.what() + "); values are kept for this run only");
    return ephemeral();
  }
}

InstallKey InstallKey::ephemeral() {
  // Repeated here because forStore() can arrive before loadOrCreate() has initialised libsodium;
  // calling it again is harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  Bytes key;
  randombytes_buf(key.data(), key.size());
  InstallKey result(key);
  sodium_memzero(key.data(), key.size());
  return result;
}

InstallKey::Bytes InstallKey::derive(Purpose purpose) const {
  Bytes out;
  // The numeric value of `purpose` is the subkey id, so renumbering the enum would change the keys
  // and orphan stored data.
  crypto_kdf_derive_from_key(out.data(), out.size(), static_cast<std::uint64_t>(purpose), kKdfContext, key_.data());
  return out;
}

// Copies are allowed, and each one clears its own bytes.
InstallKey::~InstallKey() { sodium_memzero(key_.data(), key_.size()); }

}  // namespace bh::store

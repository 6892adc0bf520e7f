/*
 * Loads the install key from which the stores derive their own keys, or creates it on first use.
 * The key sits either in install.key itself or in a desktop keyring item that the file names by
 * id. New files are written in full under a temporary name and then linked into place, so stores
 * that start together settle on one key. A damaged file is moved aside and replaced, while a
 * keyring that fails to give the key back leaves the file alone. forStore turns these failures
 * into a key that lasts for this run only.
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
#include "platform/store/desktop_secrets.h"
#include "platform/store/move_aside.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

// Two layouts, each ending in a checksum so a truncated or edited file is
// told apart from a good one: magic "BHK1" and the key itself; or magic
// "BHK2" and the id of the keyring item that holds the key.
constexpr char kKeyMagic[4] = {'B', 'H', 'K', '1'};
constexpr char kKeyringMagic[4] = {'B', 'H', 'K', '2'};
constexpr std::size_t kMagicSize = sizeof kKeyMagic;
constexpr std::size_t kChecksumSize = 16;
constexpr std::size_t kItemIdSize = 16;
constexpr std::size_t kKeyFileSize = kMagicSize + InstallKey::kSize + kChecksumSize;
// 4 + 16 + 16 = 36 bytes.
constexpr std::size_t kKeyringFileSize = kMagicSize + kItemIdSize + kChecksumSize;
// Eight characters, the length libsodium requires, plus the terminating zero. The context feeds
// into each derived key, so changing it would make existing stores unreadable.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "bhstore1";
constexpr const char* kKeyringLabel = "Bolthaven install key (protects the saved coins and progress)";

void checksum(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
  crypto_generichash(out, kChecksumSize, data, size, nullptr, 0);
}

// Magic, payload, checksum.
std::vector<std::uint8_t> sealedFile(const char (&magic)[4], const std::uint8_t* payload, std::size_t size) {
  std::vector<std::uint8_t> bytes(kMagicSize + size + kChecksumSize);
  std::memcpy(bytes.data(), magic, kMagicSize);
  std::memcpy(bytes.data() + kMagicSize, payload, size);
  checksum(bytes.data(), kMagicSize + size, bytes.data() + kMagicSize + size);
  return bytes;
}

// What an install.key file says: the key, or the keyring item holding it.
struct KeyFile {
  std::optional<InstallKey::Bytes> key;
  std::string keyringItem;  // hex id, when the key is in the keyring
};

// Reads the file's bytes, or explains what is wrong with them.
std::optional<KeyFile> parse(const std::vector<std::uint8_t>& bytes, std::string& why) {
  // The length test comes first, so an empty or very short file is turned down without reading
  // past its end.
  const bool inKeyring = bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kKeyringMagic, kMagicSize) == 0;
  const bool inFile = bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kKeyMagic, kMagicSize) == 0;
  if (!inKeyring && !inFile) {
    why = "it is not a Bolthaven key file";
    return std::nullopt;
  }
  // The magic decides the expected length, and the exact match keeps the reads below in range. In
  // a 36-byte keyring file the payload is 36 - 4 - 16 = 16 bytes and the checksum starts at offset
  // 20.
  const std::size_t expected = inFile ? kKeyFileSize : kKeyringFileSize;
  if (bytes.size() != expected) {
    why = "it is " + std::to_string(bytes.size()) + " bytes long instead of " + std::to_string(expected);
    return std::nullopt;
  }
  const std::size_t payload = expected - kMagicSize - kChecksumSize;
  std::uint8_t sum[kChecksumSize];
  checksum(bytes.data(), kMagicSize + payload, sum);
  if (sodium_memcmp(sum, bytes.data() + kMagicSize + payload, kChecksumSize) != 0) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  KeyFile file;
  if (inFile) {
    InstallKey::Bytes key;
    std::memcpy(key.data(), bytes.data() + kMagicSize, key.size());
    file.key = key;
  } else {
    char hex[kItemIdSize * 2 + 1];
    // Yields the same 32-character id that randomItemId made from these bytes, so the lookup finds
    // the item.
    sodium_bin2hex(hex, sizeof hex, bytes.data() + kMagicSize, kItemIdSize);
    file.keyringItem = hex;
  }
  return file;
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}

// write may take only part of the data or be interrupted by a signal, so it is repeated from where
// it stopped. A return of zero counts as failure, as retrying could loop for ever.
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

// Makes a new or changed name in the folder survive a power cut; syncing the file covers only its
// contents. Best effort: a failure is not reported.
void syncDir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Writes `bytes` durably to a fresh file beside `file` and returns its name.
fs::path writeBeside(const fs::path& file, std::vector<std::uint8_t>& bytes) {
  // In the same folder because link and rename do not work across file systems. The process id and
  // random number keep stores that start together apart, and O_EXCL refuses a name already taken.
  fs::path tmp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(randombytes_random());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
  // Synced before the file gets its final name, so that a crash cannot leave install.key pointing
  // at partly written data.
  bool ok = writeFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // The buffer may hold the key itself. It is the caller's vector, so its contents are gone once
  // this returns.
  sodium_memzero(bytes.data(), bytes.size());
  if (!ok) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + tmp.string());
  }
  return tmp;
}

// Links a freshly written file into place, which fails when another store
// got there first; then that file wins. True when ours is in place.
bool publish(const fs::path& file, std::vector<std::uint8_t> bytes) {
  const fs::path tmp = writeBeside(file, bytes);
  // Link and not rename, because rename would silently replace a key that another store has just
  // published and may already be using.
  int rc = ::link(tmp.c_str(), file.c_str());
  int err = errno;
  ::unlink(tmp.c_str());
  if (rc != 0 && err != EEXIST) {
    throw std::runtime_error("cannot install " + file.string() + ": " + std::strerror(err));
  }
  // Also done when the other store's file won, since this store is about to rely on it as well.
  syncDir(file.parent_path());
  return rc == 0;
}

InstallKey::Bytes randomKey() {
  InstallKey::Bytes key;
  randombytes_buf(key.data(), key.size());
  return key;
}

std::string randomItemId(std::array<std::uint8_t, kItemIdSize>& raw) {
  randombytes_buf(raw.data(), raw.size());
  char hex[kItemIdSize * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw.data(), raw.size());
  return hex;
}

std::string toHex(const InstallKey::Bytes& key) {
  // sodium_bin2hex also writes a terminating zero, which needs the extra character; pop_back then
  // removes it from the string.
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  hex.pop_back();
  return hex;
}

std::optional<InstallKey::Bytes> fromHex(const std::string& hex) {
  InstallKey::Bytes key;
  std::size_t length = 0;
  // With no end pointer given, sodium_hex2bin fails unless it consumes the whole text. A secret
  // that is cut short, too long or not hex therefore gives nullopt, never a partly filled key.
  if (hex.size() != key.size() * 2 ||
      sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
      length != key.size()) {
    return std::nullopt;
  }
  return key;
}

// Puts `key` into the keyring under a new item; its id, or empty (logged)
// when the keyring does not take it.
std::string storeInKeyring(const InstallKey::Bytes& key, std::array<std::uint8_t, kItemIdSize>& raw,
                           const fs::path& file, const Logger& log) {
  // One id in two forms: `raw` is for the caller to write into the key file, and its hex text
  // names the keyring item. The item is stored before any file mentions it, so a file never names
  // an item the keyring turned down. A caller that then fails to put its file in place removes the
  // item again.
  const std::string id = randomItemId(raw);
  std::string secret = toHex(key);
  auto answer = desktop_secrets::store(id, kKeyringLabel, secret);
  sodium_memzero(secret.data(), secret.size());
  if (answer.outcome != desktop_secrets::Outcome::Done) {
    log(Severity::Warning, "the desktop keyring cannot take the install key (" + answer.why + "); it is kept in " +
                               file.string() + " instead");
    return {};
  }
  return id;
}

// A new key in the keyring with its item's id in `file`; nullopt when the
// keyring does not take it, or another store published its file first.
std::optional<InstallKey::Bytes> createInKeyring(const fs::path& file, const Logger& log, bool& keyringRefused) {
  InstallKey::Bytes key = randomKey();
  std::array<std::uint8_t, kItemIdSize> raw;
  const std::string id = storeInKeyring(key, raw, file, log);
  if (id.empty()) {
    // Tells the caller's loop apart from the other nullopt, a lost race, where the keyring works
    // and a key file now exists.
    keyringRefused = true;
    sodium_memzero(key.data(), key.size());
    return std::nullopt;
  }
  if (!publish(file, sealedFile(kKeyringMagic, raw.data(), raw.size()))) {
    desktop_secrets::remove(id);  // the other store's key wins; ours would only linger
    sodium_memzero(key.data(), key.size());
    return std::nullopt;
  }
  log(Severity::Info, "created a new install key in the desktop keyring; " + file.string() + " names its item");
  return key;
}

// Best effort: the key goes into the keyring and the file keeps only the
// item's id. On any failure the file stays as it was.
void moveIntoKeyring(const fs::path& file, const InstallKey::Bytes& key, const Logger& log) {
  std::array<std::uint8_t, kItemIdSize> raw;
  const std::string id = storeInKeyring(key, raw, file, log);
  if (id.empty()) return;
  try {
    std::vector<std::uint8_t> marker = sealedFile(kKeyringMagic, raw.data(), raw.size());
    const fs::path tmp = writeBeside(file, marker);
    // Rename is right here, unlike in publish, because the old file is meant to be replaced, and
    // it happens in one step. Until then the file still holds the key, so a crash in between
    // leaves at worst an unused keyring item.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
      const int err = errno;
      ::unlink(tmp.c_str());
      throw std::runtime_error("cannot replace " + file.string() + ": " + std::strerror(err));
    }
    syncDir(file.parent_path());
    log(Severity::Info, "moved the install key from " + file.string() + " into the desktop keyring");
  } catch (const std::exception& e) {
    desktop_secrets::remove(id);
    log(Severity::Warning, std::string("the install key stays in its file: ") + e.what());
  }
}

// Each failure is thrown as Unreachable, even a missing or malformed item. loadOrCreate does not
// catch it, so the key file is neither moved aside nor replaced, and the stores can open again
// once the right keyring is back.
InstallKey::Bytes readFromKeyring(const std::string& id, const fs::path& file) {
  auto answer = desktop_secrets::lookup(id);
  switch (answer.outcome) {
    case desktop_secrets::Outcome::Done: break;
    case desktop_secrets::Outcome::NotFound:
      throw InstallKey::Unreachable("the desktop keyring holds no item " + id + " named by " + file.string() +
                                    " (another keyring, or the item was deleted)");
    case desktop_secrets::Outcome::Unreachable:
      throw InstallKey::Unreachable("the desktop keyring that holds it cannot be reached (" + answer.why + ")");
  }
  auto key = fromHex(answer.secret);
  sodium_memzero(answer.secret.data(), answer.secret.size());
  if (!key) throw InstallKey::Unreachable("the desktop keyring's item " + id + " does not hold a Bolthaven key");
  return *key;
}

}  // namespace

fs::path InstallKey::fileIn(const fs::path& dataDir) { return dataDir / "install.key"; }

InstallKey InstallKey::loadOrCreate(const fs::path& dataDir, const Logger& log, Placement placement) {
  // Has to come before any random bytes are drawn or checksums computed below.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  const fs::path file = fileIn(dataDir);
  // Set once the keyring has refused, so that later turns make a file key and do not wait for the
  // keyring again.
  bool keyringRefused = false;
  // Each turn takes one step and looks at the file afresh. With file placement and a damaged file,
  // the first turn moves it aside, the second publishes a new key and the third reads that back.
  // Reading back, rather than returning the key just made, means that the store which lost a race
  // uses the winner's key.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
      if (placement == Placement::DesktopKeyring && !keyringRefused) {
        if (auto key = createInKeyring(file, log, keyringRefused)) {
          InstallKey result(*key);
          sodium_memzero(key->data(), key->size());
          return result;
        }
        continue;  // read back whichever key is now in place, or make a file key
      }
      InstallKey::Bytes key = randomKey();
      if (publish(file, sealedFile(kKeyMagic, key.data(), key.size())))
        log(Severity::Info, "created a new install key at " + file.string());
      sodium_memzero(key.data(), key.size());
      continue;  // read back whichever key is now in place
    }
    std::string why;
    if (auto bytes = readAll(file, why)) {
      auto parsed = parse(*bytes, why);
      sodium_memzero(bytes->data(), bytes->size());
      if (parsed) {
        // The error code is not checked: a key that can be read is used even if its mode cannot be
        // changed.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        InstallKey result(parsed->key ? *parsed->key : readFromKeyring(parsed->keyringItem, file));
        if (parsed->key) {
          // Moves a key from an earlier run with file placement. The reverse never happens: a key
          // in the keyring stays there even when file placement is asked for.
          if (placement == Placement::DesktopKeyring) moveIntoKeyring(file, *parsed->key, log);
          sodium_memzero(parsed->key->data(), parsed->key->size());
        }
        return result;
      }
    }
    // Reached when the file could not be read as well as when parsing failed; `why` holds the
    // reason in both cases. The new key is made on the next turn, which finds no file.
    fs::path aside = moveAside(file);
    log(Severity::Error, "install key " + file.string() + " is damaged (" + why + "); moved it aside to " +
                             aside.string() + " and made a new key; stores sealed with the old key will be set aside");
  }
  throw std::runtime_error("no usable install key at " + file.string());
}

InstallKey InstallKey::forStore(const fs::path& dataDir, const Logger& log, std::string_view store,
                                Placement placement) {
  try {
    ensurePrivateDir(dataDir);
    return loadOrCreate(dataDir, log, placement);
  } catch (const Unreachable& e) {
    // Handled apart from other failures because the real key may still exist: the key returned
    // here is marked as not reachable, while the handler below returns a plain temporary one.
    log(Severity::Error, std::string(store) + ": the install key cannot be read: " + e.what() +
                             "; the store is left as it is, and this run keeps values in memory only");
    return unreachable();
  } catch (const std::exception& e) {
    log(Severity::Error, std::string(store) + ": no install key (" + e.what() + "); values are kept for this run only");
    return ephemeral();
  }
}

// A random key that is written nowhere, so anything sealed with it cannot be opened in a later
// run. It initialises libsodium itself because forStore can get here before loadOrCreate has done
// so; a repeated call does no harm.
InstallKey InstallKey::ephemeral() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  Bytes key = randomKey();
  InstallKey result(key);
  sodium_memzero(key.data(), key.size());
  return result;
}

InstallKey InstallKey::unreachable() {
  InstallKey result = ephemeral();
  result.reachable_ = false;
  return result;
}

// The same install key and purpose give the same result in each run, while different purposes give
// unrelated keys. The numeric value of the purpose goes into the result, so renumbering the enum
// would lock existing stores. The caller owns the returned copy and has to wipe it.
InstallKey::Bytes InstallKey::derive(Purpose purpose) const {
  Bytes out;
  crypto_kdf_derive_from_key(out.data(), out.size(), static_cast<std::uint64_t>(purpose), kKdfContext, key_.data());
  return out;
}

// Each copy of the key wipes its own bytes, as the stores hold theirs by value.
InstallKey::~InstallKey() { sodium_memzero(key_.data(), key_.size()); }

}  // namespace bh::store

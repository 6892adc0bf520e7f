/*
 * Keeps preference values in a SQLite table where neither the key names nor the values appear in
 * plain form. Two subkeys derived from the install key do the work: one turns a name into the row
 * id, the other encrypts and authenticates the value. A write encodes, seals and upserts; a read
 * finds the row, opens it and decodes it, and reports a value it cannot use as absent. One mutex
 * guards the prepared statements and the health record, which all calls share.
 */
#include "platform/store/encrypted_prefs.h"

#include <sodium.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/store/install_key.h"
#include "platform/store/sqlite.h"
#include "platform/store/store_file.h"
#include "platform/store/value_codec.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefsSchema =
    "CREATE TABLE IF NOT EXISTS prefs(id BLOB PRIMARY KEY, nonce BLOB NOT NULL, sealed BLOB NOT NULL) WITHOUT ROWID;";
// The explicit length keeps the trailing zero byte, which a string_view made from the bare literal
// would drop. For the key "coins" the associated data is 15 + 5 = 20 bytes. It is part of what
// each stored value is authenticated against, so changing it makes existing values fail to open.
constexpr std::string_view kAdPrefix{"bolthaven pref\0", 15};
constexpr std::size_t kIdSize = 32;

std::vector<std::uint8_t> associatedData(std::string_view key) {
  std::vector<std::uint8_t> ad(kAdPrefix.size() + key.size());
  std::memcpy(ad.data(), kAdPrefix.data(), kAdPrefix.size());
  if (!key.empty()) std::memcpy(ad.data() + kAdPrefix.size(), key.data(), key.size());
  return ad;
}

}  // namespace

struct EncryptedPrefs::Impl {
  Logger log;
  // Must stay declared before the two subkeys: members are initialised in declaration order, and
  // both are derived from it.
  InstallKey key;
  InstallKey::Bytes lookupKey;
  InstallKey::Bytes sealKey;
  // Declared before the statements, so that they are destroyed first and the database last.
  sql::Database db;
  sql::Statement select;
  sql::Statement upsert;
  std::mutex mutex;
  StoreHealth health;

  Impl(const fs::path& dir, InstallKey installKey, Logger logger, Keeping keeping)
      : log(std::move(logger)),
        key(std::move(installKey)),
        lookupKey(key.derive(InstallKey::Purpose::PrefsLookup)),
        sealKey(key.derive(InstallKey::Purpose::PrefsSeal)) {
    db = openStoreFile(fileIn(dir),
                       StoreFileSpec{"preferences store", "bolthaven-prefs-1", kPrefsSchema, &key,
                                     keeping == Keeping::Scratch ? Durability::None : Durability::Normal, &health}, log);
    // Prepared only after the store file is open, as both statements refer to the prefs table.
    select = db.prepare("SELECT nonce, sealed FROM prefs WHERE id = ?");
    upsert = db.prepare("INSERT INTO prefs(id, nonce, sealed) VALUES(?, ?, ?) "
                        "ON CONFLICT(id) DO UPDATE SET nonce = excluded.nonce, sealed = excluded.sealed");
  }

  ~Impl() {
    sodium_memzero(lookupKey.data(), lookupKey.size());
    sodium_memzero(sealKey.data(), sealKey.size());
  }


  // A keyed hash with no random part: the same name gives the same 32-byte id in each run with the
  // same install key, which is how a read finds the row of an earlier write.
  std::array<std::uint8_t, kIdSize> idOf(std::string_view name) const {
    std::array<std::uint8_t, kIdSize> id;
    crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                       lookupKey.data(), lookupKey.size());
    return id;
  }
};

// `log` is copied here, not moved, because two arguments use it and their evaluation order is not
// fixed.
EncryptedPrefs::EncryptedPrefs(const fs::path& dataDir, Logger log, InstallKey::Placement keyPlacement,
                               Keeping keeping)
    : EncryptedPrefs(dataDir, InstallKey::forStore(dataDir, log ? log : defaultLogger(), "preferences store", keyPlacement),
                     log, keeping) {}

EncryptedPrefs::EncryptedPrefs(const fs::path& dataDir, InstallKey key, Logger log, Keeping keeping)
    : impl_(std::make_unique<Impl>(dataDir, std::move(key), log ? std::move(log) : defaultLogger(), keeping)) {}

EncryptedPrefs::~EncryptedPrefs() = default;

StoreHealth EncryptedPrefs::health() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->health;
}

fs::path EncryptedPrefs::fileIn(const fs::path& dataDir) { return dataDir / "prefs.db"; }

std::optional<PrefValue> EncryptedPrefs::read(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  auto id = impl_->idOf(key);
  std::vector<std::uint8_t> nonce, sealed;
  try {
    auto& select = impl_->select;
    select.bindBlob(1, id);
    bool found = select.step();
    if (found) {
      nonce = select.columnBlob(0);
      sealed = select.columnBlob(1);
    }
    // Reset only after both columns are copied out, since it ends their lifetime; a statement left
    // unreset would hold its read transaction open.
    select.reset();
    if (!found) return std::nullopt;
  } catch (const sql::SqliteError& e) {
    impl_->select.reset();
    impl_->log(Severity::Error, std::string("preferences store: cannot read a value: ") + e.what());
    return std::nullopt;
  }

  auto ad = associatedData(key);
  std::vector<std::uint8_t> plain(sealed.size());
  unsigned long long plainSize = 0;
  // The sizes are checked first because the decrypt call takes no nonce length and would read past
  // a short one. A sealed value shorter than the 16-byte tag cannot be valid either.
  if (nonce.size() != crypto_aead_xchacha20poly1305_ietf_NPUBBYTES ||
      sealed.size() < crypto_aead_xchacha20poly1305_ietf_ABYTES ||
      crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr, sealed.data(), sealed.size(),
                                                 ad.data(), ad.size(), nonce.data(), impl_->sealKey.data()) != 0) {
    impl_->health.lost = true;
    impl_->log(Severity::Error, "preferences store: the value under key \"" + std::string(key) +
                                    "\" failed authentication (edited or moved by hand); reading it as absent");
    return std::nullopt;
  }
  // The buffer is as long as the sealed data, so only the first plainSize bytes count: 25 sealed
  // bytes hold 9 bytes of value and a 16-byte tag.
  auto value = decodeValue(std::span(plain.data(), static_cast<std::size_t>(plainSize)));
  sodium_memzero(plain.data(), plain.size());
  if (!value) {
    impl_->health.lost = true;
    impl_->log(Severity::Error, "preferences store: the value under key \"" + std::string(key) +
                                    "\" has an unknown layout; reading it as absent");
  }
  return value;
}

bool EncryptedPrefs::write(std::string_view key, const PrefValue& value) {
  std::lock_guard lock(impl_->mutex);
  auto id = impl_->idOf(key);
  auto plain = encodeValue(value);
  auto ad = associatedData(key);
  std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce;
  // A new nonce for each write, even of the same value to the same key: reusing one under the same
  // seal key would break the cipher's protection. At 24 bytes, random nonces do not collide in
  // practice.
  randombytes_buf(nonce.data(), nonce.size());
  std::vector<std::uint8_t> sealed(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), &sealedSize, plain.data(), plain.size(), ad.data(),
                                             ad.size(), nullptr, nonce.data(), impl_->sealKey.data());
  sodium_memzero(plain.data(), plain.size());
  sealed.resize(static_cast<std::size_t>(sealedSize));
  try {
    impl_->upsert.bindBlob(1, id).bindBlob(2, nonce).bindBlob(3, sealed).run();
    return true;
  } catch (const sql::SqliteError& e) {
    // SQLite refuses new bindings on a statement that has run and was not reset, so the next write
    // depends on this.
    impl_->upsert.reset();
    impl_->log(Severity::Error, "preferences store: cannot keep the value under key \"" + std::string(key) +
                                    "\": " + e.what());
    return false;
  }
}

}  // namespace bh::store

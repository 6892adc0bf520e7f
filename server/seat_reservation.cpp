/*
 * Makes and checks the signed tokens that admit a redirected player to one room on one server.
 * makeReservation lays out version (1 byte), expiry (8), nonce (16), name length (1) and the room
 * name, then appends a MAC over these, the target server's id and the scope.
 * ReservationChecker::check rebuilds that MAC from its own id and the caller's scope, so both
 * sides need the same key, id and scope, and the layout must change in both functions together. It
 * then tests the expiry and records the nonce, so its answer depends on earlier calls.
 */
#include "server/seat_reservation.h"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace bh::server {

namespace {

constexpr uint8_t kVersion = 1;
constexpr size_t kNonceBytes = 16;
// Serves both as the prefix of the MAC input and as the hash key in fromBytes, so changing it
// voids every outstanding token.
constexpr std::string_view kContext = "bolthaven seat reservation";

void putU64(std::vector<uint8_t>& out, uint64_t v) {
  // Most significant byte first, the order getU64 reads: 258 is written as six zeros, 1, 2.
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (i * 8)));
}

uint64_t getU64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

// The MAC covers the token and what it is bound to without carrying it: the
// target server's id and the scope. Lengths first, so no two bindings read alike.
std::array<uint8_t, crypto_auth_BYTES> macOf(const ReservationKey& key, const uint8_t* body, size_t bodyLen,
                                             const std::string& process, const std::string& scope) {
  std::vector<uint8_t> input(kContext.begin(), kContext.end());
  putU64(input, process.size());
  input.insert(input.end(), process.begin(), process.end());
  putU64(input, scope.size());
  input.insert(input.end(), scope.begin(), scope.end());
  input.insert(input.end(), body, body + bodyLen);
  std::array<uint8_t, crypto_auth_BYTES> mac{};
  crypto_auth(mac.data(), input.data(), input.size(), key.bytes().data());
  return mac;
}

}  // namespace

const char* toString(ReservationCheck c) {
  switch (c) {
    case ReservationCheck::Valid: return "valid";
    case ReservationCheck::Malformed: return "malformed";
    case ReservationCheck::Forged: return "not signed by this service or not for this server";
    case ReservationCheck::Expired: return "expired";
    case ReservationCheck::Used: return "already used";
  }
  return "?";
}

// Wall-clock time, because an expiry written by one process is compared in another, and a steady
// clock has no common origin across machines.
int64_t unixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ReservationKey::~ReservationKey() { sodium_memzero(key_.data(), key_.size()); }

ReservationKey ReservationKey::fromBytes(const std::vector<uint8_t>& material) {
  ReservationKey k;
  crypto_generichash(k.key_.data(), k.key_.size(), material.data(), material.size(),
                     reinterpret_cast<const uint8_t*>(kContext.data()), kContext.size());
  return k;
}

std::optional<ReservationKey> ReservationKey::fromFile(const std::string& path, std::string& error) {
  if (sodium_init() < 0) {
    error = "libsodium cannot start";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the reservation key file " + path;
    return std::nullopt;
  }
  std::vector<uint8_t> material((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!material.empty() && (material.back() == '\n' || material.back() == '\r' || material.back() == ' '))
    material.pop_back();
  // Measured after the trimming, so 32 bytes ending in one newline count as 31 and are refused.
  if (material.size() < kBytes) {
    error = "the reservation key file " + path + " holds fewer than 32 bytes";
    sodium_memzero(material.data(), material.size());
    return std::nullopt;
  }
  ReservationKey k = fromBytes(material);
  sodium_memzero(material.data(), material.size());
  return k;
}

std::vector<uint8_t> makeReservation(const ReservationKey& key, const std::string& targetProcess,
                                     const std::string& scope, const std::string& room, int64_t nowMs, int64_t ttlMs,
                                     std::string* nonceOut) {
  std::vector<uint8_t> t;
  t.push_back(kVersion);
  putU64(t, static_cast<uint64_t>(nowMs + ttlMs));
  uint8_t nonce[kNonceBytes];
  randombytes_buf(nonce, sizeof nonce);
  t.insert(t.end(), nonce, nonce + kNonceBytes);
  t.push_back(static_cast<uint8_t>(room.size()));
  t.insert(t.end(), room.begin(), room.end());
  const auto mac = macOf(key, t.data(), t.size(), targetProcess, scope);
  t.insert(t.end(), mac.begin(), mac.end());
  if (nonceOut) nonceOut->assign(reinterpret_cast<const char*>(nonce), kNonceBytes);
  return t;
}

ReservationCheck ReservationChecker::check(const std::vector<uint8_t>& t, const std::string& scope, int64_t nowMs,
                                           Reservation& out) {
  constexpr size_t head = 1 + 8 + kNonceBytes + 1;
  if (t.size() < head + crypto_auth_BYTES || t[0] != kVersion) return ReservationCheck::Malformed;
  const size_t roomLen = t[head - 1];
  // The total must match exactly: for the 5-byte name "arena" that is 26 + 5 + 32 = 63 bytes.
  if (roomLen == 0 || t.size() != head + roomLen + crypto_auth_BYTES) return ReservationCheck::Malformed;
  const size_t bodyLen = head + roomLen;
  const auto mac = macOf(key_, t.data(), bodyLen, process_, scope);
  // Compared in constant time. The fields are copied to out only after this, but before the expiry
  // and reuse tests, so out is filled for Expired and Used as well.
  if (sodium_memcmp(mac.data(), t.data() + bodyLen, crypto_auth_BYTES) != 0) return ReservationCheck::Forged;
  out.expiresAtMs = static_cast<int64_t>(getU64(t.data() + 1));
  out.nonce.assign(reinterpret_cast<const char*>(t.data() + 9), kNonceBytes);
  out.room.assign(reinterpret_cast<const char*>(t.data() + head), roomLen);
  if (nowMs >= out.expiresAtMs) return ReservationCheck::Expired;
  if (nowMs >= nextPrune_) {
    // Drops nonces at the same boundary the test above calls expired, so a forgotten nonce belongs
    // to a token that is refused anyway. Runs at most once per second of nowMs.
    for (auto it = used_.begin(); it != used_.end();) it = it->second <= nowMs ? used_.erase(it) : std::next(it);
    nextPrune_ = nowMs + 1000;
  }
  // emplace tests and records the nonce in one step; it comes last so that a forged or expired
  // token leaves no entry.
  if (!used_.emplace(out.nonce, out.expiresAtMs).second) return ReservationCheck::Used;
  return ReservationCheck::Valid;
}

}  // namespace bh::server

#pragma once
// Seat reservations: what a server hands a player it redirects to the
// server that hosts the room. A reservation names the room and when it
// expires, carries a random nonce, and is authenticated (HMAC-SHA-512-256)
// under the key every server of the service shares, bound to the target
// server's id and the player's application and version, so it is good on
// that server, for that room, once and briefly.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bh::server {

class ReservationKey {
 public:
  static constexpr size_t kBytes = 32;
  // The key from a file of at least 32 bytes (random bytes, or text such
  // as base64 or hex of them); the key is a hash of its contents.
  static std::optional<ReservationKey> fromFile(const std::string& path, std::string& error);
  static ReservationKey fromBytes(const std::vector<uint8_t>& material);
  const std::array<uint8_t, kBytes>& bytes() const { return key_; }
  ~ReservationKey();
  ReservationKey(const ReservationKey&) = default;
  ReservationKey& operator=(const ReservationKey&) = default;

 private:
  ReservationKey() = default;
  std::array<uint8_t, kBytes> key_{};
};

struct Reservation {
  std::string room;
  int64_t expiresAtMs = 0;  // Unix time
  std::string nonce;        // 16 random bytes
};

enum class ReservationCheck { Valid, Malformed, Forged, Expired, Used };
const char* toString(ReservationCheck c);

// Makes the reservation for `room` on the server `targetProcess`, valid
// for `ttlMs` from `nowMs` (Unix milliseconds).
std::vector<uint8_t> makeReservation(const ReservationKey& key, const std::string& targetProcess,
                                     const std::string& scope, const std::string& room, int64_t nowMs, int64_t ttlMs,
                                     std::string* nonceOut = nullptr);

// Checks a reservation presented to this server (`thisProcess`); remembers
// the nonces it accepted until they expire, so each is good once.
class ReservationChecker {
 public:
  ReservationChecker(ReservationKey key, std::string thisProcess) : key_(std::move(key)), process_(std::move(thisProcess)) {}
  ReservationCheck check(const std::vector<uint8_t>& token, const std::string& scope, int64_t nowMs, Reservation& out);

 private:
  ReservationKey key_;
  std::string process_;
  std::unordered_map<std::string, int64_t> used_;  // nonce to expiry
  int64_t nextPrune_ = 0;
};

int64_t unixMillis();

}  // namespace bh::server

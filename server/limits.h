#pragma once
// What the server allows one client, and the counters that enforce it.
#include <cstddef>
#include <cstdint>

namespace bh::server {

struct ServerLimits {
  // Messages per second on each channel, with the burst a client may save up.
  double reliablePerSecond = 400;
  double reliableBurst = 800;
  double streamPerSecond = 600;
  double streamBurst = 1200;
  // Leaderboard posts and reads (each one touches the database).
  double leaderboardPerSecond = 2;
  double leaderboardBurst = 10;
  // Strikes within kStrikeWindowSeconds before the client is disconnected.
  int malformedStrikes = 10;
  int floodStrikes = 400;
  double strikeWindowSeconds = 10;
  double handshakeTimeoutSeconds = 5;
  // Room contents.
  size_t roomProperties = 64;
  size_t playerProperties = 64;
  size_t objectsPerRoom = 2048;
  size_t objectsPerPlayer = 256;
  // Refusals and drops a client may cause to be logged per window; the rest
  // are only counted.
  int logLinesPerWindow = 20;
};

// A token bucket: `take` says whether one more message fits.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}
  bool take(double now) {
    if (last_ < 0) last_ = now;
    tokens_ += (now - last_) * rate_;
    if (tokens_ > burst_) tokens_ = burst_;
    last_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }

 private:
  double rate_, burst_, tokens_;
  double last_ = -1;
};

// Counts events in a sliding window of fixed length (reset when it expires).
class StrikeCounter {
 public:
  explicit StrikeCounter(double window) : window_(window) {}
  // Adds one strike; returns the strikes in the current window.
  int add(double now) {
    roll(now);
    return ++count_;
  }
  // Whether another log line fits in the current window's budget.
  bool withinBudget(double now, int budget) {
    roll(now);
    return count_ < budget;
  }

 private:
  void roll(double now) {
    if (now - start_ > window_) {
      start_ = now;
      count_ = 0;
    }
  }
  double window_;
  double start_ = -1e18;
  int count_ = 0;
};

}  // namespace bh::server

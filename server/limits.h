#pragma once
// What the server allows one client, and the counters that enforce it.
#include <cstddef>
#include <cstdint>

namespace bh::server {

struct ServerLimits {
  // Messages a client may send on each channel in any one second. The whole
  // allowance may come at once (the burst is one second's worth); the first
  // message over it disconnects the client with Flooding.
  double reliablePerSecond = 400;
  double streamPerSecond = 600;
  // Leaderboard posts and reads (each one touches the database): over the
  // rate they are dropped and counted, not a reason to disconnect.
  double leaderboardPerSecond = 2;
  double leaderboardBurst = 10;
  // Malformed packets within strikeWindowSeconds before the client is disconnected.
  int malformedStrikes = 10;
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

// Messages counted over the last second, in ten slots of a tenth of a
// second, so that a sender just over its rate is caught within a second of
// starting, however the messages are spread.
class SecondWindow {
 public:
  // Counts one message at `now` (seconds); the count of the last second.
  double add(double now) {
    const auto slot = static_cast<int64_t>(now * kSlots);
    if (slot - current_ >= kSlots) {
      for (auto& c : counts_) c = 0;
      total_ = 0;
    } else {
      for (int64_t s = current_ + 1; s <= slot; ++s) {
        auto& c = counts_[static_cast<size_t>(s % kSlots)];
        total_ -= c;
        c = 0;
      }
    }
    if (slot > current_) current_ = slot;
    ++counts_[static_cast<size_t>(current_ % kSlots)];
    return ++total_;
  }

 private:
  static constexpr int kSlots = 10;
  double counts_[kSlots] = {};
  double total_ = 0;
  int64_t current_ = 0;
};

// A token bucket: `take` says whether one more request fits.
class TokenBucket {
 public:
  TokenBucket(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}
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

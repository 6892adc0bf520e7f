#pragma once
// Protocol-level bot clients with the traffic of a real match, and a bare
// ENet fan-out relay to compare against.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/transport.h"

namespace bh::load {

struct LoadOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 7777;
  // Several processes of one service: room i and its players go to
  // servers[i % size] (empty: host:port alone).
  std::vector<std::pair<std::string, uint16_t>> servers;
  int rooms = 10;
  int clientsPerRoom = 4;
  double seconds = 10;
  int threads = 4;
  int robots = 12;             // streamed by each room's master
  double streamRate = 10;      // per second, per view
  double rpcsPerRoom = 5;      // per second
  double propertiesPerRoom = 1.5;
  bool bare = false;           // talk to the bare relay instead of the service
  net::FaultSettings faults;   // applied to what every bot receives
  uint32_t serverPeerTimeoutMs = 1000;  // the in-process server's silence timeout
  // Called as the traffic phase starts and ends (for CPU snapshots).
  std::function<void()> onTrafficStart, onTrafficEnd;
};

struct LoadResult {
  int rooms = 0;
  int clients = 0;
  int readyClients = 0;
  double seconds = 0;
  uint64_t messagesSent = 0;      // by the bots: what the server received
  uint64_t messagesReceived = 0;  // by the bots: what the server sent
  uint64_t bytesUp = 0, bytesDown = 0;
  uint64_t datagramsDown = 0;  // UDP datagrams the bots received
  // Reliable deliveries (remote calls and property changes, counted per
  // receiver): expected, first arrivals, repeats, arrivals after a later
  // one, and never arrived.
  uint64_t reliableSent = 0, reliableOnce = 0, reliableDuplicated = 0, reliableOutOfOrder = 0;
  uint64_t reliableLost = 0;
  int neverReady = 0;   // bots that never got into their room (their calls are not counted)
  int reconnects = 0;   // connections started again after one was lost during setup
  uint64_t errors = 0;
  double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

// Runs the bots against host:port and reports. Prints progress to stderr.
LoadResult runLoad(const LoadOptions& options);

// A bare fan-out relay: every packet a peer sends goes unchanged to the
// other peers of its group (named by the peer's first packet).
class BareRelay {
 public:
  BareRelay() = default;
  ~BareRelay();
  bool start(uint16_t port, size_t peers, std::string& error);  // 0: a free port
  uint16_t port() const { return port_; }
  void stop();
  double cpuSeconds() const { return cpuSeconds_.load(); }

 private:
  void run();
  void* host_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<double> cpuSeconds_{0};
  uint16_t port_ = 0;
};

// CPU seconds used so far by the calling thread.
double threadCpuSeconds();

}  // namespace bh::load

#pragma once
// The multiplayer service: lobby, rooms, players, properties, network
// objects, remote calls, state streams and the synchronised scene load, over
// the ENet transport. The same class runs in the bolthaven-server process and
// inside the game as its offline default (see EmbeddedServer).
//
// Single-threaded: start, poll and stop must be called from one thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/transport.h"
#include "server/limits.h"
#include "server/room_directory.h"

namespace bh::server {

enum class LogLevel { Trace, Debug, Info, Warning, Error, Off };
bool parseLogLevel(std::string_view text, LogLevel& out);
// Text lines for a person, or one JSON object a line for a log collector.
enum class LogFormat { Text, Json };
bool parseLogFormat(std::string_view text, LogFormat& out);

class ReservationKey;

// Why a message was dropped without an answer.
enum class DropCause : uint8_t { Flooding, StaleScene, UnknownView, NotInRoom, NotController, LeaderboardRate, Count };
const char* toString(DropCause c);

struct ServerConfig {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = 7777;  // 0: an ephemeral port
  size_t maxPeers = 4000;  // ENet allows at most 4095 slots
  size_t maxRooms = 4096;
  // Connections from one IP address (players behind one NAT share it).
  size_t maxPeersPerAddress = 16;
  // Connection handshakes under way from one IP address, and how long one
  // may take before it is given up.
  size_t maxHalfOpenPerAddress = 4;
  uint32_t halfOpenTimeoutMs = 1000;
  // A client not heard from for this long is gone (ENet pings every
  // pingIntervalMs, so a live one is heard at least that often).
  uint32_t peerTimeoutMs = 1000;
  uint32_t pingIntervalMs = 100;
  int sendRate = 10;  // state-stream writes per second the clients are told to use
  LogLevel logLevel = LogLevel::Info;
  double countersIntervalSeconds = 5;  // 0: no counters line
  double roomListIntervalSeconds = 0.5;  // at most this often a lobby gets a changed room list
  ServerLimits limits;
  net::FaultSettings faults;
  uint64_t seed = 0;  // random joins; 0: from the clock
  // Also receives every log line (tests use it to see what was refused).
  std::function<void(LogLevel, std::string_view)> logHook;
  // Sees every packet a client sends, before it is decoded, with the
  // client's id (recording real sessions for the fuzz corpus).
  std::function<void(uint64_t, net::Channel, std::span<const uint8_t>)> packetHook;
  // Shared directory; null: an in-memory one of this server's own.
  std::shared_ptr<RoomDirectory> directory;
  std::string name = "server";  // prefix of the log lines
  LogFormat logFormat = LogFormat::Text;
  // Several processes sharing a directory: this one's id there and the
  // key their seat reservations are signed with (null: no redirects).
  std::string processId;
  std::shared_ptr<const ReservationKey> reservationKey;
  int reservationTtlMs = 10000;  // how long a redirected player has to arrive
  // The draining server's players are told this long before it gives up on them.
  int drainSeconds = 60;
  // Where the leaderboards are kept ("leaderboards.db"); empty: in memory only.
  std::string dataDir;
  int maxBoards = 64;  // leaderboards per application
};

struct ServerCounters {
  uint64_t messagesIn = 0;
  uint64_t messagesOut = 0;
  uint64_t bytesIn = 0;
  uint64_t bytesOut = 0;
  uint64_t malformedPackets = 0;
  uint64_t refused = 0;       // operations refused for lack of rights or limits
  uint64_t dropped = 0;       // messages dropped (rate limit, unknown views, stale scenes)
  uint64_t kicked = 0;        // clients disconnected for misbehaving
  uint64_t sendFailures = 0;  // messages or packets that could not be sent (logged)
  // The same, by cause (indexed by net::Refusal, DropCause, net::DisconnectCause).
  std::array<uint64_t, 16> refusedBy{};
  std::array<uint64_t, static_cast<size_t>(DropCause::Count)> droppedBy{};
  std::array<uint64_t, 16> kickedBy{};
  // Room operations that failed, by net::RoomFailure.
  std::array<uint64_t, 16> roomFailuresBy{};
  uint64_t redirects = 0;  // players sent to the server that hosts their room
  uint64_t redirectedArrivals = 0;  // players that arrived here with a reservation
};

// How long relayed messages waited in the server: from the tick that
// received them to the flush that sent them on.
struct LatencyHistogram {
  static constexpr std::array<double, 10> kBounds{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1};
  std::array<uint64_t, kBounds.size() + 1> buckets{};  // the last: above every bound
  uint64_t count = 0;
  double sum = 0;
  void observe(double seconds, uint64_t n = 1) {
    size_t i = 0;
    while (i < kBounds.size() && seconds > kBounds[i]) ++i;
    buckets[i] += n;
    count += n;
    sum += seconds * static_cast<double>(n);
  }
};

// What an operator's metrics endpoint shows, taken on the server's thread.
struct ServerStatus {
  ServerCounters counters;
  LatencyHistogram relayLatency;
  size_t peers = 0;
  size_t rooms = 0;          // hosted by this process
  size_t playersInRooms = 0;
  size_t directoryRooms = 0;  // listed over every process
  bool directoryShared = false;
  bool directoryUp = true;
  uint64_t directoryErrors = 0;
  bool draining = false;
  double uptimeSeconds = 0;
  double cpuSeconds = 0;  // of the whole process, user and system
};

class Server {
 public:
  explicit Server(ServerConfig config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the socket. False (with `error`) if it cannot.
  bool start(std::string& error);
  // The bound port (the ephemeral one when configured with 0).
  uint16_t port() const;
  // One tick: waits up to timeoutMs for traffic, handles all of it, then
  // sends every client what was queued for it, coalesced.
  void poll(int timeoutMs);
  // Tells every client why, lets the goodbyes go out (up to `graceMs`) and
  // closes the socket.
  void stop(std::string_view reason = "the server is shutting down", int graceMs = 500);
  bool running() const;
  // Logs an operator's line (information) in the server's format.
  void note(const std::string& line);

  size_t peerCount() const;  // connected clients, handshake done or not
  size_t roomCount() const;  // rooms this process hosts
  ServerStatus status() const;

  // Stops taking rooms and players, tells the players in rooms that the
  // server goes down within `seconds`; drained() once nobody is left in a
  // room or the time is up.
  void beginDrain(int seconds);
  bool draining() const;
  bool drained() const;
  const ServerCounters& counters() const;
  const net::TransportStats& transportStats() const;
  void setFaults(const net::FaultSettings& faults);

  // Hands a packet to the message handling as if client number `client`
  // (a connection of its own, made on first use) had sent it, and ends that
  // connection with `disconnect`. No socket is involved: the fuzz target
  // drives the handlers this way. Needs a started server.
  void deliverForTesting(uint32_t client, net::Channel channel, std::span<const uint8_t> packet);
  void disconnectForTesting(uint32_t client);

 private:
  struct Core;
  std::unique_ptr<Core> core_;
};

}  // namespace bh::server

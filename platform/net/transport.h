#pragma once
// The UDP transport: an ENet host with two channels, per-peer outgoing
// coalescing and built-in fault injection. Used by the server (one host, many
// peers), by the client library (one peer) and by the load tool.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/net/protocol.h"

namespace bh::net {

// Faults applied to every datagram this host receives, so a test or an
// operator can play through a bad network. Set them on both ends to damage
// both directions.
struct FaultSettings {
  double lossPercent = 0;       // datagrams dropped
  double latencyMs = 0;         // added to every datagram
  double jitterMs = 0;          // +- uniformly around the latency
  double duplicatePercent = 0;  // datagrams delivered twice
  double reorderPercent = 0;    // datagrams held back so later ones overtake them
  uint64_t seed = 1;
  bool active() const {
    return lossPercent > 0 || latencyMs > 0 || jitterMs > 0 || duplicatePercent > 0 || reorderPercent > 0;
  }
};

// A peer of a transport. The generation tells a reused ENet slot apart from
// the connection that had it before.
struct PeerId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const PeerId&) const = default;
};

// How quickly a peer that stopped answering is given up. ENet pings a peer
// it has not heard from for pingIntervalMs, so a live peer is heard at least
// that often; one silent for silenceTimeoutMs is dropped (a Disconnected
// event with data 0). Silence, not one unacknowledged packet, is the test:
// under heavy loss a retransmission may wait long while the peer is still
// talking. ENet's own retransmission timeout stays as a backstop.
// The defaults are a client's: it gives a silent server five seconds, so a
// stall of the server does not end every match; the server judges its
// clients with a second (ServerConfig::peerTimeoutMs).
struct LivenessSettings {
  uint32_t pingIntervalMs = 100;
  uint32_t silenceTimeoutMs = 5000;
  uint32_t retransmitTimeoutMinMs = 5000;
  uint32_t retransmitTimeoutMaxMs = 15000;
  // A client whose owner has not serviced it for this long (a scene load, a
  // frame drawn in software, a busy machine) is kept audible by a small
  // thread of its own that flushes it, so ENet's pings still reach the
  // server and a live player is not judged gone. 0: no such thread.
  uint32_t keepAliveAfterMs = 0;
};

// Who may take connection slots of a listening host. Counted per IP address
// (all ports together).
struct AdmissionSettings {
  size_t connectionsPerAddress = 0;  // 0: no limit
  size_t halfOpenPerAddress = 4;     // handshakes under way per address
  uint32_t halfOpenTimeoutMs = 1000; // an unacknowledged handshake is given up after this
};

struct TransportEvent {
  enum class Type { Connected, Disconnected, Received };
  Type type = Type::Received;
  PeerId peer;
  uint32_t data = 0;  // connect/disconnect data (the disconnect cause)
  Channel channel = Channel::Reliable;
  std::span<const uint8_t> bytes;  // valid during the callback only
};

struct TransportStats {
  uint64_t bytesSent = 0;        // UDP payload bytes
  uint64_t bytesReceived = 0;
  uint64_t datagramsSent = 0;
  uint64_t datagramsReceived = 0;
  uint64_t packetsSent = 0;      // ENet packets (each holds one or more messages)
  uint64_t messagesQueued = 0;
  uint64_t faultDropped = 0;
  uint64_t faultDuplicated = 0;
  uint64_t faultDelayed = 0;
  uint64_t refusedOversized = 0;  // messages over the peer's packet limit, never queued
  uint64_t sendFailures = 0;      // packets ENet would not take
  uint64_t connectsRefused = 0;   // connection requests turned away before ENet saw them
};

struct TransportOptions {
  bool listen = false;              // a server: bind to bindAddress:port
  std::string bindAddress = "127.0.0.1";
  std::string localAddress;         // a client: the address it sends from (empty: the system's choice)
  uint16_t port = 0;                // 0: an ephemeral port
  size_t peerLimit = 1;             // simultaneous peers
  size_t maxPacketBytes = limits::kServerPacketBytes;  // larger incoming packets are refused by ENet
  size_t maxSendPacketBytes = limits::kClientPacketBytes;  // the largest packet the other end accepts
  FaultSettings faults;
  LivenessSettings liveness;
  AdmissionSettings admission;  // a listening host only
  // ENet drops unreliable (stream) packets while a peer's round trip
  // grows. A client whose server is polled on its own thread turns that
  // off: its round trips only measure the stalls of that thread, and a
  // dropped stream packet would make the same inputs play differently.
  // The client tells the server, which then stops throttling it too.
  bool throttleStreams = true;
  // Told about every message or packet that could not be sent, with why.
  std::function<void(const std::string&)> onSendError;
};

class Transport {
 public:
  static std::unique_ptr<Transport> create(const TransportOptions& options, std::string& error);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  uint16_t port() const;
  int socketHandle() const;

  // Starts connecting; the Connected event follows (or Disconnected on failure).
  PeerId connect(const std::string& host, uint16_t port, uint32_t data, std::string& error);

  // Queues one encoded message; each peer's queued messages leave in as few
  // packets as possible at the next flush, never in a packet over the other
  // end's limit. False (and onSendError) for a message over that limit or
  // an unknown peer; nothing is queued then.
  bool queue(PeerId peer, Channel channel, std::span<const uint8_t> message);
  // The largest message `queue` takes.
  size_t maxMessageBytes() const;
  // Sends one packet as it is (no coalescing), at the next flush.
  bool sendPacket(PeerId peer, Channel channel, std::span<const uint8_t> packet);
  // Turns queued messages into packets and writes everything to the socket.
  void flush();

  // Waits up to timeoutMs for traffic, then delivers every event that is
  // ready. Returns the number of events delivered.
  int service(int timeoutMs, const std::function<void(const TransportEvent&)>& onEvent);

  // Ends a connection once what is queued for it has been delivered.
  void disconnectLater(PeerId peer, uint32_t data);
  // Ends it at once; the peer is told with one unreliable datagram.
  void disconnectNow(PeerId peer, uint32_t data);

  bool connected(PeerId peer) const;
  uint32_t roundTripMs(PeerId peer) const;
  std::string address(PeerId peer) const;  // "ip:port"
  std::string host(PeerId peer) const;     // "ip"
  size_t connectedPeers() const;

  void setFaults(const FaultSettings& faults);
  const TransportStats& stats() const { return stats_; }

  struct Impl;  // internal

 private:
  explicit Transport(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  TransportStats stats_;
};

}  // namespace bh::net

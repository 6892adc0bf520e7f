#include "platform/net/transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace bh::net {

namespace {

constexpr size_t kStreamPacketBudget = 1200;     // stays below one datagram: no unreliable fragments
// Reliable packets may be larger than a datagram because ENet splits and reassembles them.
constexpr size_t kReliablePacketBudget = 16 * 1024;
constexpr uint8_t kWakeByte = 0x5A;

// The steady clock keeps due times valid when the wall clock is adjusted.
uint64_t nowMicros() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// With no flag ENet sends unreliable but sequenced: late packets are discarded rather than
// delivered out of order.
enet_uint32 flagsFor(Channel c) { return c == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

// Messages waiting for one peer on one channel, cut into packets at message
// boundaries.
struct ChannelOutbox {
  Bytes bytes;
  std::vector<size_t> cuts;  // end offsets of finished packets
  // Starts a new packet when the message would push the open one over the budget. With a budget of
  // 1200 and 1000 bytes open, a 300-byte message cuts at 1000 and begins the next packet. A
  // message larger than the budget is not split; it gets a packet of its own. The open packet has
  // no entry in cuts until flush adds its end.
  void append(std::span<const uint8_t> message, size_t budget) {
    const size_t start = cuts.empty() ? 0 : cuts.back();
    if (bytes.size() > start && bytes.size() - start + message.size() > budget) cuts.push_back(bytes.size());
    bytes.insert(bytes.end(), message.begin(), message.end());
  }
  bool empty() const { return bytes.empty(); }
  void clear() {
    bytes.clear();
    cuts.clear();
  }
};

// Damages the datagrams a host receives. ENet hands every received datagram
// to the host's intercept callback; the injector drops it, or keeps a copy
// and lets it through later. A delayed datagram is released when a one-byte
// wake datagram, sent from a private loopback socket, reaches the host: the
// intercept then swaps the stored datagram in for the wake-up, so ENet
// processes it exactly as if it had arrived then.
class FaultInjector {
 public:
  FaultInjector(ENetHost* host, const FaultSettings& s) : host_(host), settings_(s), rng_(s.seed) {
    wake_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress local{};
    enet_address_set_host_ip(&local, "127.0.0.1");
    local.port = 0;
    if (wake_ != ENET_SOCKET_NULL && enet_socket_bind(wake_, &local) == 0) {
      enet_socket_get_address(wake_, &wakeFrom_);
      ok_ = true;
    }
  }
  ~FaultInjector() {
    if (wake_ != ENET_SOCKET_NULL) enet_socket_destroy(wake_);
  }
  bool ok() const { return ok_; }
  void setSettings(const FaultSettings& s) {
    settings_ = s;
    rng_.seed(s.seed);
  }

  // Sends one wake-up per datagram that is due and not yet covered.
  void sendWakes() {
    const uint64_t now = nowMicros();
    size_t due = 0;
    for (auto it = held_.begin(); it != held_.end() && it->first <= now; ++it) ++due;
    // A client's socket has no port until its first send, so the address
    // to wake is looked up when first needed.
    if (target_.port == 0) {
      enet_socket_get_address(host_->socket, &target_);
      if (target_.host == ENET_HOST_ANY) enet_address_set_host_ip(&target_, "127.0.0.1");
      if (target_.port == 0) return;
    }
    while (wakesInFlight_ < due) {
      ENetBuffer buf{const_cast<uint8_t*>(&kWakeByte), 1};
      if (enet_socket_send(wake_, &target_, &buf, 1) <= 0) break;
      ++wakesInFlight_;
    }
  }
  // Milliseconds until the next held datagram is due (or `cap`).
  int msUntilDue(int cap) const {
    if (held_.empty()) return cap;
    const uint64_t now = nowMicros();
    const uint64_t due = held_.begin()->first;
    if (due <= now) return 0;
    return static_cast<int>(std::min<uint64_t>((due - now + 999) / 1000, static_cast<uint64_t>(std::max(cap, 0))));
  }

  // Each call stores at most one datagram and releases at most one, since ENet can process only
  // one per callback.
  int intercept(TransportStats& stats) {
    const bool isWake = host_->receivedAddress.host == wakeFrom_.host &&
                        host_->receivedAddress.port == wakeFrom_.port &&
                        host_->receivedDataLength == 1;
    const uint64_t now = nowMicros();
    if (isWake) {
      if (wakesInFlight_ > 0) --wakesInFlight_;
    } else {
      // Even an undelayed datagram goes through held_. If an older one is due, that one is
      // released first and this one stays for a later call.
      admit(now, stats);
    }
    return releaseDue(now);
  }

 private:
  struct Datagram {
    ENetAddress from;
    Bytes data;
  };

  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // At 0 percent no random number is drawn, so a disabled fault does not shift the sequence that
  // the seed gives the others.
  bool chance(double percent) { return percent > 0 && uniform(0, 100) < percent; }

  void admit(uint64_t now, TransportStats& stats) {
    if (chance(settings_.lossPercent)) {
      ++stats.faultDropped;
      return;
    }
    Datagram d{host_->receivedAddress,
               Bytes(host_->receivedData, host_->receivedData + host_->receivedDataLength)};
    // With latency 50 and jitter 10 the delay lies between 40 and 60 ms; a reordered datagram gets
    // 5 to 25 ms more, enough for later ones to overtake it.
    double delayMs = settings_.latencyMs;
    if (settings_.jitterMs > 0) delayMs += uniform(-settings_.jitterMs, settings_.jitterMs);
    if (chance(settings_.reorderPercent)) delayMs += uniform(5.0, 5.0 + std::max(20.0, 2 * settings_.jitterMs));
    // Jitter larger than the latency can give a negative delay, which must not reach the unsigned
    // conversion below.
    delayMs = std::max(0.0, delayMs);
    if (delayMs > 0) ++stats.faultDelayed;
    const uint64_t due = now + static_cast<uint64_t>(delayMs * 1000.0);
    if (chance(settings_.duplicatePercent)) {
      ++stats.faultDuplicated;
      // The duplicate is due up to 2 ms after the first copy. It must be stored before d is moved
      // from.
      held_.emplace(due + static_cast<uint64_t>(uniform(0, 2000)), d);
    }
    held_.emplace(due, std::move(d));
  }

  // Puts the earliest due datagram in place of what ENet received (0: let
  // ENet process it) or swallows the received datagram (1).
  int releaseDue(uint64_t now) {
    if (held_.empty() || held_.begin()->first > now) return 1;
    // ENet reads receivedData after the callback returns, so the bytes have to live in a member; a
    // local would be gone by then.
    current_ = std::move(held_.begin()->second);
    held_.erase(held_.begin());
    host_->receivedAddress = current_.from;
    host_->receivedData = current_.data.data();
    host_->receivedDataLength = current_.data.size();
    return 0;
  }

  ENetHost* host_;
  FaultSettings settings_;
  std::mt19937_64 rng_;
  ENetSocket wake_ = ENET_SOCKET_NULL;
  ENetAddress wakeFrom_{};
  ENetAddress target_{};
  bool ok_ = false;
  size_t wakesInFlight_ = 0;
  // Keyed by due time in microseconds. Entries with equal keys keep their insertion order, so
  // equal delays do not reorder datagrams.
  std::multimap<uint64_t, Datagram> held_;
  Datagram current_;  // the datagram ENet is processing now
};

// Reads the header of a datagram far enough to tell a connection request:
// the peer id is the "no peer yet" one and the first command is CONNECT.
// Returns the connect id, or nothing for any other datagram.
std::optional<uint32_t> connectRequestId(const uint8_t* data, size_t size) {
  if (size < 4) return std::nullopt;
  const uint16_t header = static_cast<uint16_t>((data[0] << 8) | data[1]);
  if ((header & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return std::nullopt;
  size_t offset = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  if (size < offset + sizeof(ENetProtocolConnect)) return std::nullopt;
  if ((data[offset] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return std::nullopt;
  ENetProtocolConnect connect;
  std::memcpy(&connect, data + offset, sizeof connect);
  const uint32_t id = connect.connectID;
  return id;
}

bool halfOpen(const ENetPeer& p) {
  return p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || p.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         p.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

struct PeerSlot {
  uint32_t generation = 1;
  bool connected = false;
  bool dirty = false;
  bool handshakeArmed = false;  // a half-open connection given its short timeout
  bool handshakeProven = false; // ... and lifted again: its client answered from that address
  uint32_t handshakeConnectId = 0;
  // ENet's clock when a datagram from this peer last arrived (or when it
  // connected). ENet's own lastReceiveTime moves only when an
  // acknowledgement arrives, and a peer waiting for one of its reliable
  // packets to be acknowledged sends no pings, so under loss a peer that
  // keeps talking can look silent to it for a second and more.
  uint32_t lastHeard = 0;
  ChannelOutbox out[kChannelCount];
  // Packets sent exactly as given, never merged, and after the batched messages of the same flush.
  std::vector<std::pair<Channel, Bytes>> rawPackets;
};

}  // namespace

struct Transport::Impl {
  ENetHost* host = nullptr;
  std::vector<PeerSlot> slots;
  std::vector<uint32_t> dirty;
  std::unique_ptr<FaultInjector> injector;
  TransportOptions options;
  size_t receiveLimit = 0;    // ENet's limit while receiving
  size_t reliableBudget = 0;  // bytes of one coalesced reliable packet
  size_t connectedCount = 0;
  bool listening = false;
  bool connectsAdmitted = false;  // since the last look at half-open peers
  uint64_t lastSilenceSweep = 0;
  TransportStats* stats = nullptr;
  // Every use of the host holds this: the keep-alive thread shares it.
  std::recursive_mutex mutex;
  std::thread keeper;
  std::atomic<bool> stopKeeper{false};
  std::atomic<uint64_t> lastServiceMicros{0};

  // Events ENet handed over while the owner was busy; delivered, in order,
  // by its next service call.
  std::vector<ENetEvent> parked;
  void keepAlive();

  void sendError(const std::string& why) {
    ++stats->sendFailures;
    if (options.onSendError) options.onSendError(why);
  }
  void applyLiveness(ENetPeer* p) const {
    enet_peer_ping_interval(p, options.liveness.pingIntervalMs);
    enet_peer_timeout(p, 0, options.liveness.retransmitTimeoutMinMs, options.liveness.retransmitTimeoutMaxMs);
  }
  // ENet's limit applies to what a host sends as well as to what it
  // receives; the two ends accept different sizes, so a send lifts it to the
  // other end's limit for the call.
  int send(ENetPeer* p, uint8_t channel, ENetPacket* packet) {
    host->maximumPacketSize = options.maxSendPacketBytes;
    const int r = enet_peer_send(p, channel, packet);
    host->maximumPacketSize = receiveLimit;
    return r;
  }
  // Every datagram passes here before ENet reads it: the fault injector may
  // hold it back or swap in one that is due, then a connection request from
  // an address with too many connections is dropped unanswered.
  int intercept() {
    if (injector && injector->intercept(*stats) != 0) return 1;
    noteHeard();
    if (!listening) return 0;
    const auto id = connectRequestId(host->receivedData, host->receivedDataLength);
    if (!id) {
      confirmHandshake();
      return 0;
    }
    const ENetAddress& from = host->receivedAddress;
    size_t sameHost = 0, sameHostHalfOpen = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
      const ENetPeer& p = host->peers[i];
      if (p.state == ENET_PEER_STATE_DISCONNECTED || p.address.host != from.host) continue;
      if (p.address.port == from.port && p.connectID == *id) return 0;  // a repeat: ENet ignores it
      ++sameHost;
      if (halfOpen(p)) ++sameHostHalfOpen;
    }
    const auto& a = options.admission;
    // One connection over the cap is let in so that it can be told why.
    if ((a.connectionsPerAddress > 0 && sameHost > a.connectionsPerAddress) ||
        (a.halfOpenPerAddress > 0 && sameHostHalfOpen >= a.halfOpenPerAddress)) {
      ++stats->connectsRefused;
      return 1;
    }
    connectsAdmitted = true;
    return 0;
  }
  // Every datagram ENet is about to read from a peer's address with its
  // peer id counts as hearing from it.
  void noteHeard() {
    const uint8_t* data = host->receivedData;
    if (host->receivedDataLength < 2) return;
    const uint16_t slot = static_cast<uint16_t>(((data[0] << 8) | data[1]) & ENET_PROTOCOL_MAXIMUM_PEER_ID);
    if (slot >= host->peerCount) return;
    const ENetPeer& p = host->peers[slot];
    if (p.address.host == host->receivedAddress.host && p.address.port == host->receivedAddress.port)
      slots[slot].lastHeard = host->serviceTime;
  }
  // A datagram for a half-open peer that carries the peer id and session
  // the server's VERIFY_CONNECT gave out proves that the client got it, so
  // its address is real: only the acknowledgement was lost. Such a
  // handshake keeps ENet's ordinary retransmission timeouts instead of the
  // short one for unproven addresses; otherwise the server would give it up
  // while the client, connected on its side, talks to a slot nobody holds.
  void confirmHandshake() {
    const uint8_t* data = host->receivedData;
    if (host->receivedDataLength < 2) return;
    const uint16_t header = static_cast<uint16_t>((data[0] << 8) | data[1]);
    const uint16_t slot = header & ENET_PROTOCOL_MAXIMUM_PEER_ID;
    if (slot >= host->peerCount || !slots[slot].handshakeArmed || slots[slot].handshakeProven ||
        slots[slot].handshakeConnectId != host->peers[slot].connectID)
      return;
    ENetPeer& p = host->peers[slot];
    const auto session = static_cast<uint8_t>((header & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    if (p.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || p.address.host != host->receivedAddress.host ||
        p.address.port != host->receivedAddress.port || session != p.incomingSessionID)
      return;
    slots[slot].handshakeProven = true;
    enet_peer_timeout(&p, 0, options.liveness.retransmitTimeoutMinMs, options.liveness.retransmitTimeoutMaxMs);
  }
  // A handshake that is not acknowledged soon is given up, so an address
  // that never answers gets few replies and holds a slot briefly.
  void armHandshakeTimeouts() {
    if (!connectsAdmitted) return;
    connectsAdmitted = false;
    for (size_t i = 0; i < host->peerCount; ++i) {
      ENetPeer& p = host->peers[i];
      PeerSlot& slot = slots[i];
      // ENet resets a timed-out half-open peer without an event, so a slot
      // may hold a new handshake: told apart by its connect id.
      if (halfOpen(p) && (!slot.handshakeArmed || slot.handshakeConnectId != p.connectID)) {
        slot.handshakeArmed = true;
        slot.handshakeProven = false;
        slot.handshakeConnectId = p.connectID;
        const uint32_t t = options.admission.halfOpenTimeoutMs;
        enet_peer_timeout(&p, 0, t, t);
      } else if (p.state == ENET_PEER_STATE_DISCONNECTED) {
        slot.handshakeArmed = false;
        slot.handshakeProven = false;
      }
    }
  }

  // ENet doubles a reliable packet's resend delay after each lost try and
  // gives the peer up once a packet has gone unacknowledged through six
  // tries and five seconds. At 5% loss each way about one try in ten fails,
  // so one packet in a million took the whole connection down (a few bots
  // a half hour in the soak). The delay is kept at most kMaxResendMs: a
  // packet is tried again at least that often, and a live peer whose
  // packet failed many times in a row is judged by silence, not by ENet.
  static constexpr enet_uint32 kMaxResendMs = 1000;
  static void capResendDelay(ENetPeer& p) {
    for (ENetListIterator it = enet_list_begin(&p.sentReliableCommands); it != enet_list_end(&p.sentReliableCommands);
         it = enet_list_next(it)) {
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
      if (command->roundTripTimeout > kMaxResendMs) command->roundTripTimeout = kMaxResendMs;
    }
  }

  // Returns null for an id that is invalid, out of range or of an earlier generation. The public
  // calls that take an id check it here before touching the slot.
  ENetPeer* peer(PeerId id) const {
    if (!id.valid() || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return nullptr;
    return &host->peers[id.slot];
  }
  PeerId idOf(ENetPeer* p) const {
    const auto slot = static_cast<uint32_t>(p - host->peers);
    return PeerId{slot, slots[slot].generation};
  }
  void markDirty(uint32_t slot) {
    if (!slots[slot].dirty) {
      slots[slot].dirty = true;
      dirty.push_back(slot);
    }
  }
};

namespace {
// ENet's intercept callback carries no user pointer; the transport that is
// inside enet_host_service names itself here for the length of that call.
thread_local Transport::Impl* tIntercepting = nullptr;

int ENET_CALLBACK interceptThunk(ENetHost* host, ENetEvent*) {
  Transport::Impl* impl = tIntercepting;
  if (!impl || impl->host != host) return 0;
  return impl->intercept();
}

struct InterceptScope {
  Transport::Impl* previous;
  explicit InterceptScope(Transport::Impl* impl) : previous(tIntercepting) { tIntercepting = impl; }
  ~InterceptScope() { tIntercepting = previous; }
};
}  // namespace

// Services the host while its owner is busy elsewhere, so ENet keeps
// acknowledging and pinging (a flush alone sends one ping, then waits for
// its acknowledgement), and parks what arrives for the owner.
void Transport::Impl::keepAlive() {
  const uint64_t after = uint64_t{options.liveness.keepAliveAfterMs} * 1000;
  while (!stopKeeper.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (nowMicros() - lastServiceMicros.load() < after) continue;
    std::lock_guard lock(mutex);
    if (stopKeeper.load()) break;
    InterceptScope scope(this);
    ENetEvent ev;
    int r = enet_host_service(host, &ev, 0);
    while (r > 0) {
      parked.push_back(ev);
      r = enet_host_check_events(host, &ev);
    }
  }
}

Transport::Transport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->stats = &stats_; }

Transport::~Transport() {
  if (!impl_) return;
  if (impl_->keeper.joinable()) {
    impl_->stopKeeper = true;
    impl_->keeper.join();
  }
  for (ENetEvent& ev : impl_->parked)
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
  if (impl_->host) enet_host_destroy(impl_->host);
}

std::unique_ptr<Transport> Transport::create(const TransportOptions& o, std::string& error) {
  if (enet_initialize() != 0) {
    error = "ENet could not be initialised";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  ENetAddress address{};
  if (o.listen) {
    if (enet_address_set_host(&address, o.bindAddress.c_str()) != 0) {
      error = "cannot resolve bind address '" + o.bindAddress + "'";
      return nullptr;
    }
    address.port = o.port;
  } else if (!o.localAddress.empty()) {
    if (enet_address_set_host_ip(&address, o.localAddress.c_str()) != 0) {
      error = "cannot use local address '" + o.localAddress + "'";
      return nullptr;
    }
    address.port = 0;
  }
  const bool bind = o.listen || !o.localAddress.empty();
  impl->host = enet_host_create(bind ? &address : nullptr, std::max<size_t>(o.peerLimit, 1),
                                kChannelCount, 0, 0);
  if (!impl->host) {
    error = o.listen ? "cannot bind " + o.bindAddress + ":" + std::to_string(o.port) : "cannot create a UDP socket";
    return nullptr;
  }
  impl->options = o;
  impl->listening = o.listen;
  impl->receiveLimit = o.maxPacketBytes;
  impl->reliableBudget = std::min(kReliablePacketBudget, o.maxSendPacketBytes);
  impl->host->maximumPacketSize = o.maxPacketBytes;
  if (o.listen) {
    // Thousands of peers send in bursts; the default buffers overflow first.
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
  }
  // Every host reads its datagrams through the hook: liveness (when each
  // peer was last heard from), faults, and on a listening host admission.
  impl->host->intercept = interceptThunk;
  impl->slots.resize(impl->host->peerCount);
  auto t = std::unique_ptr<Transport>(new Transport(std::move(impl)));
  if (o.faults.active()) t->setFaults(o.faults);
  if (!o.listen && o.liveness.keepAliveAfterMs > 0) {
    Impl* self = t->impl_.get();
    self->lastServiceMicros = nowMicros();
    self->keeper = std::thread([self] { self->keepAlive(); });
  }
  return t;
}

uint16_t Transport::port() const {
  // Asks the socket rather than the options, so a transport opened with port 0 reports the port it
  // was actually given.
  ENetAddress a{};
  enet_socket_get_address(impl_->host->socket, &a);
  return a.port;
}

int Transport::socketHandle() const { return static_cast<int>(impl_->host->socket); }

void Transport::setFaults(const FaultSettings& faults) {
  std::lock_guard lock(impl_->mutex);
  if (!faults.active()) {
    impl_->injector.reset();
    return;
  }
  if (impl_->injector) {
    impl_->injector->setSettings(faults);
    return;
  }
  auto injector = std::make_unique<FaultInjector>(impl_->host, faults);
  if (!injector->ok()) return;  // no loopback socket: run without faults
  impl_->injector = std::move(injector);
}

PeerId Transport::connect(const std::string& host, uint16_t port, uint32_t data, std::string& error) {
  std::lock_guard lock(impl_->mutex);
  ENetAddress a{};
  if (enet_address_set_host(&a, host.c_str()) != 0) {
    error = "cannot resolve '" + host + "'";
    return {};
  }
  a.port = port;
  ENetPeer* p = enet_host_connect(impl_->host, &a, kChannelCount, data);
  if (!p) {
    error = "no free peer slot";
    return {};
  }
  impl_->applyLiveness(p);
  const PeerId id = impl_->idOf(p);
  auto& slot = impl_->slots[id.slot];
  for (auto& o : slot.out) o.clear();
  slot.rawPackets.clear();
  return id;
}

size_t Transport::maxMessageBytes() const { return impl_->options.maxSendPacketBytes; }

bool Transport::queue(PeerId id, Channel channel, std::span<const uint8_t> message) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->peer(id)) return false;
  if (message.size() > impl_->options.maxSendPacketBytes) {
    ++stats_.refusedOversized;
    impl_->sendError("a message of " + std::to_string(message.size()) + " bytes to " + address(id) +
                     " is over the limit of " + std::to_string(impl_->options.maxSendPacketBytes) +
                     " bytes; not sent");
    return false;
  }
  auto& slot = impl_->slots[id.slot];
  slot.out[static_cast<int>(channel)].append(
      message, channel == Channel::Stream ? kStreamPacketBudget : impl_->reliableBudget);
  ++stats_.messagesQueued;
  impl_->markDirty(id.slot);
  return true;
}

bool Transport::sendPacket(PeerId id, Channel channel, std::span<const uint8_t> packet) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->peer(id)) return false;
  auto& slot = impl_->slots[id.slot];
  slot.rawPackets.emplace_back(channel, Bytes(packet.begin(), packet.end()));
  impl_->markDirty(id.slot);
  return true;
}

void Transport::flush() {
  std::lock_guard lock(impl_->mutex);
  // ENet's flush walks every peer slot; with nothing queued since the last
  // one there is nothing for it to do that the next service call (which
  // sends acknowledgements, pings and resends itself) would not do.
  if (impl_->dirty.empty()) return;
  auto sendOne = [&](ENetPeer* p, int c, const uint8_t* data, size_t size) {
    ENetPacket* packet = enet_packet_create(data, size, flagsFor(Channel(c)));
    if (!packet) {
      impl_->sendError("no memory for a packet of " + std::to_string(size) + " bytes");
      return;
    }
    if (impl_->send(p, static_cast<uint8_t>(c), packet) != 0) {
      enet_packet_destroy(packet);
      char ip[64] = "?";
      enet_address_get_host_ip(&p->address, ip, sizeof ip);
      impl_->sendError("ENet refused a packet of " + std::to_string(size) + " bytes on channel " + std::to_string(c) +
                       " to " + ip + ":" + std::to_string(p->address.port));
      return;
    }
    ++stats_.packetsSent;
  };
  for (uint32_t s : impl_->dirty) {
    auto& slot = impl_->slots[s];
    slot.dirty = false;
    ENetPeer* p = &impl_->host->peers[s];
    const bool live = slot.connected && p->state == ENET_PEER_STATE_CONNECTED;
    for (int c = 0; c < kChannelCount; ++c) {
      auto& box = slot.out[c];
      if (box.empty()) continue;
      if (live) {
        size_t start = 0;
        box.cuts.push_back(box.bytes.size());
        for (size_t end : box.cuts) {
          if (end <= start) continue;
          sendOne(p, c, box.bytes.data() + start, end - start);
          start = end;
        }
      }
      box.clear();
    }
    if (live)
      for (auto& [channel, bytes] : slot.rawPackets) sendOne(p, static_cast<int>(channel), bytes.data(), bytes.size());
    slot.rawPackets.clear();
  }
  impl_->dirty.clear();
  enet_host_flush(impl_->host);
}

int Transport::service(int timeoutMs, const std::function<void(const TransportEvent&)>& onEvent) {
  std::lock_guard lock(impl_->mutex);
  struct Serviced {
    Impl& impl;
    ~Serviced() { impl.lastServiceMicros = nowMicros(); }
  } serviced{*impl_};
  flush();
  ENetHost* host = impl_->host;
  if (impl_->injector) {
    impl_->injector->sendWakes();
    timeoutMs = impl_->injector->msUntilDue(timeoutMs);
  }
  InterceptScope scope(impl_.get());
  int handled = 0;
  auto account = [&] {
    stats_.bytesSent += host->totalSentData;
    stats_.bytesReceived += host->totalReceivedData;
    stats_.datagramsSent += host->totalSentPackets;
    stats_.datagramsReceived += host->totalReceivedPackets;
    const uint32_t received = host->totalReceivedPackets;
    host->totalSentData = host->totalReceivedData = host->totalSentPackets = host->totalReceivedPackets = 0;
    return received;
  };
  auto lose = [&](uint32_t slotIndex, uint32_t data) {
    auto& slot = impl_->slots[slotIndex];
    TransportEvent out;
    out.type = TransportEvent::Type::Disconnected;
    out.peer = {slotIndex, slot.generation};
    out.data = data;
    if (slot.connected) --impl_->connectedCount;
    slot.connected = false;
    slot.handshakeArmed = false;
    slot.handshakeProven = false;
    for (auto& o : slot.out) o.clear();
    slot.rawPackets.clear();
    onEvent(out);
    ++slot.generation;  // later ids of this slot belong to another connection
    ++handled;
  };
  auto deliver = [&](ENetEvent& ev) {
    TransportEvent out;
    const auto slotIndex = static_cast<uint32_t>(ev.peer - host->peers);
    auto& slot = impl_->slots[slotIndex];
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!slot.connected) {
          slot.connected = true;
          ++impl_->connectedCount;
        }
        slot.lastHeard = host->serviceTime;
        impl_->applyLiveness(ev.peer);
        if (!impl_->options.throttleStreams)
          enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                       ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        out.type = TransportEvent::Type::Connected;
        out.peer = {slotIndex, slot.generation};
        out.data = ev.data;
        onEvent(out);
        ++handled;
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        lose(slotIndex, ev.data);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        out.type = TransportEvent::Type::Received;
        out.peer = {slotIndex, slot.generation};
        out.channel = ev.channelID == 1 ? Channel::Stream : Channel::Reliable;
        out.bytes = {ev.packet->data, ev.packet->dataLength};
        if (ev.channelID < kChannelCount && slot.connected) onEvent(out);
        enet_packet_destroy(ev.packet);
        ++handled;
        break;
      default:
        break;
    }
  };
  if (!impl_->parked.empty()) {
    std::vector<ENetEvent> waiting;
    waiting.swap(impl_->parked);
    for (ENetEvent& e : waiting) deliver(e);
    timeoutMs = 0;
  }
  ENetEvent ev;
  int r = enet_host_service(host, &ev, static_cast<enet_uint32>(std::max(timeoutMs, 0)));
  uint32_t received = account();
  for (int round = 0;; ++round) {
    while (r > 0) {
      deliver(ev);
      r = enet_host_check_events(host, &ev);
    }
    // ENet reads at most 256 datagrams per call; more may be waiting. The
    // rounds are bounded so that one call cannot take forever, and every
    // event a round returned is delivered before the call ends: ENet has
    // taken it off its queues and counted the packet as received.
    if (received < 256 || round == 15) break;
    r = enet_host_service(host, &ev, 0);
    received = account();
  }
  impl_->armHandshakeTimeouts();
  // A connected peer not heard from for the silence timeout is gone: ENet
  // would only notice once a reliable packet to it went unacknowledged long
  // enough. Everything that had arrived was read above, so a stall of this
  // process does not count as the peer's silence.
  const uint64_t nowMs = nowMicros() / 1000;
  const uint32_t silence = impl_->options.liveness.silenceTimeoutMs;
  if (silence > 0 && nowMs - impl_->lastSilenceSweep >= 50) {
    impl_->lastSilenceSweep = nowMs;
    const enet_uint32 serviceTime = host->serviceTime;
    for (uint32_t i = 0; i < impl_->slots.size(); ++i) {
      ENetPeer& p = host->peers[i];
      if (!impl_->slots[i].connected || p.state != ENET_PEER_STATE_CONNECTED) continue;
      impl_->capResendDelay(p);
      // ENet's clock wraps; a time just after serviceTime is recent.
      const enet_uint32 since = serviceTime - impl_->slots[i].lastHeard;
      if (since < silence || since > 0x80000000u) continue;
      enet_peer_disconnect_now(&p, 0);  // one datagram, in case it is alive but stalled
      lose(i, 0);
    }
  }
  return handled;
}

void Transport::disconnectLater(PeerId id, uint32_t data) {
  std::lock_guard lock(impl_->mutex);
  if (ENetPeer* p = impl_->peer(id)) {
    flush();
    enet_peer_disconnect_later(p, data);
  }
}

void Transport::disconnectNow(PeerId id, uint32_t data) {
  std::lock_guard lock(impl_->mutex);
  if (ENetPeer* p = impl_->peer(id)) {
    auto& slot = impl_->slots[id.slot];
    enet_peer_disconnect_now(p, data);
    if (slot.connected) --impl_->connectedCount;
    slot.connected = false;
    slot.handshakeArmed = false;
    slot.handshakeProven = false;
    for (auto& o : slot.out) o.clear();
    slot.rawPackets.clear();
    ++slot.generation;
  }
}

bool Transport::connected(PeerId id) const {
  std::lock_guard lock(impl_->mutex);
  ENetPeer* p = impl_->peer(id);
  return p && impl_->slots[id.slot].connected && p->state == ENET_PEER_STATE_CONNECTED;
}

uint32_t Transport::roundTripMs(PeerId id) const {
  std::lock_guard lock(impl_->mutex);
  ENetPeer* p = impl_->peer(id);
  return p ? p->roundTripTime : 0;
}

std::string Transport::address(PeerId id) const {
  ENetPeer* p = impl_->peer(id);
  if (!p) return "?";
  char ip[64] = "?";
  enet_address_get_host_ip(&p->address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(p->address.port);
}

std::string Transport::host(PeerId id) const {
  ENetPeer* p = impl_->peer(id);
  if (!p) return "?";
  char ip[64] = "?";
  enet_address_get_host_ip(&p->address, ip, sizeof ip);
  return ip;
}

size_t Transport::connectedPeers() const { return impl_->connectedCount; }

}  // namespace bh::net

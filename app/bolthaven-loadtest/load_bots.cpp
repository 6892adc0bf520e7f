/*
 * Simulates rooms of players from a few threads and measures what arrives: latency from stamps
 * carried in the messages, delivery from running numbers in the reliable ones. runLoad builds the
 * bots, deals them out to workers and moves one shared phase from setup through traffic and drain
 * to done; runWorker loops over its bots and does what the phase calls for. A bot is touched by
 * its worker's thread alone until the workers are joined, after which runLoad reads its counters
 * without locks. The traffic goes through a client session or, in bare mode, a plain transport.
 */
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <map>
#include <random>
#include <set>

#include "app/bolthaven-loadtest/load.h"
#include "platform/net/client_session.h"

namespace bh::load {

namespace {

using namespace bh::net;
using Clock = std::chrono::steady_clock;

// Sender and receiver are bots of one process, so a stamp from this monotonic clock can be
// subtracted directly from a later reading.
int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

enum class Phase : int { Setup = 0, Traffic = 1, Drain = 2, Done = 3 };

// The state that crosses threads: runLoad stores the phase, the workers store the rest. The
// options are held by pointer and must outlive the run, and roomCreated gets its full size here
// because a vector of atomics cannot grow.
struct Shared {
  const LoadOptions* options;
  std::atomic<int> phase{0};
  std::atomic<int> ready{0};
  std::vector<std::atomic<bool>> roomCreated;
  explicit Shared(const LoadOptions& o) : options(&o), roomCreated(o.rooms) {}
};

// A payload that starts with the moment it was sent.
Bytes stampedPayload(size_t size) {
  // The size must be at least 8, since the stamp is copied over the first eight bytes.
  Bytes b(size, 0);
  const int64_t t = nowNs();
  std::memcpy(b.data(), &t, 8);
  return b;
}
int64_t stampOf(const Bytes& b) {
  int64_t t = 0;
  // A payload too short for a stamp gives 0, which record() drops.
  if (b.size() >= 8) std::memcpy(&t, b.data(), 8);
  return t;
}

// What one receiver saw of one sender's numbered reliable messages.
struct Sequence {
  int64_t next = 1;
  std::set<int64_t> missing;  // skipped numbers that may still come
  uint64_t once = 0, duplicated = 0, outOfOrder = 0;
  // Arrivals 1, 3, 2, 2 run like this: 1 is in order; 3 leaves 2 missing and moves next to 4; the
  // first 2 fills the gap; the second 2 is a duplicate. That makes once 3, outOfOrder 2 (the jump
  // and the late arrival) and duplicated 1.
  void see(int64_t n) {
    if (n == next) {
      ++once;
      ++next;
    } else if (n > next) {
      ++once;
      ++outOfOrder;
      // The cap bounds the memory one huge jump can take; next still moves past n.
      for (int64_t k = next; k < n && missing.size() < 100000; ++k) missing.insert(k);
      next = n + 1;
    } else if (missing.erase(n)) {
      ++once;
      ++outOfOrder;
    } else {
      ++duplicated;
    }
  }
};

// One simulated player. runLoad fills in shared, latencies, room, index and startAt before the
// worker threads start. Session callbacks arrive while the bot is polled, on its worker's thread,
// so the plain fields need no lock.
struct Bot : SessionListener {
  Shared* shared = nullptr;
  std::vector<uint32_t>* latencies = nullptr;
  int room = 0, index = 0;
  bool master() const { return index == 0; }
  std::string roomName() const { return "load-" + std::to_string(room); }

  // The service.
  ClientSession session{this};
  // The bare relay.
  std::unique_ptr<Transport> bare;
  PeerId barePeer;
  bool bareConnected = false;
  bool bareJoined = false;  // the relay echoed the join

  double startAt = 0;  // seconds after the run began: connects are spread out
  bool started = false;
  // A bot whose connection ended before it was in its room connects again:
  // a handshake can fail under loss, and a real player would try again.
  bool lostInSetup = false;
  // Also serves as the number of the connection attempt: runWorker compares it with what it last
  // registered to notice a new socket.
  int reconnects = 0;
  bool requestedRoom = false, spawned = false, isReady = false;
  int32_t playerRequest = 0;
  std::vector<int32_t> robotRequests;
  // Zero until the server's answer to playerRequest arrives; advanceSetup waits for it to change.
  int32_t playerView = 0;
  std::vector<int32_t> robotViews;
  double nextStream = 0, nextRpc = 0, nextProperty = 0;
  // One counter for all views of this bot. It wraps to 0 after 65535, which at 10 streams a second
  // takes about 1.8 hours.
  uint16_t seq = 0;
  int32_t rpcSeq = 0;

  // Copied on the worker's first traffic pass, so that runLoad can subtract what setup
  // transferred.
  TransportStats atStart;
  // A bot sends its calls under its own player view alone, so within a room the view identifies
  // the sender and its numbering.
  std::map<int32_t, Sequence> rpcSeqs;   // by the sender's view
  std::map<int32_t, Sequence> propSeqs;  // by the writer
  std::map<std::string, int> errorKinds;
  void fail(const std::string& kind) {
    ++errors;
    ++errorKinds[kind];
  }
  uint64_t sent = 0, received = 0, rpcSent = 0, rpcReceived = 0, propSent = 0, propReceived = 0, errors = 0;

  bool bareMode() const { return shared->options->bare; }
  int socket() const {
    // The const_cast lets this const method reach the session's transport. Without a transport the
    // result is -1, and runWorker skips the bot.
    Transport* t = bareMode() ? bare.get() : const_cast<ClientSession&>(session).transport();
    return t ? t->socketHandle() : -1;
  }
  const TransportStats* stats() {
    Transport* t = bareMode() ? bare.get() : session.transport();
    return t ? &t->stats() : nullptr;
  }

  void start() {
    started = true;
    const auto& o = *shared->options;
    if (bareMode()) {
      std::string why;
      TransportOptions to;
      to.faults = o.faults;
      // Gives each bot its own fault pattern that repeats from run to run: seed 1, room 2, index 3
      // becomes 100003 + 131 = 100134. The index must stay below 64, or two rooms would share
      // seeds.
      to.faults.seed = o.faults.seed * 100003 + static_cast<uint64_t>(room * 64 + index);
      bare = Transport::create(to, why);
      if (bare) barePeer = bare->connect(o.host, o.port, 0, why);
      if (!bare || !barePeer.valid()) fail("connect");
      return;
    }
    session.setNickname("bot-" + std::to_string(room) + "-" + std::to_string(index));
    // What the session could not send or decode is an error of the run
    // (grouped by the text before any number).
    session.setErrorLog([this](const std::string& line) {
      // Cutting at the first digit makes lines that differ only in their numbers count as one
      // kind. With no digit, cut is npos and the limit of 80 characters applies.
      const auto cut = line.find_first_of("0123456789");
      fail("network: " + line.substr(0, std::min<size_t>(cut, 80)));
      if (errors <= 3) std::fprintf(stderr, "%s: %s\n", session.nickname().c_str(), line.c_str());
    });
    ConnectSettings s;
    s.address = o.host;
    s.port = o.port;
    if (!o.servers.empty()) {
      // The choice depends on the room alone, so all bots of a room reach the same process: with
      // three servers, room 7 goes to servers[1].
      const auto& [host, port] = o.servers[static_cast<size_t>(room) % o.servers.size()];
      s.address = host;
      s.port = port;
    }
    s.appId = "bolthaven-load";
    s.faults = o.faults;
    s.faults.seed = o.faults.seed * 100003 + static_cast<uint64_t>(room * 64 + index);
    if (!session.connect(s, "load")) fail("connect");
  }

  void poll() {
    if (!bareMode()) return session.poll(0);
    if (!bare) return;
    bare->service(0, [this](const TransportEvent& ev) { onBare(ev); });
  }

  void onBare(const TransportEvent& ev) {
    if (ev.type == TransportEvent::Type::Connected) {
      bareConnected = true;
      // The group is named by four letters and the room number's four bytes in host order. It has
      // to be the first packet sent, because the relay takes the group from that.
      Bytes join{'J', 'O', 'I', 'N', 0, 0, 0, 0};
      std::memcpy(join.data() + 4, &room, 4);
      bare->sendPacket(barePeer, Channel::Reliable, join);
      return;
    }
    if (ev.type == TransportEvent::Type::Disconnected) {
      fail("disconnected");
      return;
    }
    // Handled before decoding, since the join is not a protocol message; it is not counted in
    // received either.
    if (ev.bytes.size() == 8 && std::memcmp(ev.bytes.data(), "JOIN", 4) == 0) {
      bareJoined = true;
      return;
    }
    // Relayed packets are still what a client wrote, hence decodeToServer. One packet can hold
    // several messages, and each is counted on its own, as the session's callbacks do.
    std::vector<msg::ToServer> out;
    DecodeError e;
    if (!decodeToServer(ev.bytes, ev.channel, out, e)) {
      fail("undecodable relay packet");
      return;
    }
    for (auto& m : out) {
      ++received;
      if (auto* s = std::get_if<msg::Stream>(&m)) record(stampOf(s->payload));
      else if (auto* r = std::get_if<msg::Rpc>(&m)) {
        ++rpcReceived;
        seeRpc(r->view, r->args);
        record(rpcStamp(r->args));
      } else if (auto* p = std::get_if<msg::SetRoomProperties>(&m)) {
        ++propReceived;
        // The relay does not say who wrote a property, so the writer is 0; the master is the one
        // bot that writes them.
        seeProperty(0, p->properties);
      }
    }
  }

  void seeRpc(int32_t view, const std::vector<Value>& args) {
    // Calls seen during setup are left out, so that the tallies compare with what the bots sent as
    // traffic.
    if (shared->phase.load(std::memory_order_relaxed) == static_cast<int>(Phase::Setup)) return;
    if (const auto* n = args.empty() ? nullptr : std::get_if<int32_t>(&args[0])) rpcSeqs[view].see(*n);
  }
  void seeProperty(int32_t writer, const Properties& p) {
    auto it = p.find("timeleftgo");
    if (it == p.end()) return;
    // The value is the master's propSent count carried as a float, which holds whole numbers
    // exactly up to 2^24.
    if (const auto* f = std::get_if<float>(&it->second)) propSeqs[writer].see(static_cast<int64_t>(*f));
  }

  static int64_t rpcStamp(const std::vector<Value>& args) {
    if (args.size() < 3) return 0;
    const auto* hi = std::get_if<int32_t>(&args[1]);
    const auto* lo = std::get_if<int32_t>(&args[2]);
    if (!hi || !lo) return 0;
    // The low half must go through uint32_t, or its sign bit would spread over the high half. The
    // stamp 6442450944 travels as hi 1 and lo -2147483648 and comes back unchanged.
    return (static_cast<int64_t>(*hi) << 32) | static_cast<uint32_t>(*lo);
  }
  void record(int64_t stamp) {
    if (stamp <= 0 || shared->phase.load(std::memory_order_relaxed) == static_cast<int>(Phase::Setup)) return;
    // Stored in whole microseconds: 2345678 ns becomes 2345. The vector belongs to this bot's
    // worker, so appending needs no lock.
    latencies->push_back(static_cast<uint32_t>(std::max<int64_t>(0, nowNs() - stamp) / 1000));
  }

  // Setup: rooms, then the objects.
  void advanceSetup() {
    const auto& o = *shared->options;
    // Called on every setup pass and moves at most a step further each time: connected, in the
    // room, room full, objects requested, views known. Returning here once ready keeps the shared
    // count at one per bot.
    if (isReady) return;
    if (bareMode()) {
      if (bareJoined) {
        // Nobody assigns views in bare mode, so they are derived from the index. Robots start 100
        // above the players, which keeps them apart while a room has at most 100 clients.
        playerView = kFirstDynamicViewId + index;
        if (master())
          for (int i = 0; i < o.robots; ++i) robotViews.push_back(kFirstDynamicViewId + 100 + i);
        markReady();
      }
      return;
    }
    if (!session.isConnectedAndReady()) return;
    if (!session.inRoom()) {
      // A request is under way; onJoinRoomFailed clears the flag to allow another.
      if (requestedRoom) return;
      if (master()) {
        RoomOptions ro;
        ro.maxPlayers = o.clientsPerRoom;
        ro.customProperties = {{"state", std::string("in game")}, {"round", 0}};
        ro.lobbyProperties = {"state", "round"};
        session.createRoom(roomName(), ro);
        requestedRoom = true;
      } else if (shared->roomCreated[room].load()) {
        session.joinRoom(roomName());
        requestedRoom = true;
      }
      return;
    }
    // Set once the master is really inside, which is what lets the others start asking to join.
    if (master()) shared->roomCreated[room] = true;
    // Objects are requested only when the room is full. A member that never arrives therefore
    // keeps its whole room from getting ready, until runLoad's setup deadline passes.
    if (!spawned && static_cast<int>(session.room()->players.size()) == o.clientsPerRoom) {
      spawned = true;
      playerRequest = session.instantiate("Player", {0, 0, 0}, {1, 0, 0, 0}, false);
      if (master())
        for (int i = 0; i < o.robots; ++i) robotRequests.push_back(session.instantiate("Robot", {}, {1, 0, 0, 0}, true));
    }
    // For bots other than the master both lists are empty, so their own player view decides.
    if (spawned && playerView && robotViews.size() == robotRequests.size()) markReady();
  }
  void markReady() {
    isReady = true;
    shared->ready.fetch_add(1);
  }

  template <class M> void sendMessage(const M& m) {
    // Both modes take the same typed message, so the load is identical; bare mode encodes it here
    // and picks the channel the message type names.
    ++sent;
    if (bareMode()) {
      if (bare) bare->queue(barePeer, M::kChannel, encoded(m));
    } else {
      session.sendRaw(m);
    }
  }

  // Traffic of a match: returns true if anything was queued.
  bool advanceTraffic(double t) {
    const auto& o = *shared->options;
    bool any = false;
    if (t >= nextStream) {
      nextStream += 1.0 / o.streamRate;
      // After a stall of more than a period the missed updates are skipped instead of sent in a
      // burst. At 10 a second, with nextStream 1.0 and t 1.35, the next is due at 1.45.
      if (nextStream < t) nextStream = t + 1.0 / o.streamRate;
      ++seq;
      sendMessage(msg::Stream{playerView, seq, stampedPayload(28)});  // position and head rotation
      for (int32_t v : robotViews) sendMessage(msg::Stream{v, seq, stampedPayload(28)});
      any = true;
    }
    if (t >= nextRpc) {
      // The room's rate is shared by its bots: 4 clients at 5 calls a second give each bot one
      // every 0.8 s. Missed calls are made up, one per pass.
      nextRpc += o.clientsPerRoom / o.rpcsPerRoom;
      const int64_t stamp = nowNs();
      ++rpcSent;
      // The number is raised before use, so the first call carries 1, where Sequence starts. The
      // stamp is split because it travels in 32-bit values.
      sendMessage(msg::Rpc{playerView, "RegisterRobotDamage", RpcTarget::All,
                           {int32_t{++rpcSeq}, static_cast<int32_t>(stamp >> 32), static_cast<int32_t>(stamp & 0xffffffff),
                            12.5f, true}});
      any = true;
    }
    if (master() && t >= nextProperty) {
      nextProperty += 1.0 / o.propertiesPerRoom;
      // Counted first, because the count is itself the value sent; the receivers check it as a
      // sequence starting at 1.
      ++propSent;
      sendMessage(msg::SetRoomProperties{{{"timeleftgo", static_cast<float>(propSent)}}});
      any = true;
    }
    return any;
  }
  void flush() {
    if (bareMode()) {
      if (bare) bare->flush();
    } else {
      session.flush();
    }
  }

  // SessionListener
  void onObjectCreated(const msg::ObjectCreated& m) override {
    // Objects of other bots are announced too, and their request numbers mean nothing when
    // compared with this bot's.
    if (m.creator != session.localActor()) return;
    if (m.requestId == playerRequest) playerView = m.view;
    if (std::find(robotRequests.begin(), robotRequests.end(), m.requestId) != robotRequests.end()) robotViews.push_back(m.view);
  }
  void onStream(const msg::StreamRelay& m) override {
    ++received;
    record(stampOf(m.payload));
  }
  void onRpc(const msg::RpcRelay& m) override {
    ++received;
    ++rpcReceived;
    seeRpc(m.view, m.args);
    record(rpcStamp(m.args));
  }
  void onRoomPropertiesUpdated(const Properties& changed, int32_t writer) override {
    // Changes made while the rooms are being set up are not part of the measured traffic.
    if (shared->phase.load() == static_cast<int>(Phase::Setup)) return;
    ++received;
    ++propReceived;
    seeProperty(writer, changed);
  }
  void onCreateRoomFailed(RoomFailure f, const std::string&) override {
    // Created before this bot's connection was lost, and its players stayed.
    if (f == RoomFailure::NameTaken && reconnects > 0) {
      session.joinRoom(roomName());
      return;
    }
    fail(std::string("create failed: ") + toString(f));
  }
  void onJoinRoomFailed(RoomFailure, const std::string&) override {
    // Not counted as an error; advanceSetup asks again on its next pass.
    requestedRoom = false;  // the room may not be open yet: try again
  }
  void onOperationRefused(const msg::OperationRefused& r) override { fail(std::string("refused: ") + r.text); }
  void onDisconnected(DisconnectCause c, const std::string&) override {
    const auto phase = static_cast<Phase>(shared->phase.load());
    if (phase == Phase::Setup && !isReady) {
      std::fprintf(stderr, "setup: %s lost its connection before its room (%s), connecting again\n",
                   session.nickname().c_str(), toString(c));
      // Only a flag is set here; runWorker does the restart after polling, outside the session's
      // callback.
      lostInSetup = true;
      return;
    }
    if (phase != Phase::Done) fail(std::string("disconnected: ") + toString(c));
  }
  // Starts over after a connection lost during setup.
  void restart(double at) {
    // Request numbers and views of the lost connection must go, or answers on the new one would be
    // matched against stale entries. isReady needs no reset, since a ready bot never gets here.
    lostInSetup = false;
    ++reconnects;
    started = false;
    startAt = at;
    requestedRoom = spawned = false;
    playerRequest = 0;
    robotRequests.clear();
    playerView = 0;
    robotViews.clear();
  }
};

// The bots are owned by runLoad. The latencies of all of them collect here and are merged after
// the thread is joined.
struct Worker {
  std::vector<Bot*> bots;
  std::vector<uint32_t> latencies;
  std::thread thread;
};

// Each pass registers new sockets, waits up to 1 ms, polls the bots with input, then does the
// phase's work. trafficStart is a plain variable: it may be read only after the phase was seen as
// Traffic, because runLoad writes it before storing that phase.
void runWorker(Worker& w, Shared& shared, Clock::time_point& trafficStart) {
  const int ep = epoll_create1(0);
  std::vector<int> registered(w.bots.size(), -1);  // the connection attempt each bot is watched for
  epoll_event events[256];
  auto lastSweep = Clock::now();
  const auto setupStart = Clock::now();
  std::mt19937 rng(static_cast<uint32_t>(w.bots.size() * 7919u));
  bool phasesSet = false;
  while (true) {
    const auto phase = static_cast<Phase>(shared.phase.load());
    if (phase == Phase::Done) break;
    for (size_t i = 0; i < w.bots.size(); ++i) {
      const int fd = w.bots[i]->socket();
      if (fd < 0 || w.bots[i]->reconnects == registered[i]) continue;
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.u32 = static_cast<uint32_t>(i);
      // A reconnected bot has a new socket (the closed one left the set;
      // the new one may have the same number).
      if (epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e) != 0) epoll_ctl(ep, EPOLL_CTL_MOD, fd, &e);
      registered[i] = w.bots[i]->reconnects;
    }
    // The short wait keeps send times and setup moving when nothing arrives. Sockets beyond the
    // 256 reported stay readable and come up on the next pass.
    const int n = epoll_wait(ep, events, 256, 1);
    for (int k = 0; k < n; ++k) w.bots[events[k].data.u32]->poll();
    const auto now = Clock::now();
    if (phase == Phase::Setup) {
      const double sinceStart = std::chrono::duration<double>(now - setupStart).count();
      for (Bot* b : w.bots) {
        // Half a second of pause: a connection lost at 3.2 s starts again at 3.7 s.
        if (b->lostInSetup) b->restart(sinceStart + 0.5);
        if (!b->started) {
          if (sinceStart >= b->startAt) b->start();
          continue;
        }
        b->advanceSetup();
      }
    } else if (phase == Phase::Traffic) {
      const double t = std::chrono::duration<double>(now - trafficStart).count();
      if (!phasesSet) {
        // Spread the bots over the stream period, as real clients are.
        std::uniform_real_distribution<double> phaseOf(0, 0.1);
        // The offsets cover about one period of each kind at the default rates: 0.1 s for streams,
        // 0.8 s for calls and 0.6 s for properties.
        for (Bot* b : w.bots) {
          if (auto* st = b->stats()) b->atStart = *st;
          b->nextStream = phaseOf(rng);
          b->nextRpc = phaseOf(rng) * 8;
          b->nextProperty = phaseOf(rng) * 6;
        }
        phasesSet = true;
      }
      for (Bot* b : w.bots)
        if (b->isReady && b->advanceTraffic(t)) b->flush();
    }
    // Keep every connection serviced (acks, pings, handshakes).
    if (now - lastSweep > std::chrono::milliseconds(20) || phase == Phase::Setup) {
      for (Bot* b : w.bots) b->poll();
      lastSweep = now;
    }
  }
  close(ep);
}

}  // namespace

LoadResult runLoad(const LoadOptions& o) {
  Shared shared(o);
  const int total = o.rooms * o.clientsPerRoom;
  std::vector<std::unique_ptr<Bot>> bots;
  for (int r = 0; r < o.rooms; ++r)
    for (int i = 0; i < o.clientsPerRoom; ++i) {
      // Held by pointer because the workers and the session inside keep the bot's address. The
      // order, room by room with the master first, is what the index arithmetic below relies on.
      auto b = std::make_unique<Bot>();
      b->shared = &shared;
      b->room = r;
      b->index = i;
      bots.push_back(std::move(b));
    }
  const int threads = std::max(1, std::min(o.threads, total));
  std::vector<Worker> workers(threads);
  for (int i = 0; i < total; ++i) {
    Worker& w = workers[i % threads];
    // The vector of workers is never resized after this, so the address stays valid.
    bots[i]->latencies = &w.latencies;
    w.bots.push_back(bots[i].get());
  }
  // A thousand connections a second: all at once would overrun the
  // server's socket buffer and time handshakes out, which no real crowd does.
  for (int i = 0; i < total; ++i) bots[i]->startAt = i / 1000.0;
  Clock::time_point trafficStart = Clock::now();
  for (auto& w : workers) w.thread = std::thread([&w, &shared, &trafficStart] { runWorker(w, shared, trafficStart); });

  // Larger crowds get longer: 4000 clients have 30 + 40 = 70 seconds. After that the run goes on
  // with the bots that are ready.
  const auto setupDeadline = Clock::now() + std::chrono::seconds(30 + total / 100);
  int lastReported = -1;
  while (shared.ready.load() < total && Clock::now() < setupDeadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int ready = shared.ready.load();
    if (ready / 100 != lastReported / 100) {
      std::fprintf(stderr, "setup: %d of %d clients in their rooms\n", ready, total);
      lastReported = ready;
    }
  }
  LoadResult result;
  result.rooms = o.rooms;
  result.clients = total;
  result.readyClients = shared.ready.load();
  if (result.readyClients < total) std::fprintf(stderr, "setup: only %d of %d clients got ready\n", result.readyClients, total);

  if (o.onTrafficStart) o.onTrafficStart();
  // Must come before the phase is stored, since the workers measure their send times from it.
  trafficStart = Clock::now();
  shared.phase = static_cast<int>(Phase::Traffic);
  for (int s = 1; s <= static_cast<int>(o.seconds); ++s) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::fprintf(stderr, "traffic: %d of %d s\n", s, static_cast<int>(o.seconds));
  }
  const double fraction = o.seconds - static_cast<int>(o.seconds);
  if (fraction > 0) std::this_thread::sleep_for(std::chrono::duration<double>(fraction));
  // The measured length, not the requested one, is what the rates are divided by.
  const double elapsed = std::chrono::duration<double>(Clock::now() - trafficStart).count();
  if (o.onTrafficEnd) o.onTrafficEnd();
  shared.phase = static_cast<int>(Phase::Drain);
  // Under loss and lag the last calls need retransmissions to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(o.faults.active() ? 6000 : 1500));
  shared.phase = static_cast<int>(Phase::Done);
  for (auto& w : workers) w.thread.join();

  result.seconds = elapsed;
  std::vector<uint32_t> all;
  for (auto& w : workers) all.insert(all.end(), w.latencies.begin(), w.latencies.end());
  for (size_t i = 0; i < bots.size(); ++i) {
    Bot& b = *bots[i];
    result.messagesSent += b.sent;
    result.messagesReceived += b.received;
    result.errors += b.errors;
    if (auto* s = b.stats()) {
      result.bytesUp += s->bytesSent - b.atStart.bytesSent;
      result.bytesDown += s->bytesReceived - b.atStart.bytesReceived;
      result.datagramsDown += s->datagramsReceived - b.atStart.datagramsReceived;
    }
  }
  // Every call reaches the room's other members; every property change
  // reaches all of them (the writer too, except through the bare relay). A
  // bot that never got into its room is counted as such, not as a receiver
  // that lost calls (nothing was addressed to it).
  for (auto& b : bots) {
    result.reconnects += b->reconnects;
    if (!b->isReady) ++result.neverReady;
  }
  for (int r = 0; r < o.rooms; ++r) {
    uint64_t rpcs = 0;
    for (int i = 0; i < o.clientsPerRoom; ++i) rpcs += bots[r * o.clientsPerRoom + i]->rpcSent;
    const uint64_t props = bots[r * o.clientsPerRoom]->propSent;
    for (int i = 0; i < o.clientsPerRoom; ++i) {
      Bot& b = *bots[r * o.clientsPerRoom + i];
      if (!b.isReady) continue;
      // With 4 bots that sent 13 calls each and a master that wrote 15 properties, each bot
      // expects 52 - 13 + 15 = 54 arrivals; the master behind the bare relay expects 39.
      const uint64_t expected = (rpcs - b.rpcSent) + ((o.bare && i == 0) ? 0 : props);
      uint64_t once = 0;
      for (const auto* seqs : {&b.rpcSeqs, &b.propSeqs})
        for (const auto& [key, q] : *seqs) {
          once += q.once;
          result.reliableDuplicated += q.duplicated;
          result.reliableOutOfOrder += q.outOfOrder;
        }
      result.reliableSent += expected;
      result.reliableOnce += once;
      // The values are unsigned, so the subtraction is made only when something is short.
      if (once < expected) result.reliableLost += expected - once;
    }
  }
  std::map<std::string, int> kinds;
  for (auto& b : bots)
    for (auto& [k, n] : b->errorKinds) kinds[k] += n;
  for (auto& [k, n] : kinds) std::fprintf(stderr, "errors: %d x %s\n", n, k.c_str());
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    // Positions in the sorted samples, turned from microseconds into milliseconds: of 200 samples,
    // p50 is number 100 and p99 number 198, counted from 0.
    result.p50Ms = all[all.size() / 2] / 1000.0;
    result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
    result.maxMs = all.back() / 1000.0;
  }
  // Close the connections gently so the server sees them go.
  for (auto& b : bots) {
    if (o.bare) b->bare.reset();
    else b->session.disconnect();
  }
  // The workers are gone, so this thread polls the sessions to let the disconnects go out. Bare
  // bots have no transport left and return at once.
  for (int i = 0; i < 20; ++i)
    for (auto& b : bots) b->poll();
  return result;
}

}  // namespace bh::load

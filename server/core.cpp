/*
 * Runs the server's core around one poll loop. Transport events enter through onEvent, which finds
 * the client and leads to connection setup, packet decoding or removal; decoded messages pass the
 * stage and rate checks in dispatch before reaching a handler. Housekeeping then does the timed
 * work, and poll flushes what both have queued. A client moves from Handshake to Ready to Closing,
 * and its object lives until the transport reports the disconnect. Rooms and lobbies hang off a
 * scope shared by clients with the same application and version.
 */
#include "server/core.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace bh::server {

namespace {

spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  // Reached only for a value outside the enum. The switch has no default, so a compiler can point
  // out an enumerator that was added but not mapped.
  return spdlog::level::info;
}

}  // namespace

// On an unknown word `out` keeps its old value, so a caller can preset a default. The match is
// case-sensitive.
bool parseLogFormat(std::string_view t, LogFormat& out) {
  if (t == "text") out = LogFormat::Text;
  else if (t == "json") out = LogFormat::Json;
  else return false;
  return true;
}

const char* toString(DropCause c) {
  switch (c) {
    case DropCause::Flooding: return "Flooding";
    case DropCause::StaleScene: return "StaleScene";
    case DropCause::UnknownView: return "UnknownView";
    case DropCause::NotInRoom: return "NotInRoom";
    case DropCause::NotController: return "NotController";
    case DropCause::LeaderboardRate: return "LeaderboardRate";
    case DropCause::Count: break;
  }
  return "Unknown";
}

namespace {
// The length of the valid UTF-8 sequence at `i`, or 0.
size_t utf8Length(std::string_view t, size_t i) {
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // such as 0x80 matches no pattern and gives 0.
  const auto b = static_cast<unsigned char>(t[i]);
  const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text also counts as 0, which keeps the loop below from
  // reading past the end.
  if (n == 0 || i + n > t.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// A log line's text made safe: clients name rooms and players, and such a
// name must not end a line, fake another or break a JSON collector. Control
// characters and bytes that are not UTF-8 are written as escapes; for JSON
// also quotes and backslashes.
std::string safeLogText(std::string_view text, bool json) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const char ch = text[i];
    const auto u = static_cast<unsigned char>(ch);
    const size_t n = utf8Length(text, i);
    // Only one byte is consumed here, so a readable character directly after a bad byte is still
    // kept.
    if (n == 0) {
      out += json ? "\\ufffd" : fmt::format("\\x{:02x}", u);
      ++i;
    } else if (u < 0x20 || u == 0x7f) {
      out += json ? fmt::format("\\u{:04x}", u) : fmt::format("\\x{:02x}", u);
      ++i;
    } else if (json && (ch == '"' || ch == '\\')) {
      out += '\\';
      out += ch;
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}
}  // namespace

// Both "warn" and "warning" are accepted. An unknown name leaves `out` unchanged.
bool parseLogLevel(std::string_view t, LogLevel& out) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
      {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warn", LogLevel::Warning}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error},
      {"off", LogLevel::Off}};
  for (const auto& [name, level] : kNames)
    if (t == name) {
      out = level;
      return true;
    }
  return false;
}

// Defined here so that the class can hold the logger through a pointer without knowing the spdlog
// types.
struct Server::Core::LoggerBox {
  std::shared_ptr<spdlog::logger> logger;
};

Server::Core::Core(ServerConfig c) : config(std::move(c)) {
  // The argument has been moved from by now, so everything below reads the member. Without a
  // configured directory the server gets an in-memory one of its own.
  directory = config.directory ? config.directory : std::shared_ptr<RoomDirectory>(makeInMemoryRoomDirectory());
  // A seed of 0 means "take one from the clock"; any other value makes the random sequence
  // repeatable.
  rng.seed(config.seed ? config.seed
                       : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  logger = std::make_unique<LoggerBox>();
  // Not registered with spdlog: several servers may live in one process.
  logger->logger = std::make_shared<spdlog::logger>(config.name, std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger->logger->set_level(toSpd(config.logLevel));
  // The JSON pattern puts the message bare before the closing brace, because log() passes it as
  // ready-made "process" and "msg" fields. A line sent to the logger by another route would not
  // form a valid object.
  if (config.logFormat == LogFormat::Json) {
    // One object a line: time (UTC), level, logger, process and message.
    logger->logger->set_pattern("{\"time\":\"%Y-%m-%dT%H:%M:%S.%eZ\",\"level\":\"%l\",\"logger\":\"%n\",%v}",
                                spdlog::pattern_time_type::utc);
  } else {
    logger->logger->set_pattern("[%H:%M:%S.%e] [%n] [%l] %v");
  }
  // Stays null unless both a key and a process id are configured.
  if (config.reservationKey && !config.processId.empty())
    reservations = std::make_unique<ReservationChecker>(*config.reservationKey, config.processId);
}

// Seconds on the steady clock, so setting the system time cannot disturb timeouts. Only
// differences between two readings mean anything.
double Server::Core::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Server::Core::log(LogLevel level, const std::string& line) {
  if (level < config.logLevel) return;
  if (config.logFormat == LogFormat::Json) {
    logger->logger->log(toSpd(level), "\"process\":\"{}\",\"msg\":\"{}\"", safeLogText(config.processId, true),
                        safeLogText(line, true));
  } else {
    // Passed without format arguments, so spdlog takes the line as plain text and braces in it are
    // not read as placeholders.
    logger->logger->log(toSpd(level), safeLogText(line, false));
  }
  // The hook gets the line as it was built, without the escapes, and only for levels that passed
  // the check above.
  if (config.logHook) config.logHook(level, line);
}

void Server::Core::logOffence(Client& c, LogLevel level, const std::string& line) {
  if (level < config.logLevel && !config.logHook) return;
  // A line over the budget returns before it is added, so only lines that passed count against
  // this client. The callers' counters are raised regardless.
  if (!c.logLines.withinBudget(now(), config.limits.logLinesPerWindow)) return;
  c.logLines.add(now());
  log(level, c.label() + ": " + line);
}

// The log line carries the full text, while the client's copy is cut to the protocol's length
// limit. `messageId` goes back in the reply to tie it to the request.
void Server::Core::refuse(Client& c, uint16_t messageId, net::Refusal cause, const std::string& text) {
  ++counters.refused;
  // The modulo keeps the index inside the array whatever value the cause has.
  ++counters.refusedBy[static_cast<size_t>(cause) % counters.refusedBy.size()];
  logOffence(c, LogLevel::Warning, fmt::format("refused {}: {}", net::toString(cause), text));
  send(c, net::msg::OperationRefused{messageId, cause, text.substr(0, net::limits::kRefusalText)});
}

void Server::Core::onEvent(const net::TransportEvent& ev) {
  using T = net::TransportEvent::Type;
  if (ev.type == T::Connected) return onConnected(ev);
  auto it = clients.find(ev.peer.slot);
  // The slot number alone does not identify a connection, since a slot can be used again.
  // Comparing the whole peer drops a late event that belongs to an earlier holder of the slot.
  if (it == clients.end() || !(it->second->peer == ev.peer)) return;
  Client& c = *it->second;
  if (ev.type == T::Disconnected) {
    // Data 0: nobody said goodbye; the client fell silent or stopped acknowledging.
    if (ev.data == 0 && c.stage != Client::Stage::Closing) info("{}: gone silent, dropped", c.label());
    // The cleanup must come before the erase: the scope holds a raw pointer to this client, and
    // erasing destroys the object behind `c`.
    onDisconnected(c);
    clients.erase(it);
    return;
  }
  onPacket(c, ev.channel, ev.bytes);
}

// The client is entered in the map before the limits are checked, so one that is over a limit is a
// full client that kick can tell the reason.
void Server::Core::onConnected(const net::TransportEvent& ev) {
  auto c = std::make_unique<Client>(config.limits);
  c->peer = ev.peer;
  c->id = nextClientId++;
  c->address = transport->address(ev.peer);
  c->host = transport->host(ev.peer);
  c->connectedAt = now();
  // The map owns the client through a pointer, so this reference stays valid after the move below.
  Client& ref = *c;
  clients[ev.peer.slot] = std::move(c);
  const size_t fromHost = ++clientsPerHost[ref.host];
  debug("{} connected", ref.label());
  // The size already includes the newcomer: with maxPeers at 100, the 101st client is turned away.
  // Clients that are closing count too, until their disconnect event. The host count below works
  // the same way.
  if (clients.size() > config.maxPeers) {
    kick(ref, net::DisconnectCause::ServerFull, "the server is full");
  } else if (config.maxPeersPerAddress > 0 && fromHost > config.maxPeersPerAddress) {
    kick(ref, net::DisconnectCause::AddressLimit,
         fmt::format("too many connections from your address (at most {})", config.maxPeersPerAddress));
  }
}

void Server::Core::sendFailed(const std::string& why) {
  // Each failure is counted, but the log lines share one budget for the whole server instead of
  // one per client.
  ++counters.sendFailures;
  const double t = now();
  if (!sendErrorLines.withinBudget(t, config.limits.logLinesPerWindow)) return;
  sendErrorLines.add(t);
  log(LogLevel::Warning, "send failed: " + why);
}

// Takes back what the connection registered elsewhere. It also runs after a kick, which has
// already left the room, hence the check of `c.room`.
void Server::Core::onDisconnected(Client& c) {
  debug("{} disconnected", c.label());
  // The host's entry goes when its count reaches 0, so the map holds only hosts that still have
  // clients.
  if (auto it = clientsPerHost.find(c.host); it != clientsPerHost.end() && --it->second == 0) clientsPerHost.erase(it);
  if (c.room) leaveRoom(c, false);
  removeFromLobby(c);
  // The scope is null for a client that went away before a valid Hello.
  if (c.scope) {
    auto& v = c.scope->clients;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.scope->statsDirty = true;
  }
}

// Starts an orderly goodbye. The client object is not destroyed here, so callers may still use it
// afterwards, and a second kick returns at once.
void Server::Core::kick(Client& c, net::DisconnectCause cause, const std::string& text) {
  if (c.stage == Client::Stage::Closing) return;
  // A server shutdown is not the client's doing, so it is left out of the kick counters and the
  // log.
  if (cause != net::DisconnectCause::ServerShutdown) {
    ++counters.kicked;
    ++counters.kickedBy[static_cast<size_t>(cause) % counters.kickedBy.size()];
    info("{}: disconnected: {} ({})", c.label(), net::toString(cause), text);
  }
  send(c, net::msg::Disconnecting{cause, text.substr(0, net::limits::kRefusalText)});
  // From here on onPacket ignores whatever the client still sends. The object itself goes when the
  // Disconnected event reaches onEvent.
  c.stage = Client::Stage::Closing;
  // Leave the room now so nobody waits for the goodbye to be acknowledged.
  if (c.room) leaveRoom(c, false);
  removeFromLobby(c);
  transport->disconnectLater(c.peer, static_cast<uint32_t>(cause));
}

void Server::Core::onPacket(Client& c, net::Channel channel, std::span<const uint8_t> bytes) {
  // The hook sees each packet as it arrived, including those of closing clients and those that
  // fail to decode.
  if (config.packetHook) config.packetHook(c.id, channel, bytes);
  if (c.stage == Client::Stage::Closing) return;
  counters.bytesIn += bytes.size();
  net::DecodeError error;
  if (!net::decodeToServer(bytes, channel, decoded, error)) {
    ++counters.malformedPackets;
    logOffence(c, LogLevel::Warning, "malformed packet dropped: " + error.text());
    // During the handshake one bad packet ends the connection. Later on the client may collect
    // strikes, and reaching the limit, not passing it, is what disconnects it.
    if (c.stage == Client::Stage::Handshake) {
      kick(c, net::DisconnectCause::InvalidHandshake, "the first message must be a valid Hello");
    } else if (c.malformed.add(now()) >= config.limits.malformedStrikes) {
      kick(c, net::DisconnectCause::MalformedMessages, "too many malformed messages");
    }
    return;
  }
  // Handlers may queue sends that reuse `scratch`, never `decoded`.
  auto batch = std::move(decoded);
  // A moved-from container may hold anything, so it is cleared before a later decode uses it.
  decoded.clear();
  for (auto& m : batch) {
    ++counters.messagesIn;
    // A handler may have kicked the client; the rest of its batch is then dropped.
    if (c.stage == Client::Stage::Closing) break;
    dispatch(c, m);
  }
  batch.clear();
  // Hands the storage back so that the next packet can reuse it instead of allocating.
  decoded = std::move(batch);
}

void Server::Core::dispatch(Client& c, net::msg::ToServer& m) {
  namespace msg = net::msg;
  // Before the handshake is done only Hello is accepted, so the handlers below can count on a
  // Ready client.
  if (c.stage == Client::Stage::Handshake) {
    if (auto* hello = std::get_if<msg::Hello>(&m)) return handleHello(c, *hello);
    return kick(c, net::DisconnectCause::InvalidHandshake, "the first message must be Hello");
  }
  const double t = now();
  const bool isStream = std::holds_alternative<msg::Stream>(m);
  const double limit = isStream ? config.limits.streamPerSecond : config.limits.reliablePerSecond;
  // Stream and reliable messages have separate rates, so heavy position traffic does not use up
  // the allowance for requests. The message is added before the test, and a result equal to the
  // limit still passes.
  const double inLastSecond = (isStream ? c.streamRate : c.reliableRate).add(t);
  if (inLastSecond > limit) {
    drop(DropCause::Flooding);
    return kick(c, net::DisconnectCause::Flooding,
                fmt::format("more than {:.0f} {} messages in one second", limit, isStream ? "stream" : "reliable"));
  }
  // One branch per message type, chosen at compile time. The final static_assert depends on M, so
  // it fires only when a type in ToServer reaches it without a handler.
  std::visit(
      [&](auto& x) {
        using M = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<M, msg::Hello>) {
          // A repeated Hello decodes well but is out of place, so it draws on the same strikes as
          // malformed packets.
          ++counters.malformedPackets;
          logOffence(c, LogLevel::Warning, "second Hello ignored");
          if (c.malformed.add(t) >= config.limits.malformedStrikes)
            kick(c, net::DisconnectCause::MalformedMessages, "too many malformed messages");
        } else if constexpr (std::is_same_v<M, msg::SetNickname>) handleSetNickname(c, x);
        else if constexpr (std::is_same_v<M, msg::JoinLobby>) handleJoinLobby(c);
        else if constexpr (std::is_same_v<M, msg::LeaveLobby>) handleLeaveLobby(c);
        else if constexpr (std::is_same_v<M, msg::CreateRoom>) handleCreateRoom(c, x);
        else if constexpr (std::is_same_v<M, msg::JoinRoom>) handleJoinRoom(c, x);
        else if constexpr (std::is_same_v<M, msg::JoinRandomRoom>) handleJoinRandom(c);
        else if constexpr (std::is_same_v<M, msg::LeaveRoom>) handleLeaveRoom(c);
        else if constexpr (std::is_same_v<M, msg::JoinReserved>) handleJoinReserved(c, x);
        else if constexpr (std::is_same_v<M, msg::SetRoomProperties>) handleSetRoomProperties(c, x);
        else if constexpr (std::is_same_v<M, msg::SetRoomOpen>) handleSetRoomOpen(c, x);
        else if constexpr (std::is_same_v<M, msg::SetRoomVisible>) handleSetRoomVisible(c, x);
        else if constexpr (std::is_same_v<M, msg::SetPlayerProperties>) handleSetPlayerProperties(c, x);
        else if constexpr (std::is_same_v<M, msg::Instantiate>) handleInstantiate(c, x);
        else if constexpr (std::is_same_v<M, msg::Destroy>) handleDestroy(c, x);
        else if constexpr (std::is_same_v<M, msg::Rpc>) handleRpc(c, x);
        else if constexpr (std::is_same_v<M, msg::Stream>) handleStream(c, x);
        else if constexpr (std::is_same_v<M, msg::LoadScene>) handleLoadScene(c, x);
        else if constexpr (std::is_same_v<M, msg::PostScore>) handlePostScore(c, x);
        else if constexpr (std::is_same_v<M, msg::GetLeaderboard>) handleGetLeaderboard(c, x);
        else static_assert(sizeof(M) == 0, "a message to the server has no handler");
      },
      m);
}

void Server::Core::handleHello(Client& c, const net::msg::Hello& m) {
  // Two version ranges meet when each one's minimum is at most the other's maximum. For a server
  // at 3..5, a client at 5..7 is accepted and one at 6..7 is not. The first test rejects a
  // reversed range.
  const bool versionsMeet = m.minProtocolVersion <= m.protocolVersion &&
                            m.protocolVersion >= net::kMinProtocolVersion &&
                            m.minProtocolVersion <= net::kProtocolVersion;
  if (!versionsMeet) {
    return kick(c, net::DisconnectCause::ProtocolMismatch,
                fmt::format("the server speaks protocol {}..{}, the client {}..{}", net::kMinProtocolVersion,
                            net::kProtocolVersion, m.minProtocolVersion, m.protocolVersion));
  }
  c.appId = m.appId;
  c.gameVersion = m.gameVersion;
  c.userId = m.userId;
  c.scope = &scopeFor(m.appId, m.gameVersion);
  // A raw pointer; onDisconnected takes it out again before the client is destroyed.
  c.scope->clients.push_back(&c);
  c.scope->statsDirty = true;
  // Set after the scope, so a handler that dispatch calls finds `c.scope` filled in.
  c.stage = Client::Stage::Ready;
  debug("{} ready: application '{}' version '{}'", c.label(), m.appId, m.gameVersion);
  send(c, net::msg::Welcome{net::kProtocolVersion, config.sendRate});
}

// Finds or creates the scope of an application and version. Application "a/b" with version "c"
// gives "3:a/b/c", while "a" with "b/c" gives "1:a/b/c".
Scope& Server::Core::scopeFor(const std::string& appId, const std::string& version) {
  // Length-prefixed, so no choice of the two texts can make another pair's key.
  const std::string key = std::to_string(appId.size()) + ":" + appId + "/" + version;
  // A new key inserts an empty pointer, which the next lines fill. The scope sits behind that
  // pointer, so the returned reference does not depend on where the map keeps its entries.
  auto& slot = scopes[key];
  if (!slot) {
    slot = std::make_unique<Scope>();
    slot->key = key;
  }
  return *slot;
}

void Server::Core::housekeeping() {
  const double t = now();
  // Walking every client is the costly part with thousands of peers: do it
  // ten times a second, not every tick.
  if (t - lastSweep >= 0.1) {
    lastSweep = t;
    // The late clients are collected first, so that no kick runs while the map is being walked.
    std::vector<Client*> late;
    for (auto& [slot, c] : clients)
      if (c->stage == Client::Stage::Handshake && t - c->connectedAt > config.limits.handshakeTimeoutSeconds)
        late.push_back(c.get());
    for (Client* c : late) kick(*c, net::DisconnectCause::HandshakeTimeout, "no Hello in time");
  }
  tickDirectory();
  updateLobbies(t);
  // This holds again on each later poll until the clients are gone. That does no harm, because
  // kick skips those already closing.
  if (draining && !clients.empty() && t >= drainUntil) {
    // Out of time: whoever is still here is told why and let go.
    std::vector<Client*> all;
    for (auto& [slot, c] : clients) all.push_back(c.get());
    for (Client* c : all) kick(*c, net::DisconnectCause::ServerShutdown, "the server has shut down");
  }
  if (config.countersIntervalSeconds > 0 && t - lastCounters >= config.countersIntervalSeconds) logCounters(t);
}

void Server::Core::tickDirectory() {
  for (const auto& note : directory->tick()) log(note.warning ? LogLevel::Warning : LogLevel::Info, note.text);
}

void Server::Core::logCounters(double t) {
  // The lower bound keeps the divisions below from dividing by zero when two calls fall together.
  const double dt = std::max(1e-6, t - lastCounters);
  const auto& ts = transport->stats();
  size_t rooms = 0;
  for (const auto& [k, s] : scopes) rooms += s->rooms.size();
  // Rates need an earlier snapshot, and 0 means there is none yet. With one, 500 more messages
  // over 10 seconds are logged as 50/s.
  if (lastCounters > 0) {
    info("counters: peers={} rooms={} msgs_in={:.0f}/s msgs_out={:.0f}/s bytes_in={:.0f}/s bytes_out={:.0f}/s",
         clients.size(), rooms, (counters.messagesIn - countersAtLast.messagesIn) / dt,
         (counters.messagesOut - countersAtLast.messagesOut) / dt,
         (ts.bytesReceived - transportAtLast.bytesReceived) / dt, (ts.bytesSent - transportAtLast.bytesSent) / dt);
  }
  lastCounters = t;
  countersAtLast = counters;
  transportAtLast = ts;
}

// ------------------------------------------------------------ Server

Server::Server(ServerConfig config) : core_(std::make_unique<Core>(std::move(config))) {}

Server::~Server() {
  if (core_->running) stop();
}

bool Server::start(std::string& error) {
  // Opened before the transport, so a failure here ends the start before any port is bound.
  core_->boards = Leaderboards::open(core_->config.dataDir, error);
  if (!core_->boards) return false;
  net::TransportOptions o;
  o.listen = true;
  o.bindAddress = core_->config.bindAddress;
  o.port = core_->config.port;
  // A few slots more than allowed, so that the extra clients can be told why.
  o.peerLimit = std::min<size_t>(core_->config.maxPeers + 16, 4095);
  // The two directions have separate limits: packets from clients are held to the client size,
  // packets to them to the server size.
  o.maxPacketBytes = net::limits::kClientPacketBytes;
  o.maxSendPacketBytes = net::limits::kServerPacketBytes;
  o.faults = core_->config.faults;
  o.liveness.pingIntervalMs = core_->config.pingIntervalMs;
  o.liveness.silenceTimeoutMs = core_->config.peerTimeoutMs;
  o.admission.connectionsPerAddress = core_->config.maxPeersPerAddress;
  o.admission.halfOpenPerAddress = core_->config.maxHalfOpenPerAddress;
  o.admission.halfOpenTimeoutMs = core_->config.halfOpenTimeoutMs;
  // The callback keeps a plain pointer. The core owns the transport that holds the callback, and
  // stop releases the transport while the core still exists.
  Core* core = core_.get();
  o.onSendError = [core](const std::string& why) { core->sendFailed(why); };
  core_->transport = net::Transport::create(o, error);
  if (!core_->transport) return false;
  // Set only once the transport exists; poll and stop use the transport without a null check and
  // rely on this flag.
  core_->running = true;
  // Gives logCounters its starting time, so its first line already covers the interval since the
  // start.
  core_->lastCounters = core_->now();
  core_->startedAt = core_->now();
  core_->info("listening on {}:{}", core_->config.bindAddress, core_->transport->port());
  if (!core_->config.dataDir.empty()) core_->info("leaderboards in {}", core_->config.dataDir);
  return true;
}

uint16_t Server::port() const { return core_->transport ? core_->transport->port() : 0; }

bool Server::running() const { return core_->running; }

// One turn of the server. Events come first, then the timed work, then the flush, so messages
// queued by either go out in this call.
void Server::poll(int timeoutMs) {
  if (!core_->running) return;
  core_->transport->service(timeoutMs, [this](const net::TransportEvent& ev) { core_->onEvent(ev); });
  core_->housekeeping();
  core_->transport->flush();
  // Measured after the flush, so each latency includes the time the relayed message waited to be
  // sent.
  if (!core_->relayTimes.empty()) {
    const double t = core_->now();
    for (const double at : core_->relayTimes) core_->relayLatency.observe(t - at);
    core_->relayTimes.clear();
  }
}

void Server::stop(std::string_view reason, int graceMs) {
  if (!core_->running) return;
  core_->info("stopping: {}", reason);
  // Collected first, as in housekeeping, so the kicks do not run inside a walk over the map.
  std::vector<Client*> all;
  for (auto& [slot, c] : core_->clients) all.push_back(c.get());
  for (Client* c : all) core_->kick(*c, net::DisconnectCause::ServerShutdown, std::string(reason));
  const double until = core_->now() + graceMs / 1000.0;
  // Ends early once every client has acknowledged, because each Disconnected event removes its
  // client from the map. Otherwise the grace time bounds the wait: 500 ms gives 0.5 seconds.
  while (!core_->clients.empty() && core_->now() < until)
    core_->transport->service(10, [this](const net::TransportEvent& ev) { core_->onEvent(ev); });
  // Whoever did not acknowledge in time still gets the cause in one datagram.
  for (auto& [slot, c] : core_->clients)
    core_->transport->disconnectNow(c->peer, static_cast<uint32_t>(net::DisconnectCause::ServerShutdown));
  core_->clients.clear();
  core_->scopes.clear();
  // Released only after the last disconnectNow above. From here port() returns 0 and
  // transportStats() the empty set.
  core_->transport.reset();
  core_->running = false;
}

namespace {
// Far above any ENet slot, so a test client never meets a real one.
constexpr uint32_t kTestSlotBase = 1u << 24;
}  // namespace

// Feeds a packet through the same onEvent path as real traffic. The first packet of a test client
// connects it: client 3 gets slot 16777219. Unlike poll, it neither services the transport nor
// flushes it.
void Server::deliverForTesting(uint32_t client, net::Channel channel, std::span<const uint8_t> packet) {
  if (!core_->running) return;
  net::TransportEvent ev;
  ev.peer = {kTestSlotBase + client, 1};
  if (!core_->clients.count(ev.peer.slot)) {
    ev.type = net::TransportEvent::Type::Connected;
    core_->onEvent(ev);
  }
  ev.type = net::TransportEvent::Type::Received;
  ev.channel = channel;
  ev.bytes = packet;
  core_->onEvent(ev);
  core_->housekeeping();
}

// For a client that never connected this does nothing, since onEvent ignores unknown slots.
void Server::disconnectForTesting(uint32_t client) {
  net::TransportEvent ev;
  ev.type = net::TransportEvent::Type::Disconnected;
  ev.peer = {kTestSlotBase + client, 1};
  core_->onEvent(ev);
}

size_t Server::peerCount() const { return core_->clients.size(); }

size_t Server::roomCount() const { return core_->hostedRooms; }

ServerStatus Server::status() const {
  ServerStatus s;
  s.counters = core_->counters;
  // With a transport the byte totals come from its own statistics, replacing the sum of packet
  // sizes that onPacket keeps.
  if (core_->transport) {
    s.counters.bytesIn = core_->transport->stats().bytesReceived;
    s.counters.bytesOut = core_->transport->stats().bytesSent;
  }
  s.relayLatency = core_->relayLatency;
  s.peers = core_->clients.size();
  s.rooms = core_->hostedRooms;
  for (const auto& [key, scope] : core_->scopes)
    for (const auto& [name, room] : scope->rooms) s.playersInRooms += room->members.size();
  s.directoryRooms = core_->directory->roomCount();
  // Shared takes both a directory handed in through the config and a process id; the built-in
  // in-memory one does not count.
  s.directoryShared = core_->config.directory != nullptr && !core_->config.processId.empty();
  s.directoryUp = core_->directory->available();
  s.directoryErrors = core_->directory->errors();
  s.draining = core_->draining;
  s.uptimeSeconds = core_->running ? core_->now() - core_->startedAt : 0;
  rusage usage{};
  // Adds user and system time of the whole process, not just this server: 2.5 s and 1.25 s give
  // 3.75. If the call fails, the field keeps its default.
  if (getrusage(RUSAGE_SELF, &usage) == 0)
    s.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return s;
}

void Server::beginDrain(int seconds) {
  Core& c = *core_;
  // A second call changes nothing, so the first deadline stands.
  if (!c.running || c.draining) return;
  c.draining = true;
  // Negative seconds count as 0, which puts the deadline at this moment.
  c.drainUntil = c.now() + std::max(0, seconds);
  c.directory->setAcceptingRooms(false);
  // The directory lists this process's rooms as closed from now on.
  for (auto& [key, scope] : c.scopes)
    for (auto& [name, room] : scope->rooms) c.publish(*room);
  size_t told = 0;
  for (auto& [slot, client] : c.clients) {
    // Clients still in the handshake and those already closing are not told.
    if (client->stage != Client::Stage::Ready) continue;
    c.send(*client, net::msg::ServerNotice{net::NoticeKind::Draining, std::max(0, seconds),
                                          fmt::format("The server shuts down within {} seconds.", std::max(0, seconds))});
    ++told;
  }
  c.info("draining: no new rooms or players; {} players told; rooms={} deadline={}s", told, c.hostedRooms, seconds);
}

// The line is passed as an argument, so braces in it are not taken for placeholders.
void Server::note(const std::string& line) { core_->info("{}", line); }

bool Server::draining() const { return core_->draining; }

// True as soon as no room is left, even if clients are still connected, or once the deadline has
// passed, even if rooms remain.
bool Server::drained() const {
  if (!core_->draining) return false;
  if (core_->hostedRooms == 0) return true;
  return core_->now() >= core_->drainUntil;
}

const ServerCounters& Server::counters() const { return core_->counters; }

// A reference must refer to something, so an empty set stands in while there is no transport. Do
// not keep a reference to the live one across stop, which destroys it.
const net::TransportStats& Server::transportStats() const {
  return core_->transport ? core_->transport->stats() : core_->noStats;
}

// Applies to the current transport only. The config is not changed, so a later start uses the
// configured faults again.
void Server::setFaults(const net::FaultSettings& faults) {
  if (core_->transport) core_->transport->setFaults(faults);
}

}  // namespace bh::server

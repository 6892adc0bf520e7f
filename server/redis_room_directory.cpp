/*
 * Shares a directory of rooms between server processes through Redis, on top of an in-memory
 * directory of this process's own rooms. The server's thread answers most reads from that local
 * directory and a snapshot, and goes to Redis itself for claims, seat holds and lookups; other
 * writes are queued. A worker thread with its own connection sends the queue, heartbeats and syncs
 * as one pipeline, then publishes a new Snapshot. tick() has to run on the server's thread to take
 * over the snapshot and the notes; mutex_ guards what both threads share.
 */
#include "server/redis_room_directory.h"

#include <fmt/format.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include <hiredis/hiredis.h>

#include "platform/net/codec.h"
#include "server/redis_connection.h"
#include "server/redis_scripts.h"

namespace bh::server {

// ------------------------------------------------------------ settings

bool parseRedisUrl(const std::string& url, RedisDirectorySettings& out, std::string& error) {
  constexpr std::string_view scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) {
    error = "the directory must be redis://HOST:PORT[/DB]";
    return false;
  }
  std::string rest = url.substr(scheme.size());
  std::string password;
  // Splits at the last '@' and then at the first ':', so a password may contain both: u:p@x@h:1/2
  // gives password p@x and host h. The user name is dropped, and text without a colon counts as
  // the password.
  if (const auto at = rest.rfind('@'); at != std::string::npos) {
    std::string user = rest.substr(0, at);
    rest = rest.substr(at + 1);
    const auto colon = user.find(':');
    password = colon == std::string::npos ? user : user.substr(colon + 1);
  }
  int database = 0;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    const std::string db = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
    if (!db.empty()) {
      // Five digits at most keep the value within stoi's range, so the conversion below cannot
      // throw.
      if (db.size() > 5 || db.find_first_not_of("0123456789") != std::string::npos) {
        error = "the directory's database must be a number (redis://HOST:PORT/DB)";
        return false;
      }
      database = std::stoi(db);
    }
  }
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) {
    error = "the directory must name a host and a port (redis://HOST:PORT[/DB])";
    return false;
  }
  const std::string port = rest.substr(colon + 1);
  // The length and digit tests come before stoi in the chain, and the check above has ruled out an
  // empty port, so stoi gets a short number.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) < 1 ||
      std::stoi(port) > 65535) {
    error = "the directory's port must be 1 to 65535";
    return false;
  }
  // out is written only after the whole address has passed, so a failure leaves it as it was.
  out.host = rest.substr(0, colon);
  out.port = std::stoi(port);
  out.database = database;
  out.password = password;
  return true;
}

// For log lines: *** shows that a password is set without giving it away.
std::string redactedRedisUrl(const RedisDirectorySettings& s) {
  return fmt::format("redis://{}{}:{}/{}", s.password.empty() ? "" : "***@", s.host, s.port, s.database);
}

// This id decides which rooms in Redis count as this process's own, so two processes must not
// share one. The random part tells a restarted process from an earlier one with the same host and
// pid; it is left out if libsodium fails to start. The host buffer is zeroed and filled to one
// byte less than its size, so a cut-off name still ends in NUL.
std::string makeProcessId() {
  char host[64] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) std::snprintf(host, sizeof host, "server");
  if (sodium_init() < 0) return fmt::format("{}-{}", host, getpid());
  return fmt::format("{}-{}-{:08x}", host, getpid(), randombytes_random());
}

namespace {

namespace scripts = redis_scripts;

// The order must match allScripts(): the scripts are loaded in that order and a Script value is
// used as the index into scriptSha().
enum Script : size_t { kClaimScript, kUpsertScript, kReleaseScript, kHoldScript, kUnholdScript, kHeartbeatScript,
                       kProcessesScript, kSyncScript, kLeaveScript, kFindScript, kScriptCount };

std::vector<std::string> allScripts() {
  return {scripts::kClaim, scripts::kUpsert,  scripts::kRelease,   scripts::kHoldSeat, scripts::kReleaseSeat,
          scripts::kHeartbeat, scripts::kProcesses, scripts::kSync, scripts::kLeave, scripts::kFind};
}

// The length prefix keeps scope and name apart when either contains a colon: scope "a:b" with room
// "c" gives 3:a:b:c, while scope "a" with room "b:c" gives 1:a:b:c.
std::string tagOf(const std::string& scope) { return std::to_string(scope.size()) + ":" + scope; }
std::string indexKey(const std::string& scope) { return "bh:rooms:" + tagOf(scope); }
std::string revKey(const std::string& scope) { return "bh:rev:" + tagOf(scope); }
std::string roomPrefix(const std::string& scope) { return "bh:room:" + tagOf(scope) + ":"; }
std::string roomKey(const std::string& scope, const std::string& name) { return roomPrefix(scope) + name; }
std::string seatsKey(const std::string& scope, const std::string& name) { return "bh:seats:" + tagOf(scope) + ":" + name; }
std::string procKey(const std::string& id) { return "bh:proc:" + id; }
constexpr const char* kOrderKey = "bh:order";
constexpr const char* kProcsKey = "bh:procs";

// One key for a room of a scope in the maps below.
std::string localKey(const std::string& scope, const std::string& name) { return tagOf(scope) + name; }

// Wraps the properties in a network message so that the existing codec can write and check them.
// decodeProperties ignores the 1 and reads just the properties.
std::string encodeProperties(const net::Properties& p) {
  const net::Bytes b = net::encoded(net::msg::RoomPropertiesChanged{1, p});
  return std::string(b.begin(), b.end());
}

// What another process wrote is outside input: the checked decoder reads it.
bool decodeProperties(const std::string& s, net::Properties& out) {
  std::vector<net::msg::ToClient> decoded;
  net::DecodeError error;
  const auto* data = reinterpret_cast<const uint8_t*>(s.data());
  if (!net::decodeToClient(std::span<const uint8_t>(data, s.size()), net::Channel::Reliable, decoded, error) ||
      decoded.size() != 1)
    return false;
  // The bytes must hold exactly one message, and of this type; anything else is refused, and out
  // stays untouched.
  auto* changed = std::get_if<net::msg::RoomPropertiesChanged>(&decoded.front());
  if (!changed) return false;
  out = std::move(changed->changed);
  return true;
}

// A room as a sync read it from Redis. It can be one of this process's own rooms too, so readers
// filter with remoteLive().
struct RemoteRoom {
  RoomSummary summary;
  int64_t order = 0;
  int32_t held = 0;
};

struct ScopeView {
  // Handed back to the sync script on the next pass, so that it can answer "unchanged" without
  // listing the rooms again.
  std::string revision;
  int64_t players = 0;  // every live process's, this one's included
  std::vector<RemoteRoom> rooms;  // every process's, oldest first
};

// What the worker learnt, handed to the server's thread whole.
struct Snapshot {
  // Goes up with each published change; tick() compares it with its own copy to see whether there
  // is anything to take over.
  uint64_t sequence = 0;
  bool up = false;
  std::vector<ServerProcessInfo> processes;  // live, this one included
  std::unordered_map<std::string, ScopeView> scopes;
};

struct Write {
  enum class Kind { Upsert, Release, ReleaseSeat } kind = Kind::Upsert;
  RoomSummary room;
  std::string token;
  // Passed to the upsert script as a flag. claim() queues false and update() true; heartbeat
  // refreshes send false unless everything is being rewritten.
  bool changed = true;
};

class RedisRoomDirectory final : public RoomDirectory {
 public:
  // A failed first connection is not fatal: up_ stays false, a note is left for tick(), and the
  // worker keeps trying. The thread starts last, once the members it uses are set up.
  explicit RedisRoomDirectory(RedisDirectorySettings s) : settings_(std::move(s)), local_(makeInMemoryRoomDirectory()) {
    std::string error;
    if (syncConn_.open(settings_.host, settings_.port, settings_.database, settings_.password, settings_.timeoutMs,
                       allScripts(), error)) {
      up_ = true;
      snapshot_.up = true;
    } else {
      note(true, "room directory " + redactedRedisUrl(settings_) + " unreachable: " + error +
                     "; retrying in the background");
    }
    worker_ = std::thread([this] { run(); });
  }

  // Blocks until the worker has made its last pass, which, if Redis can be reached, takes this
  // process's rooms and its entry out of the directory. stopping_ is set under the lock so the
  // waiting worker can't miss it.
  ~RedisRoomDirectory() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  // ---------------------------------------------------------- writes

  ClaimResult claim(const RoomSummary& room) override {
    if (local_->find(room.scope, room.name)) return ClaimResult::Taken;
    if (!up_) return ClaimResult::Unavailable;
    // Waits for Redis on the server's thread, because the caller must know at once whether another
    // process holds the name.
    RedisReply r = callSync(
        kClaimScript,
        {roomKey(room.scope, room.name), indexKey(room.scope), revKey(room.scope), kOrderKey},
        {settings_.processId, room.name, std::to_string(room.playerCount), std::to_string(room.maxPlayers),
         room.open ? "1" : "0", room.visible ? "1" : "0", encodeProperties(room.listedProperties),
         std::to_string(settings_.ttlMs)},
        "claiming a room name");
    if (!r) return ClaimResult::Unavailable;
    // A positive reply is the room's creation order, kept for sorting in listVisible; zero or less
    // means the name is taken. The room enters local_ only after Redis has accepted it, so a
    // refused claim leaves no trace here.
    const long long order = replyInteger(r.get());
    if (order <= 0) return ClaimResult::Taken;
    local_->claim(room);
    order_[localKey(room.scope, room.name)] = order;
    bump(room.scope);
    // Brings the room into the worker's own map, from which heartbeats refresh it. changed is
    // false as the claim has just written the same data.
    queue(Write{Write::Kind::Upsert, room, {}, false});
    return ClaimResult::Claimed;
  }

  // Rooms not hosted here are ignored. This process sees the change at once through local_ and the
  // new revision; the others see it after the worker has sent it and they have synced.
  void update(const RoomSummary& room) override {
    if (!local_->find(room.scope, room.name)) return;
    local_->update(room);
    bump(room.scope);
    queue(Write{Write::Kind::Upsert, room, {}, true});
  }

  // order_ and held_ are cleared too, so a later room of the same name doesn't inherit old values.
  // The queued release replaces an upsert of this room that is still waiting.
  void release(const std::string& scope, const std::string& name) override {
    if (!local_->find(scope, name)) return;
    local_->release(scope, name);
    order_.erase(localKey(scope, name));
    held_.erase(localKey(scope, name));
    bump(scope);
    RoomSummary gone;
    gone.scope = scope;
    gone.name = name;
    queue(Write{Write::Kind::Release, gone, {}, true});
  }

  // Waits for Redis, since the caller needs the answer before it can count on the seat. The token
  // identifies the hold: releaseSeat must pass the same one to give it back.
  bool holdSeat(const RoomSummary& room, const std::string& token, int64_t ttlMs) override {
    if (!up_) return false;
    RedisReply r = callSync(kHoldScript, {roomKey(room.scope, room.name), seatsKey(room.scope, room.name), revKey(room.scope)},
                            {token, std::to_string(ttlMs)}, "holding a seat");
    if (!r) return false;
    return replyInteger(r.get()) == 1;
  }

  int32_t heldSeats(const std::string& scope, const std::string& name) const override {
    auto it = held_.find(localKey(scope, name));
    return it == held_.end() ? 0 : it->second;
  }

  void releaseSeat(const std::string& scope, const std::string& name, const std::string& token) override {
    auto it = held_.find(localKey(scope, name));
    // Lowers the count at once rather than waiting for the next sync, which then sets it from
    // Redis again; it doesn't go below 0.
    if (it != held_.end() && it->second > 0) --it->second;
    RoomSummary room;
    room.scope = scope;
    room.name = name;
    queue(Write{Write::Kind::ReleaseSeat, room, token, true});
  }

  // The worker uses these counts twice: heartbeats write those above 0, and a scope with players
  // is synced even if no room of it is hosted here.
  void reportPlayers(const std::string& scope, int64_t players) override {
    std::lock_guard lock(mutex_);
    auto it = reported_.find(scope);
    if (it != reported_.end() && it->second == players) return;
    reported_[scope] = players;
  }

  // The worker notices the change on its next pass and rewrites everything: with false, its rooms
  // are listed as closed and the process as draining.
  void setAcceptingRooms(bool accepting) override {
    std::lock_guard lock(mutex_);
    accepting_ = accepting;
  }

  // ---------------------------------------------------------- reads

  std::optional<RoomSummary> find(const std::string& scope, const std::string& name) const override {
    // Own rooms come first, as local_ is current. Other processes' rooms are as fresh as the last
    // snapshot; lookup() asks Redis instead.
    if (auto own = local_->find(scope, name)) return own;
    if (const ScopeView* v = view(scope))
      for (const auto& r : v->rooms)
        if (r.summary.name == name && remoteLive(r)) return located(r);
    return std::nullopt;
  }

  std::optional<RoomSummary> lookup(const std::string& scope, const std::string& name) override {
    if (auto own = local_->find(scope, name)) return own;
    if (!up_) return std::nullopt;
    RedisReply r = callSync(kFindScript, {roomKey(scope, name)}, {}, "looking up a room");
    // The script's answer for an existing room has nine fields; another shape is treated as no
    // room.
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 9) return std::nullopt;
    RoomSummary s;
    s.scope = scope;
    s.name = name;
    s.process = replyString(r->element[0]);
    if (s.process == settings_.processId) return std::nullopt;  // ours, yet not here: ended a moment ago
    // Held seats count as players here, so 3 players and 2 holds give 5 and a caller comparing
    // with maxPlayers sees the seats as gone. The clamps bring outside numbers into a range that
    // fits int32_t.
    const int32_t held = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[6]), 0, 1000));
    s.playerCount = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[1]) + held, 0, 1000));
    s.maxPlayers = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[2]), 1, 1000));
    s.open = replyString(r->element[3]) == "1";
    s.visible = replyString(r->element[4]) == "1";
    if (!decodeProperties(replyString(r->element[5]), s.listedProperties)) return std::nullopt;
    s.address = replyString(r->element[8]);
    return s;
  }

  std::vector<RoomSummary> listVisible(const std::string& scope, size_t max) const override {
    std::vector<std::pair<int64_t, RoomSummary>> all;
    // All local rooms are taken, as the cut to max must come after merging and sorting: own rooms
    // of order 5 and 9 and a remote one of order 7 with max 2 give 5 and 7.
    for (auto& own : local_->listVisible(scope, SIZE_MAX)) all.emplace_back(orderOf(own), std::move(own));
    if (const ScopeView* v = view(scope))
      for (const auto& r : v->rooms)
        if (r.summary.visible && remoteLive(r)) all.emplace_back(r.order, r.summary);
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RoomSummary> out;
    for (auto& [order, room] : all) {
      if (out.size() >= max) break;
      out.push_back(std::move(room));
    }
    return out;
  }

  std::vector<RoomSummary> joinable(const std::string& scope) const override {
    std::vector<RoomSummary> out = local_->joinable(scope);
    // Held seats count against the limit: 3 players and 1 hold in a room for 4 leave it out.
    // located() adds the host's address.
    if (const ScopeView* v = view(scope))
      for (const auto& r : v->rooms)
        if (remoteLive(r) && r.summary.open && r.summary.visible &&
            r.summary.playerCount + r.held < r.summary.maxPlayers)
          out.push_back(located(r));
    return out;
  }

  size_t roomCount(const std::string& scope) const override {
    size_t n = local_->roomCount(scope);
    if (const ScopeView* v = view(scope))
      for (const auto& r : v->rooms) n += remoteLive(r) ? 1 : 0;
    return n;
  }

  size_t roomCount() const override {
    size_t n = local_->roomCount();
    if (up_)
      for (const auto& [scope, v] : current_.scopes)
        for (const auto& r : v.rooms) n += remoteLive(r) ? 1 : 0;
    return n;
  }

  // Changes whenever the visible rooms of a scope may have changed, so a caller that remembers the
  // last value knows when to send its list again. A scope not seen yet gives 0.
  uint64_t revision(const std::string& scope) const override {
    auto it = revisions_.find(scope);
    return it == revisions_.end() ? 0 : it->second;
  }

  bool available() const override { return up_; }

  int64_t playersOnline(const std::string& scope, int64_t local) const override {
    const ScopeView* v = view(scope);
    if (!v) return local;
    // The directory's sum holds this process's count as last written; the
    // live count replaces it.
    int64_t mine = 0;
    {
      std::lock_guard lock(mutex_);
      auto it = written_.find(scope);
      if (it != written_.end()) mine = it->second;
    }
    // With 50 in the directory's sum, 10 of them last written by this process and 12 here now, the
    // result is 50 - 10 + 12 = 52. The sum and written_ can come from different moments, so the
    // max keeps the result from falling below the local count.
    return std::max<int64_t>(local, v->players - mine + local);
  }

  // Skips this process and draining ones. On equal room counts the one listed first is kept.
  std::optional<ServerProcessInfo> leastLoadedOther() const override {
    if (!up_) return std::nullopt;
    const ServerProcessInfo* best = nullptr;
    for (const auto& p : current_.processes)
      if (p.id != settings_.processId && !p.draining && (!best || p.rooms < best->rooms)) best = &p;
    if (!best) return std::nullopt;
    return *best;
  }

  // Has to be called regularly on the server's thread: this is where the worker's results reach
  // the members that the read methods use without a lock.
  std::vector<DirectoryNote> tick() override {
    std::vector<DirectoryNote> notes;
    {
      std::lock_guard lock(mutex_);
      notes.swap(notes_);
      if (snapshot_.sequence == current_.sequence) return notes;
      current_ = snapshot_;
    }
    if (current_.up != up_) {
      up_ = current_.up;
      notes.push_back({!up_, up_ ? "room directory reachable again: the rooms of every server are listed and joinable"
                                 : "room directory unreachable: only this server's rooms are listed; joins to rooms "
                                   "of other servers and room creation are refused until it is back"});
      // Other servers' rooms have just appeared or vanished as a whole, so the known scopes get
      // new revisions and their lists are sent again.
      for (auto& [scope, rev] : revisions_) rev = ++stamp_;
    }
    live_.clear();
    for (const auto& p : current_.processes) live_.insert(p.id);
    for (const auto& [scope, v] : current_.scopes) {
      // A scope is bumped only when Redis reports another revision than last time, so an idle
      // scope doesn't cause new lists.
      auto& seen = seenRevision_[scope];
      if (seen != v.revision) {
        seen = v.revision;
        bump(scope);
      }
      for (const auto& r : v.rooms)
        if (r.summary.process == settings_.processId) held_[localKey(scope, r.summary.name)] = r.held;
    }
    // remoteLive() hides the rooms of a process that is not live, so a process coming or going
    // changes the lists without a scope's revision in Redis having moved.
    if (live_ != lastLive_) {
      lastLive_ = live_;
      for (auto& [scope, rev] : revisions_) rev = ++stamp_;
    }
    return notes;
  }

  uint64_t errors() const override { return errors_.load(); }

 private:
  // ---------------------------------------------------------- helpers (server thread)

  const ScopeView* view(const std::string& scope) const {
    if (!up_) return nullptr;
    auto it = current_.scopes.find(scope);
    return it == current_.scopes.end() ? nullptr : &it->second;
  }
  // Three tests: the room belongs to another process, that process is live, so a crashed server's
  // rooms drop out with it, and no local room has the same name, since the local one wins.
  bool remoteLive(const RemoteRoom& r) const {
    return r.summary.process != settings_.processId && live_.count(r.summary.process) &&
           !local_->find(r.summary.scope, r.summary.name);
  }
  // The stored summary has no address; it is taken from the process list, and stays empty if the
  // host is not in it.
  RoomSummary located(const RemoteRoom& r) const {
    RoomSummary s = r.summary;
    for (const auto& p : current_.processes)
      if (p.id == s.process) s.address = p.address;
    return s;
  }
  // An own room without a known order sorts last.
  int64_t orderOf(const RoomSummary& own) const {
    auto it = order_.find(localKey(own.scope, own.name));
    return it == order_.end() ? INT64_MAX : it->second;
  }
  // One counter serves all scopes, so a revision number is never given out twice.
  void bump(const std::string& scope) { revisions_[scope] = ++stamp_; }

  // One script on the server thread's connection. A connection that broke
  // since its last use (Redis restarted) is opened again once at once.
  RedisReply callSync(Script script, const std::vector<std::string>& keys, const std::vector<std::string>& args,
                      const std::string& what) {
    std::string error;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!syncConn_.connected() && !reopenSync(error)) break;
      std::vector<std::string> cmd{"EVALSHA", syncConn_.scriptSha(script), std::to_string(keys.size())};
      cmd.insert(cmd.end(), keys.begin(), keys.end());
      cmd.insert(cmd.end(), args.begin(), args.end());
      RedisReply r = syncConn_.call(cmd, error);
      // An error reply is retried like a broken connection: closing makes the next attempt reopen,
      // which loads the scripts again and so cures a missing one.
      if (r && !replyIsError(r.get())) return r;
      if (r) error = replyString(r.get());
      syncConn_.close();
    }
    failedCall(what, error);
    return nullptr;
  }

  bool reopenSync(std::string& error) {
    return syncConn_.open(settings_.host, settings_.port, settings_.database, settings_.password, settings_.timeoutMs,
                          allScripts(), error);
  }
  // A call of the server's thread failed: the directory counts as down
  // until the worker reaches Redis again.
  void failedCall(const std::string& what, const std::string& error) {
    ++errors_;
    syncConn_.close();
    if (up_) {
      up_ = false;
      // The snapshot's rooms stop counting as soon as up_ is false, so lists must be sent again
      // without them. The note is left only on the change from up to down, not for each failed
      // call.
      for (auto& [scope, rev] : revisions_) rev = ++stamp_;
      std::lock_guard lock(mutex_);
      notes_.push_back({true, "room directory unreachable while " + what + ": " + error});
    }
    // A lock of its own, taken after the one inside the block above has been released, as mutex_
    // is not recursive.
    std::lock_guard lock(mutex_);
    // The worker's connection may be fine and its snapshot still up. The flag makes it do a full
    // rewrite and sync, and the snapshot that follows lets tick() set up_ to true again.
    needSyncReopen_ = true;
  }

  // Keeps one waiting write per room, the newest, so a burst of updates costs one call. changed
  // sticks: if an update with true is replaced by a write with false, the result still says true.
  // Seat releases are kept one by one because each has its own token.
  void queue(Write w) {
    std::lock_guard lock(mutex_);
    const std::string key = localKey(w.room.scope, w.room.name);
    if (w.kind == Write::Kind::ReleaseSeat) {
      seatWrites_.push_back(std::move(w));
    } else {
      auto it = writes_.find(key);
      if (it != writes_.end() && it->second.changed) w.changed = true;
      writes_[key] = std::move(w);
    }
  }

  // Logged by the server's thread at its next tick.
  void note(bool warning, std::string line) {
    // Locks mutex_, so it must not be called while that is held.
    std::lock_guard lock(mutex_);
    notes_.push_back({warning, std::move(line)});
  }

  // ---------------------------------------------------------- worker thread

  void run() {
    using clock = std::chrono::steady_clock;
    RedisConnection conn;
    std::string error;
    bool wasUp = up_;
    bool reported = !up_;  // the first failure was reported by the constructor
    std::unordered_map<std::string, RoomSummary> own;  // this process's rooms, as last written
    std::unordered_map<std::string, ScopeView> views;
    auto nextHeartbeat = clock::now();
    auto nextSync = clock::now();
    auto nextFull = clock::now();
    // A third of the lifetime, so a late heartbeat doesn't let the entries run out: a ttlMs of
    // 9000 gives one each 3000 ms. The floor of 50 ms keeps a tiny setting from flooding Redis.
    const auto heartbeatEvery = std::chrono::milliseconds(std::max(50, settings_.ttlMs / 3));
    const auto syncEvery = std::chrono::milliseconds(std::max(20, settings_.syncIntervalMs));
    bool rewriteAll = false;
    for (;;) {
      std::map<std::string, Write> writes;
      std::vector<Write> seatWrites;
      std::map<std::string, int64_t> players;
      bool accepting = true, stopping = false;
      std::set<std::string> wanted;  // scopes a lobby here looks at
      {
        std::unique_lock lock(mutex_);
        // Only stopping ends the wait early; queued writes don't wake the worker, so those of
        // about 20 ms go out together.
        wake_.wait_for(lock, std::chrono::milliseconds(20), [&] { return stopping_; });
        stopping = stopping_;
        // Takes the whole queue in one step, so the lock is free during the network calls and the
        // server's thread is not held up by them.
        writes.swap(writes_);
        seatWrites.swap(seatWrites_);
        players = reported_;
        accepting = accepting_;
        for (const auto& [scope, n] : reported_)
          if (n > 0) wanted.insert(scope);
        if (needSyncReopen_) {
          needSyncReopen_ = false;
          wasUp = false;  // report the return once the worker reaches Redis
        }
      }
      // Done before the connection is tried, so own stays right through an outage and can be
      // written back afterwards.
      for (auto& [key, w] : writes) {
        if (w.kind == Write::Kind::Upsert) own[key] = w.room;
        else own.erase(key);
      }
      if (!conn.connected()) {
        if (!conn.open(settings_.host, settings_.port, settings_.database, settings_.password, settings_.timeoutMs,
                       allScripts(), error)) {
          ++errors_;
          publishDown(!reported, error);
          reported = true;
          wasUp = false;
          requeue(writes, seatWrites);
          if (stopping) return;
          std::unique_lock lock(mutex_);
          // Spaces out the attempts while Redis is away; stopping cuts the pause short.
          wake_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; });
          continue;
        }
      }
      // After an outage Redis may have lost or expired the entries, and a change of accepting
      // alters how each room is written. rewriteAll is cleared only by a pass that succeeds, so a
      // failed one tries again in full.
      if (!wasUp || accepting != lastAccepting_) rewriteAll = true;
      lastAccepting_ = accepting;
      const auto now = clock::now();
      const bool heartbeat = now >= nextHeartbeat || rewriteAll || stopping;
      const bool sync = now >= nextSync || rewriteAll;
      const bool full = now >= nextFull || rewriteAll;

      // Writes first, so what this process changed is in what it reads back.
      std::vector<std::string> pendingWhat;
      // Only appends to the pipeline. In the loop's main part each call needs one entry in
      // pendingWhat, in the same order, since the replies are matched to it by position.
      auto eval = [&](Script s, std::vector<std::string> keys, std::vector<std::string> args) {
        std::vector<std::string> cmd{"EVALSHA", conn.scriptSha(s), std::to_string(keys.size())};
        cmd.insert(cmd.end(), keys.begin(), keys.end());
        cmd.insert(cmd.end(), args.begin(), args.end());
        conn.append(cmd);
      };
      auto upsert = [&](const RoomSummary& r, bool changed) {
        // While the process doesn't accept rooms its own are written as closed, whatever their
        // real state; own keeps the real one.
        eval(kUpsertScript,
             {roomKey(r.scope, r.name), indexKey(r.scope), revKey(r.scope), kOrderKey, seatsKey(r.scope, r.name)},
             {settings_.processId, r.name, std::to_string(r.playerCount), std::to_string(r.maxPlayers),
              r.open && accepting ? "1" : "0", r.visible ? "1" : "0", encodeProperties(r.listedProperties),
              std::to_string(settings_.ttlMs), changed ? "1" : "0"});
        pendingWhat.push_back("upsert:" + r.name);
      };
      // Rooms handled in this pass, which the heartbeat below need not send a second time.
      std::set<std::string> written;
      for (const auto& [key, w] : writes) {
        written.insert(key);
        if (w.kind == Write::Kind::Upsert) {
          upsert(w.room, w.changed);
        } else {
          eval(kReleaseScript,
               {roomKey(w.room.scope, w.room.name), indexKey(w.room.scope), revKey(w.room.scope),
                seatsKey(w.room.scope, w.room.name)},
               {settings_.processId, w.room.name});
          pendingWhat.push_back("release");
        }
      }
      for (const auto& w : seatWrites) {
        eval(kUnholdScript,
             {roomKey(w.room.scope, w.room.name), seatsKey(w.room.scope, w.room.name), revKey(w.room.scope)},
             {w.token});
        pendingWhat.push_back("seat");
      }
      if (heartbeat) {
        std::map<std::string, int64_t> perScope;
        for (const auto& [scope, n] : players)
          if (n > 0) perScope[scope] = n;
        // Five fixed values, then a pair of scope and player count for each scope with players.
        // The flag is "1" while draining and also on the last pass.
        std::vector<std::string> args{settings_.processId, settings_.publicAddress, std::to_string(own.size()),
                                      accepting && !stopping ? "0" : "1", std::to_string(settings_.ttlMs)};
        for (const auto& [scope, n] : perScope) {
          args.push_back(scope);
          args.push_back(std::to_string(n));
        }
        eval(kHeartbeatScript, {procKey(settings_.processId), kProcsKey}, args);
        pendingWhat.push_back("heartbeat");
        // Sending each room again renews its lifetime, and puts it back if Redis has lost it.
        for (const auto& [key, r] : own)
          if (!written.count(key)) upsert(r, rewriteAll);
        {
          std::lock_guard lock(mutex_);
          // Remembered so that playersOnline() can take this process's written share out of the
          // directory's sum.
          written_ = perScope;
        }
      }
      std::vector<std::string> syncedScopes;
      if (sync && !stopping) {
        eval(kProcessesScript, {kProcsKey}, {std::to_string(settings_.ttlMs)});
        pendingWhat.push_back("processes");
        std::set<std::string> scopes = wanted;
        for (const auto& [key, r] : own) scopes.insert(r.scope);
        for (const auto& scope : scopes) {
          const auto it = views.find(scope);
          // "-" stands for a scope not read before. Otherwise the last revision goes along, and
          // full, set about once a second, asks the script for more than the short answer.
          eval(kSyncScript, {indexKey(scope), revKey(scope), kProcsKey},
               {it == views.end() ? std::string("-") : it->second.revision, full ? "1" : "0", roomPrefix(scope), scope,
                std::to_string(settings_.ttlMs)});
          syncedScopes.push_back(scope);
          pendingWhat.push_back("sync");
        }
      }

      // Replies, in order.
      bool ok = true;
      std::vector<ServerProcessInfo> processes;
      bool haveProcesses = false;
      size_t scopeIndex = 0;
      for (const auto& what : pendingWhat) {
        RedisReply r = conn.next(error);
        if (!r) {
          ok = false;
          break;
        }
        if (replyIsError(r.get())) {
          error = replyString(r.get());
          ++errors_;
          // A script flushed by hand, or Redis restarted under the same
          // connection: reconnect, which loads the scripts again.
          if (error.rfind("NOSCRIPT", 0) == 0) {
            ok = false;
            break;
          }
          // Moves on even for a failed sync; otherwise the replies after it would be stored under
          // the wrong scopes.
          if (what == "sync") ++scopeIndex;
          note(true, "room directory call failed: " + error);
          continue;
        }
        // -1 means that the name now belongs to another process. substr(7) cuts off "upsert:" to
        // leave the room's name.
        if (what.rfind("upsert:", 0) == 0 && replyInteger(r.get()) == -1) {
          note(true,
               fmt::format("room '{}' is hosted here but another server claimed its name while the directory was "
                           "unreachable; it stays playable and unlisted",
                           what.substr(7)));
        } else if (what == "processes") {
          haveProcesses = true;
          readProcesses(r.get(), processes);
        } else if (what == "sync") {
          const std::string& scope = syncedScopes[scopeIndex++];
          readScope(r.get(), scope, views[scope]);
        }
      }
      if (!ok) {
        ++errors_;
        conn.close();
        publishDown(true, error);
        reported = true;
        wasUp = false;
        // It is not known which commands Redis has carried out, so the whole batch goes back to be
        // sent again after reconnecting.
        requeue(writes, seatWrites);
        if (stopping) return;
        continue;
      }
      // The timers move only after a pass without a break, so what a broken one left undone is due
      // again at once.
      if (heartbeat) nextHeartbeat = now + heartbeatEvery;
      if (sync) nextSync = now + syncEvery;
      if (full) nextFull = now + std::chrono::seconds(1);
      rewriteAll = false;
      if (!wasUp) {
        wasUp = true;
        reported = false;
      }
      if (sync && haveProcesses) {
        std::lock_guard lock(mutex_);
        snapshot_.up = true;
        snapshot_.processes = std::move(processes);
        // Copied, not moved: views must keep the revisions for the next sync. Scopes not synced in
        // this pass are then dropped from the snapshot.
        for (const auto& scope : syncedScopes) snapshot_.scopes[scope] = views[scope];
        for (auto it = snapshot_.scopes.begin(); it != snapshot_.scopes.end();)
          it = std::find(syncedScopes.begin(), syncedScopes.end(), it->first) == syncedScopes.end()
                   ? snapshot_.scopes.erase(it)
                   : std::next(it);
        ++snapshot_.sequence;
      } else if (!snapshotUpPublished()) {
        std::lock_guard lock(mutex_);
        snapshot_.up = true;
        ++snapshot_.sequence;
      }
      if (stopping) {
        // Gone gracefully: the lobbies forget this process at once.
        for (const auto& [key, r] : own)
          eval(kReleaseScript, {roomKey(r.scope, r.name), indexKey(r.scope), revKey(r.scope), seatsKey(r.scope, r.name)},
               {settings_.processId, r.name});
        eval(kLeaveScript, {procKey(settings_.processId), kProcsKey}, {settings_.processId});
        // hiredis sends appended commands when a reply is asked for, so without this loop the
        // releases would never leave the process.
        while (conn.pending() > 0 && conn.next(error)) {
        }
        return;
      }
    }
  }

  bool snapshotUpPublished() {
    std::lock_guard lock(mutex_);
    return snapshot_.up;
  }

  // The sequence moves only on the change from up to down, so repeated failures give tick()
  // nothing new. report lets the caller keep retries out of the log.
  void publishDown(bool report, const std::string& error) {
    {
      std::lock_guard lock(mutex_);
      if (snapshot_.up) {
        snapshot_.up = false;
        snapshot_.processes.clear();
        snapshot_.scopes.clear();
        ++snapshot_.sequence;
      }
    }
    if (report) note(true, "room directory " + redactedRedisUrl(settings_) + " unreachable: " + error);
  }

  void requeue(std::map<std::string, Write>& writes, std::vector<Write>& seatWrites) {
    std::lock_guard lock(mutex_);
    for (auto& [key, w] : writes) writes_.try_emplace(key, std::move(w));  // a newer write wins
    // Older releases go in front of those queued since, which keeps their order.
    seatWrites_.insert(seatWrites_.begin(), seatWrites.begin(), seatWrites.end());
    if (seatWrites_.size() > 4096) seatWrites_.resize(4096);  // holds expire by themselves anyway
  }

  static void readProcesses(const redisReply* r, std::vector<ServerProcessInfo>& out) {
    if (r->type != REDIS_REPLY_ARRAY) return;
    // Four fields per process. An incomplete group at the end is ignored: 10 elements give two
    // processes.
    for (size_t i = 0; i + 3 < r->elements; i += 4) {
      ServerProcessInfo p;
      p.id = replyString(r->element[i]);
      p.address = replyString(r->element[i + 1]);
      p.rooms = replyInteger(r->element[i + 2]);
      p.draining = replyString(r->element[i + 3]) == "1";
      out.push_back(std::move(p));
    }
  }

  void readScope(const redisReply* r, const std::string& scope, ScopeView& v) {
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 2) return;
    const std::string revision = replyString(r->element[0]);
    v.players = replyInteger(r->element[1]);
    // The player sum above is taken even from an unchanged answer. Two elements with a new
    // revision are different: they mean a scope without rooms, and the old ones are cleared.
    if (r->elements == 2 && revision == v.revision) return;  // unchanged
    v.revision = revision;
    v.rooms.clear();
    // Nine fields per room after the two leading ones: 20 elements hold two rooms, starting at 2
    // and 11.
    for (size_t i = 2; i + 8 < r->elements; i += 9) {
      RemoteRoom room;
      room.summary.scope = scope;
      room.summary.name = replyString(r->element[i]);
      room.summary.process = replyString(r->element[i + 1]);
      room.summary.playerCount = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[i + 2]), 0, 1000));
      room.summary.maxPlayers = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[i + 3]), 1, 1000));
      room.summary.open = replyString(r->element[i + 4]) == "1";
      room.summary.visible = replyString(r->element[i + 5]) == "1";
      if (!decodeProperties(replyString(r->element[i + 6]), room.summary.listedProperties)) {
        ++errors_;
        continue;  // written by something else than a server of ours: not listed
      }
      room.held = static_cast<int32_t>(std::clamp<long long>(replyInteger(r->element[i + 7]), 0, 1000));
      room.order = replyInteger(r->element[i + 8]);
      // A name that is empty or longer than the protocol allows is left out.
      if (room.summary.name.empty() || room.summary.name.size() > net::limits::kRoomName) continue;
      v.rooms.push_back(std::move(room));
    }
  }

  RedisDirectorySettings settings_;

  // The server's thread.
  std::unique_ptr<RoomDirectory> local_;  // this process's rooms
  RedisConnection syncConn_;               // claims and seat holds
  bool up_ = false;
  Snapshot current_;
  std::set<std::string> live_, lastLive_;
  std::unordered_map<std::string, int64_t> order_;  // own rooms' creation order
  std::unordered_map<std::string, int32_t> held_;   // seats held in own rooms
  std::unordered_map<std::string, uint64_t> revisions_;
  std::unordered_map<std::string, std::string> seenRevision_;
  uint64_t stamp_ = 0;

  // Shared with the worker.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool accepting_ = true;
  bool needSyncReopen_ = false;
  std::map<std::string, Write> writes_;
  std::vector<Write> seatWrites_;
  std::map<std::string, int64_t> reported_;  // players per scope, as the server last said
  std::map<std::string, int64_t> written_;   // as the last heartbeat wrote them
  Snapshot snapshot_;
  std::vector<DirectoryNote> notes_;
  std::atomic<uint64_t> errors_{0};

  // The worker's own.
  bool lastAccepting_ = true;
  std::thread worker_;
};

}  // namespace

// Returns a directory even if Redis can't be reached; available() tells whether it can be used.
std::unique_ptr<RoomDirectory> makeRedisRoomDirectory(const RedisDirectorySettings& settings) {
  return std::make_unique<RedisRoomDirectory>(settings);
}

}  // namespace bh::server

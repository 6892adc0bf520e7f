/*
 * Keeps one connection to the local Discord client and publishes the latest activity over it.
 * runCallbacks drives the work: it connects when due, reads frames, checks the handshake deadline,
 * flushes output and then delivers outcomes. The state goes from Closed to AwaitingReady in
 * tryConnect, to Ready when the READY event arrives, and back to Closed in drop. Callbacks of sent
 * activities wait in pending_ under their nonce until an answer or a drop moves them to
 * completions_, from where runCallbacks calls them.
 */
#include "platform/discord/core.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace bh::discord {

using Json = nlohmann::json;

const char* toString(Result result) {
  switch (result) {
    case Result::Ok: return "Ok";
    case Result::NotRunning: return "NotRunning";
    case Result::Disconnected: return "Disconnected";
    case Result::Rejected: return "Rejected";
  }
  return "?";
}

namespace {

bool isDecimalId(const std::string& id) {
  // Twenty digits are enough for the largest unsigned 64-bit number.
  if (id.empty() || id.size() > 20) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

// Groups are built on their own and attached only when something is in them, so no empty
// "timestamps" or "assets" object is sent. A party of 2 out of 4 gets the size [2,4]; without a
// maximum the size is left out.
Json activityJson(const Activity& a) {
  Json j = Json::object();
  if (!a.details.empty()) j["details"] = a.details;
  if (!a.state.empty()) j["state"] = a.state;
  Json timestamps = Json::object();
  if (a.startTimestamp > 0) timestamps["start"] = a.startTimestamp;
  if (a.endTimestamp > 0) timestamps["end"] = a.endTimestamp;
  if (!timestamps.empty()) j["timestamps"] = timestamps;
  Json assets = Json::object();
  if (!a.largeImageKey.empty()) assets["large_image"] = a.largeImageKey;
  if (!a.largeImageText.empty()) assets["large_text"] = a.largeImageText;
  if (!assets.empty()) j["assets"] = assets;
  if (!a.partyId.empty()) {
    Json party = {{"id", a.partyId}};
    if (a.partyMax > 0) party["size"] = {a.partySize, a.partyMax};
    j["party"] = party;
  }
  if (!a.joinSecret.empty()) j["secrets"] = {{"join", a.joinSecret}};
  return j;
}

// A missing key, a value that is not a string and a parent that is not an object all give an empty
// string, so message handlers need no type checks of their own.
std::string text(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::unique_ptr<Core> Core::create(CoreOptions options, engine::Log& log, std::string* error) {
  if (!isDecimalId(options.clientId)) {
    if (error) *error = "the Discord client id \"" + options.clientId + "\" is not a number";
    return nullptr;
  }
  if (options.pid == 0) options.pid = static_cast<int64_t>(::getpid());
  // The constructor is private, so make_unique could not reach it.
  std::unique_ptr<Core> core(new Core(std::move(options), log));
  // Success here means that a socket was found and the handshake sent; READY is read later, in
  // runCallbacks.
  if (core->options_.flags == CreateFlags::Default && !core->tryConnect(0.0)) {
    if (error) *error = "no Discord client is running";
    return nullptr;
  }
  return core;
}

Core::Core(CoreOptions options, engine::Log& log) : options_(std::move(options)), log_(log) {}

// Callbacks still waiting for an outcome are discarded uncalled, since only runCallbacks runs
// them.
Core::~Core() {
  // A clean goodbye lets the client clear the presence at once.
  if (state_ != State::Closed) send(Opcode::Close, Json::object().dump());
}

void Core::runCallbacks(double nowSeconds) {
  // Kept for send(), which may have to drop the connection from updateActivity, where no time is
  // passed in.
  now_ = nowSeconds;
  if (state_ == State::Closed && (nextAttemptAt_ < 0 || nowSeconds >= nextAttemptAt_)) tryConnect(nowSeconds);
  // Reading comes before the deadline check, so a READY that has already arrived is not treated as
  // late.
  if (state_ != State::Closed) readFrames(nowSeconds);
  if (state_ == State::AwaitingReady && nowSeconds >= readyDeadline_)
    drop("no answer to the handshake", false, nowSeconds);
  if (state_ != State::Closed && socket_.pendingBytes() > 0 && socket_.flush() != IpcSocket::Io::Ok)
    drop(socket_.error(), state_ == State::Ready, nowSeconds);

  // Callbacks may publish again; those outcomes wait for the next pass.
  std::vector<std::pair<std::function<void(Result)>, Result>> due;
  // Swapping also keeps the loop valid: a callback that calls updateActivity may append to
  // completions_, which could move the elements being walked.
  due.swap(completions_);
  for (auto& [callback, result] : due) callback(result);
}

bool Core::tryConnect(double now) {
  const std::vector<std::string> paths = options_.socketPaths.empty() ? defaultSocketPaths() : options_.socketPaths;
  if (!socket_.connect(paths)) {
    // With the default 10 s, a failure at time 20 allows the next attempt at 30.
    nextAttemptAt_ = now + options_.retrySeconds;
    if (!loggedAbsent_) {
      // Said once: a game without Discord must not fill the log every 10 s.
      log_.info("Discord: no client running; looking again every {} s", options_.retrySeconds);
      loggedAbsent_ = true;
    }
    return false;
  }
  ++connections_;
  reader_.reset();
  // Must be set before the handshake is sent. A failed send calls drop(), which returns at once in
  // Closed and would then neither close the socket nor schedule a retry.
  state_ = State::AwaitingReady;
  readyDeadline_ = now + options_.handshakeSeconds;
  const Json hello = {{"v", 1}, {"client_id", options_.clientId}};
  if (!send(Opcode::Handshake, hello.dump())) return false;
  return true;
}

// Ends the connection, schedules the next attempt and fails the waiting callbacks. The wasWorking
// flag selects the delay, by default 1 s after a working connection and 10 s otherwise. A second
// call in Closed changes nothing.
void Core::drop(const std::string& why, bool wasWorking, double now) {
  if (state_ == State::Closed) return;
  socket_.close();
  reader_.reset();
  state_ = State::Closed;
  nextAttemptAt_ = now + (wasWorking ? options_.reconnectSeconds : options_.retrySeconds);
  if (wasWorking) {
    log_.info("Discord: connection to the client lost ({}); reconnecting", why);
    // Lets the next failed attempt be logged once more.
    loggedAbsent_ = false;
  } else if (!loggedAbsent_) {
    log_.info("Discord: the client did not take the connection ({}); trying again every {} s", why,
              options_.retrySeconds);
    loggedAbsent_ = true;
  }
  // complete() only queues, so no caller's code runs while pending_ is being walked.
  for (auto& [nonce, callback] : pending_) complete(std::move(callback), Result::Disconnected);
  pending_.clear();
}

// On false the connection has already been dropped, so the caller must not go on using it.
bool Core::send(Opcode opcode, const std::string& body) {
  const IpcSocket::Io io = socket_.write(encodeFrame(opcode, body));
  if (io == IpcSocket::Io::Ok) return true;
  drop(socket_.error(), state_ == State::Ready, now_);
  return false;
}

void Core::readFrames(double now) {
  std::string bytes;
  const IpcSocket::Io io = socket_.read(bytes);
  reader_.feed(bytes.data(), bytes.size());
  // Frames that arrived complete are handled even when the peer closed after them.
  while (state_ != State::Closed) {
    std::optional<Frame> frame = reader_.next();
    if (!frame) break;
    switch (frame->opcode) {
      case Opcode::Frame:
        handleMessage(frame->body);
        break;
      case Opcode::Ping:
        // The result needs no check: a failed send sets Closed, which ends the loop.
        send(Opcode::Pong, frame->body);
        break;
      case Opcode::Pong:
        break;
      case Opcode::Close: {
        // Parsing without exceptions yields a discarded value for bad JSON, which then reads as no
        // message and code "?".
        const Json body = Json::parse(frame->body, nullptr, false);
        const std::string message = text(body, "message");
        const std::string code = body.is_object() && body.contains("code") ? body["code"].dump() : "?";
        drop("closed by the client: " + code + (message.empty() ? "" : " " + message), state_ == State::Ready, now);
        break;
      }
      case Opcode::Handshake:
        log_.warning("Discord: unexpected handshake frame from the client ignored");
        break;
    }
  }
  if (state_ == State::Closed) return;
  // After a bad frame the boundaries of the following ones are unknown, so the connection is given
  // up. Passing false selects the longer retry delay even if it was Ready.
  if (reader_.broken()) {
    log_.error("Discord: bad frame from the client ({}); closing the connection", reader_.error());
    drop(reader_.error(), false, now);
    return;
  }
  if (io == IpcSocket::Io::Closed) drop("the client closed the socket", state_ == State::Ready, now);
  else if (io == IpcSocket::Io::Failed) drop(socket_.error(), state_ == State::Ready, now);
}

// Handles the two events first and then treats the rest as answers, matched to their callbacks by
// nonce.
void Core::handleMessage(const std::string& body) {
  const Json message = Json::parse(body, nullptr, false);
  if (!message.is_object()) {
    log_.warning("Discord: malformed message from the client ignored ({} bytes)", body.size());
    return;
  }
  const std::string cmd = text(message, "cmd");
  const std::string evt = text(message, "evt");
  const Json data = message.contains("data") ? message["data"] : Json();

  if (cmd == "DISPATCH" && evt == "READY") {
    if (state_ == State::Ready) return;
    state_ = State::Ready;
    userName_ = data.is_object() && data.contains("user") ? text(data["user"], "username") : std::string();
    log_.info("Discord: connected to the client{}", userName_.empty() ? "" : " as " + userName_);
    // This nonce is not put in pending_, so a successful answer matches nothing and is passed
    // over; a refusal is still logged.
    const Json subscribe = {{"cmd", "SUBSCRIBE"}, {"evt", "ACTIVITY_JOIN"}, {"nonce", nextNonce()}};
    if (!send(Opcode::Frame, subscribe.dump())) return;
    // Publishes the stored activity on the new connection. No callback goes along, because the
    // caller's own one gets its outcome separately.
    if (hasActivity_) sendActivity({});
    return;
  }
  if (cmd == "DISPATCH" && evt == "ACTIVITY_JOIN") {
    const std::string secret = text(data, "secret");
    if (secret.empty()) {
      log_.warning("Discord: join event without a join secret ignored");
      return;
    }
    // Raised at once, unlike the queued callbacks. A subscriber may call updateActivity and lose
    // the connection in doing so, which the loop in readFrames notices through state_.
    onActivityJoin.raise(secret);
    return;
  }
  const std::string nonce = text(message, "nonce");
  // An error without a nonce is logged but settles no callback.
  auto it = nonce.empty() ? pending_.end() : pending_.find(nonce);
  if (evt == "ERROR") {
    log_.warning("Discord: the client refused {}: {}", cmd.empty() ? "a command" : cmd, text(data, "message"));
    if (it != pending_.end()) {
      complete(std::move(it->second), Result::Rejected);
      pending_.erase(it);
    }
    return;
  }
  if (it != pending_.end()) {
    complete(std::move(it->second), Result::Ok);
    pending_.erase(it);
  }
}

// Stores the activity whatever the state. Before READY the callback gets NotRunning, and the
// stored activity goes out when READY arrives.
void Core::updateActivity(const Activity& activity, std::function<void(Result)> callback) {
  activity_ = activity;
  hasActivity_ = true;
  if (state_ == State::Ready) {
    sendActivity(std::move(callback));
    return;
  }
  complete(std::move(callback), Result::NotRunning);
}

void Core::sendActivity(std::function<void(Result)> callback) {
  const std::string nonce = nextNonce();
  const Json command = {{"cmd", "SET_ACTIVITY"},
                        {"args", {{"pid", options_.pid}, {"activity", activityJson(activity_)}}},
                        {"nonce", nonce}};
  // The callback is not in pending_ yet, so the drop inside send() did not settle it and it has to
  // be completed here.
  if (!send(Opcode::Frame, command.dump())) {
    complete(std::move(callback), Result::Disconnected);
    return;
  }
  if (callback) pending_[nonce] = std::move(callback);
}

// Process 4242 counts 4242-1, 4242-2 and so on. The counter is not reset on reconnecting, so
// nonces do not repeat between connections.
std::string Core::nextNonce() { return std::to_string(options_.pid) + "-" + std::to_string(++nonceCounter_); }

// Queues the outcome instead of calling, so updateActivity never runs the callback before it
// returns. An empty callback is skipped.
void Core::complete(std::function<void(Result)> callback, Result result) {
  if (callback) completions_.emplace_back(std::move(callback), result);
}

}  // namespace bh::discord

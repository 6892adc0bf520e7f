#pragma once
// The game's side of the local Discord client's rich presence, spoken over
// the client's IPC socket: handshake with the application's client id, the
// READY answer, SET_ACTIVITY commands and the ACTIVITY_JOIN event.
//
// Everything happens inside runCallbacks(), on the caller's thread, and
// never waits: without a running client the core stays quiet and tries
// again every `retrySeconds`; a connection the client closes, or one that
// breaks, is dropped and made again later. The latest activity is published
// again on every new connection, so a client started after the game still
// shows it.
//
//   auto core = discord::Core::create({.clientId = "123"}, log);
//   core->updateActivity(activity, [](discord::Result r) { ... });
//   joinSub = core->onActivityJoin.subscribe([](const std::string& secret) { ... });
//   each frame: core->runCallbacks(clock.realTime);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/discord/activity.h"
#include "platform/discord/ipc_frame.h"
#include "platform/discord/ipc_socket.h"
#include "platform/engine/event.h"

namespace bh::engine {
class Log;
}

namespace bh::discord {

enum class CreateFlags {
  Default,           // creating fails when no client accepts the connection
  NoRequireDiscord,  // the game runs without a client; the core keeps looking
};

struct CoreOptions {
  std::string clientId;  // the application's id, a decimal number
  CreateFlags flags = CreateFlags::NoRequireDiscord;
  // Socket paths to try in order; empty: defaultSocketPaths() at each attempt.
  std::vector<std::string> socketPaths;
  double retrySeconds = 10.0;      // between attempts while no client answers
  double reconnectSeconds = 1.0;   // after a working connection broke
  double handshakeSeconds = 5.0;   // for READY after connecting
  int64_t pid = 0;                 // the process shown as playing; 0: this one
};

class Core {
 public:
  // Null with `error` for a client id that is not a number, or (only with
  // CreateFlags::Default) when no client accepts the connection.
  static std::unique_ptr<Core> create(CoreOptions options, engine::Log& log, std::string* error = nullptr);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Reads answers and events, connects when it is time, writes what is
  // queued; runs due callbacks and raises events. `nowSeconds`: any
  // steadily rising real time (the engine's clock.realTime).
  void runCallbacks(double nowSeconds);

  // Publishes the activity (replacing the shown one). The callback runs in
  // a later runCallbacks with the outcome.
  void updateActivity(const Activity& activity, std::function<void(Result)> callback = {});

  // A friend accepted a join invitation: the activity's join secret.
  engine::Event<const std::string&> onActivityJoin;

  // The handshake was answered; commands go through.
  bool ready() const { return state_ == State::Ready; }
  bool connected() const { return state_ != State::Closed; }
  const std::string& userName() const { return userName_; }
  // Connections made so far (tests, diagnostics).
  int connections() const { return connections_; }

 private:
  enum class State { Closed, AwaitingReady, Ready };
  Core(CoreOptions options, engine::Log& log);
  bool tryConnect(double now);
  void drop(const std::string& why, bool wasWorking, double now);
  void readFrames(double now);
  void handleMessage(const std::string& body);
  bool send(Opcode opcode, const std::string& body);
  void sendActivity(std::function<void(Result)> callback);
  std::string nextNonce();
  void complete(std::function<void(Result)> callback, Result result);

  CoreOptions options_;
  engine::Log& log_;
  IpcSocket socket_;
  FrameReader reader_;
  State state_ = State::Closed;
  double nextAttemptAt_ = -1.0;  // < 0: at the next runCallbacks
  double readyDeadline_ = 0.0;
  double now_ = 0.0;
  bool loggedAbsent_ = false;
  int connections_ = 0;
  uint64_t nonceCounter_ = 0;
  std::string userName_;
  bool hasActivity_ = false;
  Activity activity_;
  std::map<std::string, std::function<void(Result)>> pending_;  // by nonce
  std::vector<std::pair<std::function<void(Result)>, Result>> completions_;
};

}  // namespace bh::discord

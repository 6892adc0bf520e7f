#pragma once
// A network view: the component that makes an object exist on every client
// of the room, with an owner, remote calls by name and an observed state
// stream. Objects made by Network::instantiate get one on their root; views
// that are part of a scene (doors, the lobby manager) are placed by the scene
// with a fixed id from 1 to kMaxSceneViewId and belong to the room.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/net/rpc_rules.h"
#include "platform/net/stream.h"
#include "platform/net/value.h"

namespace bh::net {

class Network;
class NetworkView;

// One incoming (or locally run) remote call.
struct RpcCall {
  const std::string& method;
  const std::vector<Value>& args;
  int32_t sender;  // actor number of the client that sent it (stamped by the server)
  NetworkView& view;
};

// Who may send a remote call, declared with its handler.
enum class RpcFrom {
  Owner,   // the view's owner; for room and scene views the current master client
  Master,  // the room's current master client
  Anyone,  // any member of the room (a decision to make visibly, not a default)
};

class NetworkView : public engine::Component {
 public:
  NetworkView() = default;
  ~NetworkView() override;

  // 0 until the server has given the view its id (a fresh local instantiation).
  int32_t viewId() const { return viewId_; }
  int32_t ownerActor() const { return owner_; }  // kRoomOwner for room and scene views
  int32_t creatorActor() const { return creator_; }
  bool isRoomObject() const { return owner_ == kRoomOwner; }
  bool isSceneView() const { return viewId_ >= 1 && viewId_ <= kMaxSceneViewId; }
  // Controlled by this client: its own object, or a room object while this client is the master.
  bool isMine() const;

  // For views that are part of a scene: the fixed id, set before the object activates.
  void setSceneViewId(int32_t id);

  // Remote-call handlers by name. Several components of the object may
  // handle the same name; each is called.
  [[nodiscard]] engine::Subscription onRpc(const std::string& method, std::function<void(const RpcCall&)> handler);
  // Typed form: the handler gets the arguments; a call whose arguments do not
  // match is dropped with a warning in the log.
  template <class... A, class F>
  [[nodiscard]] engine::Subscription onRpcTyped(const std::string& method, F&& handler);

  // The declared form every game handler uses: who may send it, the
  // arguments' types (A...) and, optionally, one rule per leading argument
  // (net::rpc::atLeast(1), finite(), ...). A call from anybody else, with
  // other types or breaking a rule is refused with one warning line,
  //   remote call <method> on view <id> from actor <n> refused: <reason>
  // and the handler does not run. The handler takes the arguments, or the
  // call followed by the arguments when it needs the sender.
  template <class... A, class F, class... Rules>
  [[nodiscard]] engine::Subscription onRpcFromOwner(const std::string& method, F&& handler, Rules... rules) {
    return onRpcFrom<A...>(RpcFrom::Owner, method, std::forward<F>(handler), rules...);
  }
  template <class... A, class F, class... Rules>
  [[nodiscard]] engine::Subscription onRpcFromMaster(const std::string& method, F&& handler, Rules... rules) {
    return onRpcFrom<A...>(RpcFrom::Master, method, std::forward<F>(handler), rules...);
  }
  template <class... A, class F, class... Rules>
  [[nodiscard]] engine::Subscription onRpcFromAnyone(const std::string& method, F&& handler, Rules... rules) {
    return onRpcFrom<A...>(RpcFrom::Anyone, method, std::forward<F>(handler), rules...);
  }
  template <class... A, class F, class... Rules>
  [[nodiscard]] engine::Subscription onRpcFrom(RpcFrom from, const std::string& method, F&& handler, Rules... rules);

  // Whether `actor` may send calls declared `from` on this view right now.
  bool senderAllowed(RpcFrom from, int32_t actor) const;
  // The refusal line, for the checks a handler makes on the game's state
  // (a door already open, a reviver out of reach).
  void refuse(const RpcCall& call, const std::string& reason);

  // Sends a remote call. To All it also runs here at once (and is not sent
  // back); to MasterClient it runs here when this client is the master.
  void rpc(const std::string& method, RpcTarget target, std::vector<Value> args = {});
  template <class... A>
  void call(const std::string& method, RpcTarget target, A&&... args) {
    rpc(method, target, std::vector<Value>{Value(std::forward<A>(args))...});
  }

  // The observed state: writers run in subscription order on the controlling
  // client about sendRate times a second; readers in the same order on the others.
  engine::Event<StreamWriter&>& writeState() { return writeState_; }
  engine::Event<StreamReader&>& readState() { return readState_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  friend class Network;
  void runLocally(const std::string& method, const std::vector<Value>& args, int32_t sender);
  template <class... A, size_t... I>
  static bool matches(const std::vector<Value>& args, std::index_sequence<I...>) {
    return args.size() == sizeof...(A) && (std::holds_alternative<A>(args[I]) && ...);
  }
  void warnBadArguments(const std::string& method);
  template <class... A, class Tuple, size_t... I>
  static bool rulesHold(const std::vector<Value>& args, const Tuple& rules, std::index_sequence<I...>, std::string& why) {
    return ([&] {
      using T = std::tuple_element_t<I, std::tuple<A...>>;
      if (std::get<I>(rules)(std::get<T>(args[I]))) return true;
      why = "argument " + std::to_string(I + 1) + " must be " + std::get<I>(rules).describe();
      return false;
    }() && ...);
  }
  static std::string typeNames(std::initializer_list<ValueKind> kinds);

  Network* network_ = nullptr;
  int32_t viewId_ = 0;
  int32_t requestId_ = 0;  // while the id is on its way: names the view as -requestId
  int32_t owner_ = kRoomOwner;
  int32_t creator_ = 0;
  uint16_t sendSeq_ = 0;
  uint16_t receivedSeq_ = 0;
  bool receivedAny_ = false;
  bool registered_ = false;
  std::unordered_map<std::string, std::unique_ptr<engine::Event<const RpcCall&>>> handlers_;
  engine::Event<StreamWriter&> writeState_;
  engine::Event<StreamReader&> readState_;
};

template <class... A, class F>
engine::Subscription NetworkView::onRpcTyped(const std::string& method, F&& handler) {
  return onRpc(method, [this, method, h = std::forward<F>(handler)](const RpcCall& call) {
    if (!matches<A...>(call.args, std::index_sequence_for<A...>{})) return warnBadArguments(method);
    [&]<size_t... I>(std::index_sequence<I...>) { h(std::get<A>(call.args[I])...); }(std::index_sequence_for<A...>{});
  });
}

template <class... A, class F, class... Rules>
engine::Subscription NetworkView::onRpcFrom(RpcFrom from, const std::string& method, F&& handler, Rules... rules) {
  static_assert(sizeof...(Rules) <= sizeof...(A), "one rule per argument at most");
  return onRpc(method, [this, from, h = std::forward<F>(handler), rules = std::make_tuple(rules...)](const RpcCall& call) {
    if (!senderAllowed(from, call.sender))
      return refuse(call, from == RpcFrom::Master ? "not from the master client" : "not from the view's owner");
    if (!matches<A...>(call.args, std::index_sequence_for<A...>{}))
      return refuse(call, "unexpected arguments (wants " + typeNames({kindOf(Value(A{}))...}) + ")");
    std::string why;
    if (!rulesHold<A...>(call.args, rules, std::index_sequence_for<Rules...>{}, why)) return refuse(call, why);
    [&]<size_t... I>(std::index_sequence<I...>) {
      if constexpr (std::is_invocable_v<F&, const RpcCall&, const A&...>)
        h(call, std::get<A>(call.args[I])...);
      else
        h(std::get<A>(call.args[I])...);
    }(std::index_sequence_for<A...>{});
  });
}

}  // namespace bh::net

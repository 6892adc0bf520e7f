#pragma once
// Sends and receives the room's chat messages on its own scene network view
// ("RPCmsg" with the sender's name and the message, to all clients, not
// buffered; the sender sees its own line through the same call).
//
// A received call is believed only as far as the server vouches for it: the
// name shown is the room's nickname of the actor the server stamped on the
// call, not the name the call carries; the texts must be texts within the
// protocol's limits, the name no longer than a nickname and the message at
// most kMaxMessageChars characters. Anything else is dropped with a warning.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::net {
class NetworkView;
struct RpcCall;
}

namespace bh {

class ChatWindow;

class ChatController : public engine::Component {
 public:
  // The keyboard stops at 50 characters, but one frame of typing may end a
  // little past it.
  static constexpr int kMaxMessageChars = 64;
  // A nickname's limit on the wire.
  static constexpr int kMaxNameBytes = 32;
  // The chat's scene view id, the same in every scene that has the chat
  // (maps use 1 and 10-19 for their controllers and doors).
  static constexpr int32_t kChatViewId = 900;

  engine::Ref<ChatWindow> chatWindow;  // on this object, found when first active

  // Sends `msg` to every client of the room under the local player's name.
  void AddChatMsg(const std::string& msg);
  // Handler of "RPCmsg": the line goes to the window.
  void RPCmsg(const std::string& pn, const std::string& msg);

  // Why an "RPCmsg" call is refused, or empty when it is acceptable.
  static std::string Refusal(const net::RpcCall& call);

  void onCreate() override;
  void onStart() override;

 private:
  void receive(const net::RpcCall& call);
  net::NetworkView* view_ = nullptr;
  engine::Subscription rpcSub_;
};

}  // namespace bh

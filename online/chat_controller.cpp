/*
 * Carries chat lines between the room's network view and the ChatWindow. AddChatMsg checks a line
 * and calls RPCmsg on all clients, this one included, so the sender's line is not added locally.
 * Incoming calls go through receive, which applies Refusal, looks up the sender and hands the
 * room's nickname to RPCmsg for display.
 */
#include "online/chat_controller.h"

#include <variant>

#include "online/chat_window.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/utf8.h"

namespace bh {

namespace {

// Null covers both an argument that is missing and one that is not a text, so callers need a
// single test.
const std::string* textArg(const net::RpcCall& call, size_t i) {
  if (i >= call.args.size()) return nullptr;
  return std::get_if<std::string>(&call.args[i]);
}

}  // namespace

void ChatController::onCreate() {
  // Registered at once: a message may arrive before the scene's first frame.
  auto* view = getComponent<net::NetworkView>();
  if (!view) {
    log().error("ChatController: no NetworkView on {}", name());
    return;
  }
  // Everyone in the room chats; the texts are checked in receive.
  view_ = view;
  rpcSub_ = view->onRpcFromAnyone<std::string, std::string>(
      "RPCmsg", [this](const net::RpcCall& call, const std::string&, const std::string&) { receive(call); });
}

void ChatController::onStart() { chatWindow = engine::makeRef(getComponent<ChatWindow>()); }

// The count and types are tested first, as the later checks dereference both pointers. The name is
// measured in bytes and the message in characters, so 64 two-byte letters, 128 bytes, still pass.
std::string ChatController::Refusal(const net::RpcCall& call) {
  const std::string* pn = textArg(call, 0);
  const std::string* msg = textArg(call, 1);
  if (call.args.size() != 2 || !pn || !msg) return "its arguments are not two texts";
  if (pn->size() > static_cast<size_t>(kMaxNameBytes)) return "the name is longer than a player name";
  if (ui::utf8Length(*msg) > static_cast<size_t>(kMaxMessageChars))
    return "the message is longer than " + std::to_string(kMaxMessageChars) + " characters";
  return {};
}

void ChatController::receive(const net::RpcCall& call) {
  if (std::string why = Refusal(call); !why.empty()) return view_->refuse(call, why);
  const net::PlayerState* sender = net::Network::of(context()).player(call.sender);
  if (!sender) return view_->refuse(call, "the sender is not in the room");
  // An empty name or message is dropped quietly, without a refusal.
  if (sender->nickname.empty() || std::get<std::string>(call.args[1]).empty()) return;
  // The std::get calls cannot throw here, since Refusal has already established two text
  // arguments.
  const std::string& claimed = std::get<std::string>(call.args[0]);
  if (claimed != sender->nickname)
    log().warning("RPCmsg from actor {} names its sender \"{}\"; shown as \"{}\"", call.sender, claimed,
                  sender->nickname);
  RPCmsg(sender->nickname, std::get<std::string>(call.args[1]));
}

void ChatController::AddChatMsg(const std::string& msg) {
  net::Network& net = net::Network::of(context());
  if (!net.inRoom()) {
    log().warning("You are not in a room, can't chat");
    return;
  }
  const std::string& name = net.nickname();
  if (name.empty() || msg.empty()) return;
  // The same limit the receivers apply, checked before sending because they would refuse a longer
  // line.
  if (ui::utf8Length(msg) > static_cast<size_t>(kMaxMessageChars)) {
    log().warning("chat message of {} characters not sent (at most {})", ui::utf8Length(msg), kMaxMessageChars);
    return;
  }
  auto* view = getComponent<net::NetworkView>();
  if (!view) return;
  view->call("RPCmsg", net::RpcTarget::All, name, msg);
}

void ChatController::RPCmsg(const std::string& pn, const std::string& msg) {
  // A message can arrive before onStart has looked for the window, so it is looked up here when
  // still unset; with no window the line is dropped.
  if (!chatWindow) chatWindow = engine::makeRef(getComponent<ChatWindow>());
  if (ChatWindow* w = chatWindow.get()) w->AddToChat(pn, msg);
}

}  // namespace bh

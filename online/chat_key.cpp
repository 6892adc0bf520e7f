/*
 * Turns pointer events on one on-screen key into calls on the CustomChatInput above it. The
 * operation text is parsed anew at each event, so onStart only reports a bad one. Delete works
 * through press and release, while the other operations act on click.
 */
#include "online/chat_key.h"

#include "online/chat_ui_controller.h"
#include "online/custom_chat_input.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"

namespace bh {

// Exact, case-sensitive match: "addchar" gives None, and a key with None does nothing when
// pressed.
ChatKey::Operation ChatKey::parse(const std::string& name) {
  if (name == "AddChar") return Operation::AddChar;
  if (name == "RemoveChar") return Operation::RemoveChar;
  if (name == "UpperCase") return Operation::UpperCase;
  if (name == "ChangeLettersChars") return Operation::ChangeLettersChars;
  if (name == "SendMessage") return Operation::SendMessage;
  if (name == "Close") return Operation::Close;
  return Operation::None;
}

std::uint32_t ChatKey::handledEvents() const {
  using T = ui::PointerEventType;
  // The values are joined as bits; Down and Up serve the delete key, Click the others.
  return static_cast<std::uint32_t>(T::Down) | static_cast<std::uint32_t>(T::Up) | static_cast<std::uint32_t>(T::Click);
}

void ChatKey::onStart() {
  if (parse(operation) == Operation::None) log().error("chat key {}: unknown operation \"{}\"", name(), operation);
}

CustomChatInput* ChatKey::input() const {
  auto* in = getComponentInParent<CustomChatInput>(true);
  if (!in) log().warning("chat key {}: no CustomChatInput above it", name());
  return in;
}

void ChatKey::onPointerDown(ui::PointerEventData&) {
  if (parse(operation) != Operation::RemoveChar) return;
  if (auto* in = input()) in->RemoveChar(true);
}

// Clears the flag that onPointerDown set; while it stays set, CustomChatInput keeps deleting.
void ChatKey::onPointerUp(ui::PointerEventData&) {
  if (parse(operation) != Operation::RemoveChar) return;
  if (auto* in = input()) in->RemoveChar(false);
}

void ChatKey::onPointerClick(ui::PointerEventData&) {
  const Operation op = parse(operation);
  // Handled before input() because closing needs no CustomChatInput; it goes out as an event.
  if (op == Operation::Close) return ChatUIController::EventEnableChat(context(), false);
  if (op == Operation::None || op == Operation::RemoveChar) return;
  CustomChatInput* in = input();
  if (!in) return;
  switch (op) {
    case Operation::AddChar: in->AddChar(character); break;
    case Operation::UpperCase: in->UpperCase(); break;
    case Operation::ChangeLettersChars: in->ChangeLettersChars(); break;
    case Operation::SendMessage: in->SendMessage(); break;
    default: break;
  }
}

}  // namespace bh

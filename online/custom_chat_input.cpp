/*
 * Edits the text being typed and passes it on to ChatController. Screen keys and the physical
 * keyboard work on the same currentInput, and UpdateString copies it to the label after each
 * change. Deletion is a state rather than an event: RemoveChar or Backspace sets `removing`, and
 * onUpdate takes characters off while it holds. SendMessage does nothing until a controller is
 * set, which onStart tries to find.
 */
#include "online/custom_chat_input.h"

#include <cctype>

#include "online/chat_controller.h"
#include "online/chat_ui_controller.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/input/context_input.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace bh {

namespace {

std::string upper(std::string s) {
  // Works byte by byte; the cast is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first `n` code points of `s`.
std::string firstChars(const std::string& s, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < s.size(); ++i) ui::decodeUtf8(s, pos);
  return s.substr(0, pos);
}

}  // namespace

void CustomChatInput::onStart() {
  // The chat's own controller; a scene that keeps it on the "Controller" works too.
  ChatController* found = getComponentInParent<ChatController>(true);
  if (!found) {
    if (engine::GameObject* c = context().scenes().findWithTag("Controller")) found = c->getComponent<ChatController>();
  }
  chatController = engine::makeRef(found);
  if (!found) log().warning("customchatinput could not find chatcontroller");
  buttonsAffectedUpperCaseTexts.clear();
  for (const auto& key : buttonsAffectedUpperCase) {
    // Keys without an object or a label are skipped, so the two lists need not match by index.
    if (engine::GameObject* o = key.get())
      if (ui::Text* t = o->getComponentInChildren<ui::Text>(true)) buttonsAffectedUpperCaseTexts.push_back(engine::makeRef(t));
  }
  ClearChar();
}

void CustomChatInput::AddChar(const std::string& c) {
  // The limit is tested before adding: with 49 characters typed, 20 more in one frame give 69,
  // which is then cut to 64.
  if (c.empty() || static_cast<int>(ui::utf8Length(currentInput)) >= charLimit) return;
  currentInput += upperCase ? upper(c) : c;
  // Never past what the chat accepts, however much one frame typed.
  if (ui::utf8Length(currentInput) > static_cast<size_t>(ChatController::kMaxMessageChars))
    currentInput = firstChars(currentInput, ChatController::kMaxMessageChars);
  UpdateString();
}

void CustomChatInput::RemoveChar(bool remove) { removing = remove; }

void CustomChatInput::ClearChar() {
  currentInput.clear();
  UpdateString();
}

void CustomChatInput::UpdateString() {
  if (ui::Text* t = inputText.get()) t->setText(currentInput);
}

void CustomChatInput::SendMessage() {
  if (currentInput.empty() || !chatController) return;
  chatController->AddChatMsg(currentInput);
  ClearChar();
}

void CustomChatInput::UpperCase() {
  upperCase = !upperCase;
  for (const auto& label : buttonsAffectedUpperCaseTexts) {
    if (ui::Text* t = label.get()) t->setText(upperCase ? upper(t->text()) : lower(t->text()));
  }
}

void CustomChatInput::ChangeLettersChars() {
  engine::GameObject* letters = qwertyKeyboard.get();
  engine::GameObject* symbols = symbolsKeyboard.get();
  const bool lettersShowing = letters && letters->activeSelf();
  if (letters) letters->setActive(!lettersShowing);
  if (symbols) symbols->setActive(lettersShowing);
  // The label names the set the next press brings: "abc" once the symbols show.
  if (ui::Text* t = changeKeyboardButtonText.get()) t->setText(lettersShowing ? "abc" : "123");
}

void CustomChatInput::removeLastChar() {
  if (currentInput.empty()) return;
  // Back over continuation bytes to the start of the last code point.
  size_t end = currentInput.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(currentInput[end]) & 0xC0) == 0x80) --end;
  // For "é" (bytes C3 A9) the scan passes A9 and stops at C3, so both go and no partial character
  // is left.
  currentInput.erase(end);
  UpdateString();
}

void CustomChatInput::onUpdate() {
  engine::GameContext& ctx = context();
  const input::InputState& in = input::inputState(ctx);
  const bool open = ChatUIController::ChatEnabled(ctx);
  if (open && in.keyDown(input::Key::Backspace)) removing = true;
  // Heeded even when the chat is closed, so a Backspace released after closing still ends the
  // deletion.
  if (in.keyUp(input::Key::Backspace)) removing = false;

  if (removing && clock().time >= timeStamp) {
    // A removal at 10.00 s allows the next at 10.08 s; at most one happens per frame.
    timeStamp = static_cast<float>(clock().time) + removalSpeed;
    removeLastChar();
  }
  if (!open) return;
  if (in.keyDown(input::Key::Return) || in.keyDown(input::Key::KeypadEnter)) {
    SendMessage();
    // Leaves before AddChar, so text typed in the sending frame does not start the next message.
    return;
  }
  // The key that opened the chat this frame (T) is not typed into it.
  const auto* ui = getComponentInParent<ChatUIController>(true);
  if (ui && ui->openedFrame() == clock().frameCount) return;
  AddChar(in.textTyped());
}

}  // namespace bh

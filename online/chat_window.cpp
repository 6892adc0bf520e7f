/*
 * Keeps two parallel lists of names and messages and rebuilds the whole label from them on every
 * change. AddToChat appends a pair, drops the oldest beyond maxMsgs and starts a timer that ends
 * in ShrinkChat. Both finish in ConstructChat, which escapes the text while building it, so the
 * lists hold it as typed.
 */
#include "online/chat_window.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace bh {

void ChatWindow::onStart() {
  engine::GameObject* place = context().scenes().find(kSceneLinesName);
  if (ui::Text* sceneLines = place ? place->getComponent<ui::Text>() : nullptr) {
    if (ui::Text* own = chatText.get(); own && own != sceneLines) own->gameObject().setActive(false);
    chatText = engine::makeRef(sceneLines);
  }
  ConstructChat();
}

void ChatWindow::AddToChat(const std::string& playerName, const std::string& msg) {
  playerNames.push_back(playerName);
  chatMsgs.push_back(msg);
  if (static_cast<int>(playerNames.size()) > maxMsgs) {
    playerNames.erase(playerNames.begin());
    chatMsgs.erase(chatMsgs.begin());
  }
  ConstructChat();
  invoke([this] { ShrinkChat(); }, static_cast<float>(msgLifeTime));
}

void ChatWindow::ShrinkChat() {
  // The cap removes lines but not their timers, so a timer can find nothing left: seven quick
  // messages give seven timers but six lines.
  if (playerNames.empty() || chatMsgs.empty()) return;
  playerNames.erase(playerNames.begin());
  chatMsgs.erase(chatMsgs.begin());
  ConstructChat();
}

std::string ChatWindow::Sanitize(const std::string& typed) {
  std::string flat = typed;
  for (char& c : flat) {
    // Without the unsigned cast, bytes of 0x80 and up would be negative where char is signed and
    // turn into spaces, breaking UTF-8 text.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return ui::escapeRichText(flat);
}

std::string ChatWindow::BuildChat() const {
  std::string out;
  const size_t n = std::min(playerNames.size(), chatMsgs.size());
  for (size_t i = 0; i < n; ++i) {
    out += kNameColor;
    out += Sanitize(playerNames[i]);
    out += ": </color>";
    out += Sanitize(chatMsgs[i]);
    out += "\n";
  }
  return out;
}

void ChatWindow::ConstructChat() { UpdateChat(BuildChat()); }

void ChatWindow::UpdateChat(const std::string& s) {
  if (ui::Text* t = chatText.get()) t->setText(s);
}

}  // namespace bh

#pragma once
// The chat's lines: the last `maxMsgs` messages as "name: message", the name
// and colon in light blue, on a rich-text label. Every added message
// schedules one removal of the oldest line `msgLifeTime` seconds later, so
// lines fade out of the window in arrival order.
//
// Names and messages are typed by other players: control characters become
// spaces (one message is one line) and markup is escaped, so a '<' in them
// shows as typed and can never colour, hide or close anything.
//
// A scene may place the lines itself (the lobby, where the chat's own place
// would cover the player list): when first active, a text label of the
// scene named "ChatLines" takes over from `chatText`, whose own object is
// then switched off.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class ChatWindow : public engine::Component {
 public:
  static constexpr const char* kNameColor = "<color=#00B4FFFF>";
  static constexpr const char* kSceneLinesName = "ChatLines";

  engine::Ref<ui::Text> chatText;
  std::vector<std::string> playerNames;  // oldest first
  std::vector<std::string> chatMsgs;     // same order and length as playerNames
  int maxMsgs = 6;
  int msgLifeTime = 20;  // seconds until one message is dropped

  void AddToChat(const std::string& playerName, const std::string& msg);
  void ShrinkChat();
  void ConstructChat();
  void UpdateChat(const std::string& s);

  // What a typed name or message becomes inside the label's markup.
  static std::string Sanitize(const std::string& typed);
  // The label's text for the kept lines.
  std::string BuildChat() const;

  void onStart() override;
};

}  // namespace bh

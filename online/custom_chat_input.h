#pragma once
// The chat's on-screen keyboard and the text being typed. The keys call
// these operations (ChatKey binds them from data); while the chat is open
// a physical keyboard types too: its text this frame goes to AddChar,
// Backspace works like the delete key, Return or keypad Enter sends.
//
// AddChar ignores a key once `charLimit` characters are typed; one frame of
// physical typing is added whole, so it may end a little past the limit
// (never past what the chat accepts). A held delete removes a character
// every `removalSpeed` seconds of play time.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class ChatController;

class CustomChatInput : public engine::Component {
 public:
  engine::Ref<ChatController> chatController;  // found when first active
  std::string currentInput;
  int charLimit = 50;
  bool upperCase = false;
  bool removing = false;
  engine::Ref<ui::Text> inputText;
  std::vector<engine::Ref<engine::GameObject>> buttonsAffectedUpperCase;
  std::vector<engine::Ref<ui::Text>> buttonsAffectedUpperCaseTexts;  // filled when first active
  engine::Ref<ui::Text> changeKeyboardButtonText;
  engine::Ref<engine::GameObject> qwertyKeyboard;
  engine::Ref<engine::GameObject> symbolsKeyboard;
  float timeStamp = 0.f;
  float removalSpeed = 0.08f;

  void AddChar(const std::string& c);
  void RemoveChar(bool remove);
  void ClearChar();
  void UpdateString();
  void SendMessage();
  void UpperCase();
  void ChangeLettersChars();

  void onStart() override;
  void onUpdate() override;

 private:
  void removeLastChar();
};

}  // namespace bh

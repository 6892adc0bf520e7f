#pragma once
// One key of the chat's on-screen keyboard, as the data binds it:
//   "AddChar"            types `character`
//   "RemoveChar"         delete: held from press to release
//   "UpperCase"          the case switch
//   "ChangeLettersChars" letters / symbols
//   "SendMessage"        sends the text
//   "Close"              closes the chat
// The CustomChatInput is the one of the chat the key sits in. The key
// takes the press itself; a Button beside it only tints.
#include <string>

#include "platform/ui/ui_behaviour.h"

namespace bh {

class CustomChatInput;

class ChatKey : public ui::UiBehaviour {
 public:
  enum class Operation { None, AddChar, RemoveChar, UpperCase, ChangeLettersChars, SendMessage, Close };

  std::string operation;
  std::string character;

  static Operation parse(const std::string& name);

  std::uint32_t handledEvents() const override;
  void onPointerDown(ui::PointerEventData&) override;
  void onPointerUp(ui::PointerEventData&) override;
  void onPointerClick(ui::PointerEventData&) override;
  void onStart() override;

 private:
  CustomChatInput* input() const;
};

}  // namespace bh

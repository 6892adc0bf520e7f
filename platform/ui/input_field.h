#pragma once
// A single-line text field: a press gives it the keyboard focus; typed text
// goes in at the caret up to the character limit; backspace, delete, the
// arrows, Home and End edit; Return or Escape (or a press elsewhere) ends
// the edit. It shows its value in a text child (taken literally, never as
// markup) and a placeholder while empty.
#include <string>

#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace bh::ui {

class Text;
class Image;

class InputField : public Selectable {
 public:
  UiAction<const std::string&> onValueChanged;  // every change of the text
  UiAction<const std::string&> onEndEdit;       // focus lost, Return or Escape
  UiAction<const std::string&> onSubmit;        // Return

  void onCreate() override;
  void onUpdate() override;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and raises onValueChanged if it changed.
  void setText(std::string text);
  void setTextWithoutNotify(std::string text);
  // Characters (code points); 0 is no limit.
  int characterLimit() const { return limit_; }
  void setCharacterLimit(int limit);

  Text* textComponent() const { return text_component_.get(); }
  void setTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void setPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  // Takes or gives up the keyboard focus from code.
  void activate();
  void deactivate();
  int caretPosition() const { return caret_; }  // code points from the start
  void setCaretPosition(int index);
  bool caretVisible() const;

  std::uint32_t handledEvents() const override;
  void onPointerDown(PointerEventData&) override;
  void onSelect() override;
  void onDeselect() override;
  void onUpdateSelected(const UiInputFrame& frame) override;

 private:
  void insert(const std::u32string& chars);
  void changed(std::u32string next, int caret);
  void endEdit(bool submit);
  void refresh();
  void placeCaret();

  std::string text_;
  std::u32string chars_;
  int limit_ = 0;
  int caret_ = 0;
  bool focused_ = false;
  float blink_ = 0;
  engine::Ref<Text> text_component_;
  engine::Ref<Graphic> placeholder_;
  engine::Ref<Image> caretImage_;
};

}  // namespace bh::ui

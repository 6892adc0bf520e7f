/*
 * Edits a line of text as UTF-32 code points and mirrors it in UTF-8 for display and for the
 * callbacks. Keys and typed text arrive through onUpdateSelected; an edit builds a new string and
 * passes it to changed, which commits it, updates the display through refresh and then notifies.
 * Focus is tracked apart from the event system's selection, so endEdit, onDeselect and
 * onUpdateSelected have to keep the two in step. The caret is placed from the text's own layout,
 * so the text component must hold the new value before placeCaret runs.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/context.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace bh::ui {
namespace {

constexpr float kBlinkPeriod = 1.0f;  // seconds: on for the first half
constexpr float kCaretWidth = 2;

// Rejects control characters, so insert drops a typed tab or line break.
bool typeable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

}  // namespace

void InputField::onCreate() {
  Selectable::onCreate();
  // A child named "Text" shows the value unless one was given.
  if (!text_component_) {
    if (engine::Transform* t = transform().find("Text")) setTextComponent(t->gameObject().getComponent<Text>());
  }
  refresh();
}

void InputField::setPlaceholder(Graphic* g) { placeholder_ = engine::makeRef(g); }

void InputField::setTextComponent(Text* t) {
  text_component_ = engine::makeRef(t);
  if (t) {
    // Markup off shows tags as typed, so caret positions count the same characters as chars_.
    // Overflow keeps a long value from wrapping; placeCaret moves it sideways instead.
    t->setRichText(false);
    t->setHorizontalOverflow(HorizontalOverflow::Overflow);
  }
  refresh();
}

void InputField::setCharacterLimit(int limit) {
  limit_ = std::max(0, limit);
  // Going through changed raises onValueChanged when text is cut, and clamps the caret to the
  // shorter text.
  if (limit_ > 0 && static_cast<int>(chars_.size()) > limit_) changed(chars_.substr(0, limit_), caret_);
}

void InputField::setText(std::string text) {
  std::u32string next = toUtf32(text);
  if (limit_ > 0 && static_cast<int>(next.size()) > limit_) next.resize(static_cast<std::size_t>(limit_));
  changed(std::move(next), static_cast<int>(next.size()));
}

void InputField::setTextWithoutNotify(std::string text) {
  chars_ = toUtf32(text);
  if (limit_ > 0 && static_cast<int>(chars_.size()) > limit_) chars_.resize(static_cast<std::size_t>(limit_));
  text_ = toUtf8(chars_);
  caret_ = static_cast<int>(chars_.size());
  refresh();
}

// The state is complete before onValueChanged runs, so a handler sees the new text and caret. An
// unchanged string still restarts the blink and refreshes, but raises nothing.
void InputField::changed(std::u32string next, int caret) {
  caret_ = std::clamp(caret, 0, static_cast<int>(next.size()));
  blink_ = 0;
  if (next == chars_) {
    refresh();
    return;
  }
  chars_ = std::move(next);
  text_ = toUtf8(chars_);
  refresh();
  onValueChanged.invoke(text_);
}

void InputField::setCaretPosition(int index) {
  caret_ = std::clamp(index, 0, static_cast<int>(chars_.size()));
  blink_ = 0;
  placeCaret();
}

void InputField::insert(const std::u32string& typed) {
  std::u32string add;
  for (char32_t c : typed) {
    if (typeable(c)) add.push_back(c);
  }
  if (limit_ > 0) {
    // With a limit of 10 and 8 characters present, typing "abcd" adds only "ab".
    int room = limit_ - static_cast<int>(chars_.size());
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<std::size_t>(room));
  }
  if (add.empty()) return;
  std::u32string next = chars_;
  next.insert(static_cast<std::size_t>(caret_), add);
  changed(std::move(next), caret_ + static_cast<int>(add.size()));
}

void InputField::activate() { UiSystem::of(context()).events().setSelected(&gameObject()); }

void InputField::deactivate() {
  EventSystem& events = UiSystem::of(context()).events();
  if (events.selected() == &gameObject()) events.setSelected(nullptr);
}

void InputField::onSelect() {
  // onUpdateSelected tries again, so a field selected while not interactable can take focus once
  // it becomes so.
  if (!isInteractable()) return;
  focused_ = true;
  blink_ = 0;
  caret_ = static_cast<int>(chars_.size());
  refresh();
}

void InputField::onDeselect() {
  // endEdit has already cleared focused_ when it drops the selection, so onEndEdit isn't raised
  // twice.
  if (!focused_) return;
  focused_ = false;
  refresh();
  onEndEdit.invoke(text_);
}

void InputField::endEdit(bool submit) {
  focused_ = false;
  refresh();
  // A copy, as an onEndEdit handler may change text_ before onSubmit is raised.
  std::string value = text_;
  onEndEdit.invoke(value);
  if (submit) onSubmit.invoke(value);
  // Give up the focus without a second end of edit.
  EventSystem& events = UiSystem::of(context()).events();
  if (events.selected() == &gameObject()) events.setSelected(nullptr);
}

std::uint32_t InputField::handledEvents() const {
  return Selectable::handledEvents() | PointerEventType::Select | PointerEventType::Deselect |
         PointerEventType::UpdateSelected;
}

void InputField::onPointerDown(PointerEventData& d) {
  Selectable::onPointerDown(d);
  // A press inside a focused field moves the caret to the nearest character.
  Text* t = text_component_.get();
  if (!focused_ || !t) return;
  auto local = rectOf(t->gameObject()).screenToLocal(d.position);
  if (!local) return;
  int best = 0;
  float bestDistance = 1e30f;
  // Runs one past the last character, for the caret at the end. With carets at 0, 10 and 20, a
  // press at 14 picks index 1; ties keep the lower index.
  for (int i = 0; i <= static_cast<int>(chars_.size()); ++i) {
    float dx = std::abs(t->caretLine(i).first.x - local->x);
    if (dx < bestDistance) {
      bestDistance = dx;
      best = i;
    }
  }
  setCaretPosition(best);
}

void InputField::onUpdateSelected(const UiInputFrame& frame) {
  if (!focused_) {
    if (!isInteractable()) return;
    onSelect();
  }
  if (!isInteractable()) {
    endEdit(false);
    return;
  }
  // Keys are applied before typed text; Submit and Cancel return at once, dropping the frame's
  // remaining keys and text.
  for (EditKey key : frame.keys) {
    int n = static_cast<int>(chars_.size());
    switch (key) {
      case EditKey::Backspace:
        if (caret_ > 0) {
          std::u32string next = chars_;
          next.erase(static_cast<std::size_t>(caret_ - 1), 1);
          changed(std::move(next), caret_ - 1);
        }
        break;
      case EditKey::Delete:
        if (caret_ < n) {
          std::u32string next = chars_;
          next.erase(static_cast<std::size_t>(caret_), 1);
          changed(std::move(next), caret_);
        }
        break;
      case EditKey::Left: setCaretPosition(caret_ - 1); break;
      case EditKey::Right: setCaretPosition(caret_ + 1); break;
      case EditKey::Home: setCaretPosition(0); break;
      case EditKey::End: setCaretPosition(n); break;
      case EditKey::Submit: endEdit(true); return;
      case EditKey::Cancel: endEdit(false); return;
    }
  }
  if (!frame.text.empty()) insert(toUtf32(frame.text));
}

bool InputField::caretVisible() const { return focused_ && blink_ < kBlinkPeriod * 0.5f; }

void InputField::onUpdate() {
  Selectable::onUpdate();
  if (focused_) {
    // Unscaled time keeps the blink rate independent of the game's time scale.
    blink_ += clock().unscaledDeltaTime;
    while (blink_ >= kBlinkPeriod) blink_ -= kBlinkPeriod;
  }
  placeCaret();
}

void InputField::refresh() {
  if (Text* t = text_component_.get()) t->setText(text_);
  if (Graphic* p = placeholder_.get()) p->setEnabled(chars_.empty());
  placeCaret();
}

void InputField::placeCaret() {
  Text* t = text_component_.get();
  if (!t) return;
  if (!caretImage_ && focused_) {
    // The caret is a thin image beside the text, made on first focus.
    engine::GameObject& o = context().createObject("Caret", &t->gameObject().transform());
    RectTransform& r = o.addComponent<RectTransform>();
    // Centred anchors make the anchored position an offset from the middle of the text's box.
    r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Image& img = o.addComponent<Image>();
    img.setRaycastTarget(false);
    img.setColor(t->color());
    caretImage_ = engine::makeRef(&img);
  }
  Image* caret = caretImage_.get();
  if (!caret) return;
  // Done before the focus check, so losing focus hides the caret.
  caret->setEnabled(caretVisible());
  if (!focused_) return;
  // Keep the caret inside the field: shift the text when it runs past.
  Rect box = rectOf(t->gameObject()).rect();
  // caretLine adds the current shift, so it is cleared before measuring.
  t->setHorizontalShift(0);
  auto [bottom, top] = t->caretLine(caret_);
  float shift = 0;
  // With the right edge at 100 and the caret at 130, the shift is 100 - 2 - 130 = -32, which puts
  // the caret at 98.
  if (bottom.x > box.max.x - kCaretWidth) shift = box.max.x - kCaretWidth - bottom.x;
  t->setHorizontalShift(shift);
  bottom.x += shift;
  top.x += shift;
  RectTransform& r = rectOf(caret->gameObject());
  r.setSizeDelta({kCaretWidth, top.y - bottom.y});
  glm::vec2 centre{bottom.x + kCaretWidth * 0.5f, (top.y + bottom.y) * 0.5f};
  // The caret's parent is the text, whose pivot is its local origin.
  r.setAnchoredPosition(centre - (box.min + box.max) * 0.5f);
}

}  // namespace bh::ui

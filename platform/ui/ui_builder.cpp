/*
 * Builds interface objects from code: placement helpers fill in a RectPlacement, and the create
 * functions hang new objects under a parent. New objects come from createElement, which makes and
 * places the child; larger controls add images and texts as further children. The control
 * component gets pointers to those parts, so a part must exist before it is handed over, and a
 * toggle's or slider's starting value is set after that.
 */
#include "platform/ui/ui_builder.h"

#include "platform/engine/context.h"

namespace bh::ui {

RectPlacement at(glm::vec2 position, glm::vec2 size, glm::vec2 anchor) { return at(position, size, anchor, anchor); }

RectPlacement at(glm::vec2 position, glm::vec2 size, glm::vec2 anchor, glm::vec2 pivot) {
  RectPlacement p;
  // With both anchors on one point nothing stretches with the parent, so sizeDelta is the size
  // itself.
  p.anchorMin = p.anchorMax = anchor;
  p.pivot = pivot;
  p.anchoredPosition = position;
  p.sizeDelta = size;
  return p;
}

RectPlacement fill(float margin) { return region({0, 0}, {1, 1}, margin); }

RectPlacement region(glm::vec2 anchorMin, glm::vec2 anchorMax, float margin) {
  RectPlacement p;
  p.anchorMin = anchorMin;
  p.anchorMax = anchorMax;
  // The margin comes off both sides: a margin of 8 gives -16, measured against the span between
  // the anchors.
  p.sizeDelta = {-2 * margin, -2 * margin};
  return p;
}

engine::GameObject& createElement(engine::GameObject& parent, const std::string& name, const RectPlacement& place) {
  engine::GameObject& o = parent.context().createObject(name, &parent.transform());
  // The child starts on its parent's layer, so a control built from nested elements ends up on one
  // layer.
  o.setLayer(parent.layer());
  RectTransform& r = o.addComponent<RectTransform>();
  r.setPlacement(place);
  return o;
}

Image& createImage(engine::GameObject& parent, const std::string& name, const RectPlacement& place, Color color) {
  Image& img = createElement(parent, name, place).addComponent<Image>();
  img.setColor(color);
  return img;
}

Text& createText(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                 const std::string& text, float fontSize, TextAnchor alignment, Color color) {
  Text& t = createElement(parent, name, place).addComponent<Text>();
  t.setText(text);
  t.setFontSize(fontSize);
  t.setAlignment(alignment);
  t.setColor(color);
  return t;
}

Button& createButton(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                     const std::string& label, Color color, float fontSize) {
  Image& bg = createImage(parent, name, place, color);
  Button& b = bg.gameObject().addComponent<Button>();
  b.setTargetGraphic(&bg);
  // With an empty label no child is made, so a search for the button's Text finds nothing. The
  // text keeps createText's default white.
  if (!label.empty()) createText(bg.gameObject(), "Label", fill(4), label, fontSize);
  return b;
}

Toggle& createToggle(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                     const std::string& label, bool on) {
  engine::GameObject& row = createElement(parent, name, place);
  Image& hit = row.addComponent<Image>();
  hit.setColor(kClear);  // the whole row takes the press
  Image& box = createImage(row, "Box", at({0, 0}, {36, 36}, kLeft), {0.85f, 0.85f, 0.85f, 1});
  Image& check = createImage(box.gameObject(), "Checkmark", fill(7), {0.1f, 0.6f, 0.2f, 1});
  check.setRaycastTarget(false);
  Text& text = createText(row, "Label", region({0, 0}, {1, 1}), label, 24, TextAnchor::MiddleLeft);
  RectTransform& tr = rectOf(text.gameObject());
  // Shrinks the width by 48 and moves the centre 24 to the right, which leaves the right edge in
  // place. In a row 200 wide the label spans 48 to 200, 12 clear of the 36-unit box.
  tr.setSizeDelta({-48, 0});
  tr.setAnchoredPosition({24, 0});
  Toggle& t = row.addComponent<Toggle>();
  t.setTargetGraphic(&box);
  t.setGraphic(&check);
  t.setIsOnWithoutNotify(on);
  return t;
}

Slider& createSlider(engine::GameObject& parent, const std::string& name, const RectPlacement& place, float min,
                     float max, float value, bool wholeNumbers) {
  engine::GameObject& root = createElement(parent, name, place);
  Image& hit = root.addComponent<Image>();
  // An invisible image over the whole control takes the press, so one beside the thin track still
  // counts.
  hit.setColor(kClear);
  // The middle 30 percent of the height, 12 units in a slider 40 high. The fill area repeats these
  // anchors so that the fill lies over the track.
  Image& track = createImage(root, "Track", region({0, 0.35f}, {1, 0.65f}), {0.3f, 0.3f, 0.3f, 1});
  track.setRaycastTarget(false);
  engine::GameObject& fillArea = createElement(root, "Fill Area", region({0, 0.35f}, {1, 0.65f}));
  Image& fillImage = createImage(fillArea, "Fill", fill(), {0.2f, 0.6f, 1, 1});
  fillImage.setRaycastTarget(false);
  engine::GameObject& handleArea = createElement(root, "Handle Area", fill());
  Image& handle = createImage(handleArea, "Handle", at({0, 0}, {24, 0}, kCenter), kWhite);
  rectOf(handle.gameObject()).setSizeDelta({24, 0});
  Slider& s = root.addComponent<Slider>();
  s.setTargetGraphic(&handle);
  s.setRange(min, max);
  s.setWholeNumbers(wholeNumbers);
  s.setFillRect(&rectOf(fillImage.gameObject()));
  s.setHandleRect(&rectOf(handle.gameObject()));
  // Comes last, so the value meets the final range, the whole-number setting and both rectangles.
  s.setValueWithoutNotify(value);
  return s;
}

InputField& createInputField(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                             const std::string& placeholder, float fontSize) {
  Image& bg = createImage(parent, name, place, {0.95f, 0.95f, 0.95f, 1});
  // The mask sits on the field itself, so text longer than the field is cut at its edge.
  bg.gameObject().addComponent<RectMask>();
  Text& hint = createText(bg.gameObject(), "Placeholder", fill(8), placeholder, fontSize, TextAnchor::MiddleLeft,
                          {0.5f, 0.5f, 0.5f, 1});
  Text& text = createText(bg.gameObject(), "Text", fill(8), "", fontSize, TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.1f, 1});
  InputField& f = bg.gameObject().addComponent<InputField>();
  f.setTargetGraphic(&bg);
  f.setTextComponent(&text);
  f.setPlaceholder(&hint);
  return f;
}

ScrollRect& createScrollView(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                             float contentHeight) {
  Image& view = createImage(parent, name, place, {0, 0, 0, 0.25f});
  view.gameObject().addComponent<RectMask>();
  RectPlacement c;
  // Both anchors lie on the top edge, so the width follows the view while the height is
  // contentHeight itself. The pivot is at the top too, so the content extends downwards: 900 in a
  // view 300 high reaches 600 below it.
  c.anchorMin = {0, 1};
  c.anchorMax = {1, 1};
  c.pivot = {0.5f, 1};
  c.sizeDelta = {0, contentHeight};
  engine::GameObject& content = createElement(view.gameObject(), "Content", c);
  ScrollRect& s = view.gameObject().addComponent<ScrollRect>();
  s.setContent(&rectOf(content));
  return s;
}

TouchJoystick& createJoystick(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                              TouchJoystick::Kind kind, float baseSize, float knobSize) {
  Image& zone = createImage(parent, name, place, kClear);
  TouchJoystick& j = zone.gameObject().addComponent<TouchJoystick>();
  j.setKind(kind);
  // Other kinds get no images: base and knob stay unset and both sizes go unused.
  if (kind == TouchJoystick::Kind::Stick) {
    Image& base = createImage(zone.gameObject(), "Base", at({0, 0}, {baseSize, baseSize}), {1, 1, 1, 0.35f});
    base.setRaycastTarget(false);
    Image& knob = createImage(zone.gameObject(), "Knob", at({0, 0}, {knobSize, knobSize}), {1, 1, 1, 0.8f});
    knob.setRaycastTarget(false);
    j.setBase(&rectOf(base.gameObject()));
    j.setKnob(&rectOf(knob.gameObject()));
  }
  return j;
}

CanvasGroup& addCanvasGroup(engine::GameObject& object, float alpha) {
  // An existing group is reused, but its alpha is overwritten; a call without alpha sets it to 1.
  CanvasGroup* g = object.getComponent<CanvasGroup>();
  if (!g) g = &object.addComponent<CanvasGroup>();
  g->setAlpha(alpha);
  return *g;
}

}  // namespace bh::ui

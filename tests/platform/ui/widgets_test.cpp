#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/event_system.h"
#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::UiFixture;

class Widgets : public UiFixture {
 protected:
  // The colour of the first vertex drawn for a graphic, if it drew any.
  std::optional<Color> drawnColor(const Graphic& g) {
    for (const auto& list : ui.buildDrawLists()) {
      for (const auto& span : list.spans) {
        if (span.graphic == &g) return list.list.vertices[span.firstVertex].color;
      }
    }
    return std::nullopt;
  }
};

TEST_F(Widgets, CanvasGroupsMultiplyAlphaAndAndInteractivityDownTheTree) {
  Image& behind = createImage(root(), "Behind", fill());
  engine::GameObject& window = createElement(root(), "Window", fill());
  CanvasGroup& outer = addCanvasGroup(window, 0.5f);
  engine::GameObject& page = createElement(window, "Page", fill());
  CanvasGroup& inner = addCanvasGroup(page, 0.5f);
  Image& img = createImage(page, "Image", at({-200, 0}, {100, 100}), {1, 0, 0, 0.8f});
  int clicks = 0;
  Button& b = createButton(page, "Button", at({200, 0}, {100, 100}), "", kWhite);
  b.onClick.addListener([&] { ++clicks; });

  auto color = drawnColor(img);
  ASSERT_TRUE(color);
  EXPECT_NEAR(color->a, 0.8f * 0.5f * 0.5f, 1e-5);

  outer.setInteractable(false);
  ctx.step();
  EXPECT_FALSE(b.isInteractable());
  EXPECT_EQ(b.state(), SelectionState::Disabled);
  tap({840, 360});
  EXPECT_EQ(clicks, 0);
  // The disabled colour reaches the button's image once the fade is done.
  ctx.step(10);
  auto disabled = drawnColor(*b.targetGraphic());
  ASSERT_TRUE(disabled);
  EXPECT_NEAR(disabled->a, b.colors().disabled.a * 0.25f, 1e-4);

  // A group that ignores the ones above starts afresh.
  inner.setIgnoreParentGroups(true);
  EXPECT_TRUE(b.isInteractable());
  tap({840, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(drawnColor(img)->a, 0.8f * 0.5f, 1e-5);

  // Not blocking: pointers go through to what lies behind.
  inner.setIgnoreParentGroups(false);
  outer.setInteractable(true);
  inner.setBlocksRaycasts(false);
  auto hits = ui.raycastAll({840, 360});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].graphic, &behind);
  tap({840, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonColoursFollowHoverPressAndRelease) {
  Button& b = createButton(root(), "Button", at({0, 0}, {200, 100}), "OK", kWhite);
  ColorBlock colors;
  colors.normal = {1, 1, 1, 1};
  colors.highlighted = {0, 1, 0, 1};
  colors.pressed = {1, 0, 0, 1};
  colors.fadeDuration = 0;
  b.setColors(colors);
  auto tint = [&] {
    ctx.step();
    return b.targetGraphic()->tint();
  };
  EXPECT_EQ(tint(), colors.normal);
  pointer(kMousePointerId, {640, 360}, false, false, false);
  EXPECT_EQ(tint(), colors.highlighted);
  pointer(kMousePointerId, {640, 360}, true, true, false);
  EXPECT_EQ(tint(), colors.pressed);
  pointer(kMousePointerId, {640, 360}, false, false, true);
  EXPECT_EQ(tint(), colors.highlighted);
  pointer(kMousePointerId, {10, 10}, false, false, false);
  EXPECT_EQ(tint(), colors.normal);
}

TEST_F(Widgets, InputFieldEditsAtTheCaretUpToItsLimit) {
  InputField& field = createInputField(root(), "Name", at({0, 0}, {400, 60}), "Enter a name");
  field.setCharacterLimit(8);
  std::vector<std::string> changes, ends, submits;
  field.onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });
  field.onSubmit.addListener([&](const std::string& s) { submits.push_back(s); });

  type("ignored");  // not focused yet
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(field.placeholder()->enabled());
  EXPECT_TRUE(drawnColor(*field.placeholder()));  // the hint is drawn while empty
  EXPECT_EQ(static_cast<Text*>(field.placeholder())->text(), "Enter a name");

  EXPECT_FALSE(ui.keyboardFocused());
  tap({640, 360});
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(ui.keyboardFocused());
  type("Havn");
  keys({EditKey::Left});
  type("e");  // at the caret: "Haven"
  keys({EditKey::End});
  type("Player!!!");  // only three more fit
  EXPECT_EQ(field.text(), "HavenPla");
  EXPECT_FALSE(field.placeholder()->enabled());
  EXPECT_FALSE(drawnColor(*field.placeholder()));
  EXPECT_EQ(field.textComponent()->text(), "HavenPla");
  keys({EditKey::Backspace, EditKey::Backspace, EditKey::Home, EditKey::Delete});
  EXPECT_EQ(field.text(), "avenP");
  EXPECT_EQ(field.caretPosition(), 0);
  type("\x01\n\t");  // control characters are not typed
  EXPECT_EQ(field.text(), "avenP");
  EXPECT_EQ(changes, (std::vector<std::string>{"Havn", "Haven", "HavenPla", "HavenPl", "HavenP", "avenP"}));
  EXPECT_TRUE(ends.empty());

  keys({EditKey::Submit});
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(ui.keyboardFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"avenP"}));
  EXPECT_EQ(submits, (std::vector<std::string>{"avenP"}));
  type("x");
  EXPECT_EQ(field.text(), "avenP");

  // Focus again and press elsewhere: the edit ends without a submit.
  tap({640, 360});
  type("s");
  tap({100, 100});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends.back(), "avenPs");
  EXPECT_EQ(submits.size(), 1u);
  EXPECT_EQ(ui.events().selected(), nullptr);
}

TEST_F(Widgets, InputFieldCountsCharactersNotBytesAndShowsMarkupLiterally) {
  InputField& field = createInputField(root(), "Chat", at({0, 0}, {400, 60}), "");
  field.setCharacterLimit(4);
  field.activate();
  type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // five e-acute, two bytes each
  EXPECT_EQ(field.text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  keys({EditKey::Backspace});
  EXPECT_EQ(field.text(), "\xC3\xA9\xC3\xA9\xC3\xA9");
  field.setCharacterLimit(0);
  field.setText("<color=#FF0000>x</color>");
  EXPECT_FALSE(field.textComponent()->richText());
  field.setText(std::string(5000, 'a'));  // no limit: all kept, the caret stays in view
  ctx.step();
  EXPECT_EQ(field.text().size(), 5000u);
}

TEST_F(Widgets, NonInteractableFieldTakesNoTyping) {
  InputField& field = createInputField(root(), "Name", at({0, 0}, {400, 60}), "");
  field.setInteractable(false);
  tap({640, 360});
  type("abc");
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(field.isFocused());
}

TEST_F(Widgets, ToggleFlipsAndSliderFollowsThePointer) {
  Toggle& t = createToggle(root(), "Mute", at({0, 200}, {300, 40}), "Mute");
  std::vector<bool> values;
  t.onValueChanged.addListener([&](bool v) { values.push_back(v); });
  tap(centreOf(t.gameObject()));
  tap(centreOf(t.gameObject()));
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_FALSE(t.graphic()->enabled());

  Slider& s = createSlider(root(), "Volume", at({0, 0}, {400, 40}), -80, 20, 0, true);
  std::vector<float> seen;
  s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
  // The slider spans window x 440..840: a press at a quarter, a drag to the end and past it.
  press({540, 360});
  EXPECT_NEAR(s.value(), -55, 0.5f);
  hold({900, 360});
  lift({900, 360});
  EXPECT_EQ(s.value(), 20);
  EXPECT_EQ(seen.back(), 20);
  for (float v : seen) EXPECT_EQ(v, std::round(v));  // whole numbers only
  // The fill reaches the value.
  engine::Transform* fill = s.gameObject().transform().find("Fill Area/Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(rectOf(fill->gameObject()).anchorMax().x, 1);
}

TEST_F(Widgets, SmallScreenTextLandsTexelForPixel) {
  // At a fractional place, 21 units tall on a 1280 x 720 window: each glyph
  // quad covers whole pixels and exactly as many texels as pixels.
  Text& label = createText(root(), "Label", at({10.3f, -7.6f}, {300, 40}, kTopLeft), "Wave 12", 21,
                           TextAnchor::MiddleLeft);
  const auto& list = ui.buildDrawLists()[0].list;
  ASSERT_EQ(list.vertices.size(), 6u * 4);  // "Wave12", the space draws nothing
  const auto& pages = ui.glyphCache().pages();
  ASSERT_FALSE(pages.empty());
  for (std::size_t q = 0; q < list.vertices.size(); q += 4) {
    const auto& bl = list.vertices[q];
    const auto& tr = list.vertices[q + 2];
    for (float v : {bl.position.x, bl.position.y, tr.position.x, tr.position.y}) EXPECT_FLOAT_EQ(v, std::round(v));
    EXPECT_NEAR((tr.position.x - bl.position.x), (tr.uv.x - bl.uv.x) * pages[0].width, 1e-3);
  }
  (void)label;
}

TEST_F(Widgets, RichTextColoursReachTheDrawList) {
  Text& chat = createText(root(), "Chat", at({0, 0}, {600, 200}),
                          "<color=#00B4FFFF>ann: </color>hi\n<color=#FF000080>bo: </color>yo", 24,
                          TextAnchor::UpperLeft, {1, 1, 1, 1});
  const auto& lists = ui.buildDrawLists();
  ASSERT_EQ(lists.size(), 1u);
  const auto& list = lists[0].list;
  // Glyph quads only (no other graphics): "ann:" (4) "hi" (2) "bo:" (3) "yo" (2), spaces draw nothing.
  ASSERT_EQ(list.vertices.size(), 11u * 4);
  auto colorOf = [&](int quad) { return list.vertices[static_cast<std::size_t>(quad) * 4].color; };
  const Color blue{0, 180 / 255.0f, 1, 1};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(colorOf(q), blue);
  for (int q = 4; q < 6; ++q) EXPECT_EQ(colorOf(q), chat.color());
  for (int q = 6; q < 9; ++q) EXPECT_NEAR(colorOf(q).a, 128 / 255.0f, 1e-5);
  for (int q = 9; q < 11; ++q) EXPECT_EQ(colorOf(q), chat.color());
  for (const auto& b : list.batches) EXPECT_TRUE(b.alphaTexture);

  // Fading the label fades the coloured runs with it.
  chat.setAlpha(0.5f);
  const auto& faded = ui.buildDrawLists()[0].list;
  EXPECT_EQ(faded.vertices[0].color, Color(blue.r, blue.g, blue.b, 0.5f));
  EXPECT_NEAR(faded.vertices[6 * 4].color.a, 0.5f * 128 / 255.0f, 1e-5);
  EXPECT_EQ(faded.vertices[4 * 4].color, Color(1, 1, 1, 0.5f));
}

}  // namespace
}  // namespace bh::ui

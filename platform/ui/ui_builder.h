#pragma once
// Short ways to build screens from code. Every function makes a new child
// object of `parent` with a RectTransform placed by `place`, and returns
// its main component.
//
//   Canvas& hud = createScreenCanvas(ctx, "HUD");
//   Text& points = createText(hud.gameObject(), "Points", at({-20, -20}, {300, 60}, kTopRight), "0", 40);
//   Button& quit = createButton(hud.gameObject(), "Quit", at({0, 40}, {200, 60}, kBottom), "QUIT");
//   quit.onClick.addListener([&] { ... });
#include <string>

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_joystick.h"

namespace bh::ui {

// Anchor points of the parent (also used as the pivot by at()).
inline constexpr glm::vec2 kCenter{0.5f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr glm::vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// A fixed-size rectangle at `position` from an anchor point, pivoted on the
// same point (so at({10, -10}, size, kTopLeft) is 10 units in from the top-left).
RectPlacement at(glm::vec2 position, glm::vec2 size, glm::vec2 anchor = kCenter);
RectPlacement at(glm::vec2 position, glm::vec2 size, glm::vec2 anchor, glm::vec2 pivot);
// Fills the parent, less a margin on every side.
RectPlacement fill(float margin = 0);
// Fills the parent between two anchor corners (fractions of the parent).
RectPlacement region(glm::vec2 anchorMin, glm::vec2 anchorMax, float margin = 0);

engine::GameObject& createElement(engine::GameObject& parent, const std::string& name, const RectPlacement& place);
Image& createImage(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                   Color color = kWhite);
Text& createText(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                 const std::string& text, float fontSize = 24, TextAnchor alignment = TextAnchor::MiddleCenter,
                 Color color = kWhite);
// An image with a button and a centred label child named "Label".
Button& createButton(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                     const std::string& label, Color color = {0.2f, 0.22f, 0.26f, 1}, float fontSize = 24);
// A box with a check mark ("Checkmark") and a label to its right.
Toggle& createToggle(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                     const std::string& label, bool on = false);
// A track with a fill ("Fill") and a handle ("Handle").
Slider& createSlider(engine::GameObject& parent, const std::string& name, const RectPlacement& place, float min,
                     float max, float value, bool wholeNumbers = false);
// A field with a text ("Text") and a placeholder ("Placeholder") child.
InputField& createInputField(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                             const std::string& placeholder, float fontSize = 24);
// A scroll view: the view (masked, with a faint background) and a content
// rectangle anchored to its top, `contentHeight` tall. Rows go under
// scroll.content()->gameObject().
ScrollRect& createScrollView(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                             float contentHeight);
// A stick or look pad: the touch zone is `place`; a stick gets a base and a
// knob image of `baseSize` and `knobSize` canvas units.
TouchJoystick& createJoystick(engine::GameObject& parent, const std::string& name, const RectPlacement& place,
                              TouchJoystick::Kind kind = TouchJoystick::Kind::Stick, float baseSize = 180,
                              float knobSize = 80);

CanvasGroup& addCanvasGroup(engine::GameObject& object, float alpha = 1);

}  // namespace bh::ui

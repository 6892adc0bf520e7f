// The interface toolkit's canvases, rectangles, texts, images and groups for
// data (a HUD template). A Text or Image adds its RectTransform when none is
// there; list the RectTransform first to place it from data.
#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "content/platform/register_parts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bh::content {

namespace {

// A field written through a setter of the type or of one of its bases.
template <class T, class B, class V>
void valueSetter(ComponentRegistry::TypeBuilder<T>& b, const char* name, void (B::*set)(V)) {
  using Value = std::decay_t<V>;
  // B is deduced apart from T because a pointer to an inherited setter has the base class's type.
  // The pointer is captured by value, as the callback runs after this call has returned.
  b.setter(name, [set](T& c, const Json& v, FieldContext& ctx) {
    Value value{};
    // Value is the parameter type without const and reference, so a setter taking a const string
    // reference is read into a string of its own. If reading fails, the setter is not called and
    // the component keeps what it had.
    if (readField(v, value, ctx)) (static_cast<B&>(c).*set)(value);
  });
}

}  // namespace

// Values go in through the components' set functions rather than field(), so whatever a setter
// does besides storing also happens for values from data.
void registerUiToolkitComponents(ComponentRegistry& registry) {
  auto canvas = registry.type<ui::Canvas>("Canvas");
  canvas.setter("renderMode", [](ui::Canvas& c, const Json& v, FieldContext& ctx) {
    // Only a place to read into: it reaches the canvas when the read succeeds. Besides the two
    // names, the numbers 0 and 1 pass; 2 is refused because it is not below the length of the
    // list.
    ui::RenderMode mode = ui::RenderMode::ScreenSpace;
    if (readEnumNamed(v, mode, ctx, {{"ScreenSpace", ui::RenderMode::ScreenSpace}, {"WorldSpace", ui::RenderMode::WorldSpace}}))
      c.setRenderMode(mode);
  });
  // The setter's parameter type decides which JSON is accepted, so changing a setter's signature
  // changes the data format as well.
  valueSetter(canvas, "sortOrder", &ui::Canvas::setSortOrder);
  valueSetter(canvas, "referenceResolution", &ui::Canvas::setReferenceResolution);
  valueSetter(canvas, "matchWidthOrHeight", &ui::Canvas::setMatchWidthOrHeight);
  valueSetter(canvas, "pixelsPerUnit", &ui::Canvas::setPixelsPerUnit);
  valueSetter(canvas, "faceCamera", &ui::Canvas::setFaceCamera);

  // What lets a pointer press a canvas's controls (the game's areas may have
  // registered it already).
  if (!registry.find("GraphicRaycaster")) registry.type<ui::GraphicRaycaster>("GraphicRaycaster");

  auto rect = registry.type<ui::RectTransform>("RectTransform");
  valueSetter(rect, "anchorMin", &ui::RectTransform::setAnchorMin);
  valueSetter(rect, "anchorMax", &ui::RectTransform::setAnchorMax);
  valueSetter(rect, "pivot", &ui::RectTransform::setPivot);
  valueSetter(rect, "anchoredPosition", &ui::RectTransform::setAnchoredPosition);
  valueSetter(rect, "sizeDelta", &ui::RectTransform::setSizeDelta);

  auto text = registry.type<ui::Text>("Text");
  valueSetter(text, "text", &ui::Text::setText);
  valueSetter(text, "fontSize", &ui::Text::setFontSize);
  valueSetter(text, "lineSpacing", &ui::Text::setLineSpacing);
  valueSetter(text, "richText", &ui::Text::setRichText);
  valueSetter(text, "color", &ui::Text::setColor);
  valueSetter(text, "raycastTarget", &ui::Text::setRaycastTarget);
  text.setter("fontStyle", [](ui::Text& c, const Json& v, FieldContext& ctx) {
    ui::FontStyle style = ui::FontStyle::Normal;
    // Names are matched exactly: "bold" is refused with "unknown name 'bold' (one of Normal,
    // Bold)".
    if (readEnumNamed(v, style, ctx, {{"Normal", ui::FontStyle::Normal}, {"Bold", ui::FontStyle::Bold}}))
      c.setFontStyle(style);
  });
  text.setter("alignment", [](ui::Text& c, const Json& v, FieldContext& ctx) {
    using A = ui::TextAnchor;
    A a = A::MiddleCenter;
    // The nine names also set the range for numbers, 0 to 8. A number is cast straight to the
    // enum, so its meaning follows the enum's values and not the order of this list.
    if (readEnumNamed(v, a, ctx,
                      {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                       {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                       {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}}))
      c.setAlignment(a);
  });

  // Image registers "color" and "raycastTarget" again, since the fields given to the Text builder
  // apply to that type alone.
  auto image = registry.type<ui::Image>("Image");
  valueSetter(image, "color", &ui::Image::setColor);
  valueSetter(image, "raycastTarget", &ui::Image::setRaycastTarget);

  auto group = registry.type<ui::CanvasGroup>("CanvasGroup");
  // The number is handed over as read, with no range check on this side.
  valueSetter(group, "alpha", &ui::CanvasGroup::setAlpha);
  valueSetter(group, "interactable", &ui::CanvasGroup::setInteractable);
  valueSetter(group, "blocksRaycasts", &ui::CanvasGroup::setBlocksRaycasts);
}

}  // namespace bh::content

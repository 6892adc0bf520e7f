#pragma once
// Pointer events and the results of interface ray casts.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_input.h"

namespace bh::ui {

class Graphic;
class Canvas;
class GraphicRaycaster;

enum class PointerEventType : std::uint32_t {
  Enter = 1u << 0,
  Exit = 1u << 1,
  Down = 1u << 2,
  Up = 1u << 3,
  Click = 1u << 4,
  InitializePotentialDrag = 1u << 5,  // on press, to the object that would be dragged
  BeginDrag = 1u << 6,
  Drag = 1u << 7,
  EndDrag = 1u << 8,
  Drop = 1u << 9,     // on release over an object, after a drag
  Scroll = 1u << 10,  // the wheel, over an object
  Select = 1u << 11,  // keyboard focus gained
  Deselect = 1u << 12,
  UpdateSelected = 1u << 13,  // each frame while focused
};
inline constexpr std::uint32_t bit(PointerEventType t) { return static_cast<std::uint32_t>(t); }
inline constexpr std::uint32_t operator|(PointerEventType a, PointerEventType b) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}
inline constexpr std::uint32_t operator|(std::uint32_t a, PointerEventType b) {
  return a | static_cast<std::uint32_t>(b);
}
const char* toString(PointerEventType type);

// One graphic under a point.
struct RaycastResult {
  engine::GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;        // the root canvas drawing it
  GraphicRaycaster* raycaster = nullptr;
  int depth = 0;                   // draw order inside its canvas: higher is in front
  int sortOrder = 0;               // of its canvas
  bool worldSpace = false;
  float distance = 0;              // from the camera, world canvases
  glm::vec2 screenPosition{0, 0};  // window pixels, top-left origin
  glm::vec3 worldPosition{0, 0, 0};
  bool valid() const { return gameObject != nullptr; }
};

// Front to back: screen canvases over world canvases, then higher sort
// order, then (world canvases) nearer, then higher depth.
bool frontOf(const RaycastResult& a, const RaycastResult& b);
void sortFrontToBack(std::vector<RaycastResult>& results);

struct PointerEventData {
  std::int64_t pointerId = kMousePointerId;
  glm::vec2 position{0, 0};       // window pixels, top-left origin
  glm::vec2 delta{0, 0};          // since the last frame
  glm::vec2 pressPosition{0, 0};
  glm::vec2 scrollDelta{0, 0};
  RaycastResult currentRaycast;
  RaycastResult pressRaycast;
  // Objects the pointer is over, from the entered object up to the canvas.
  std::vector<engine::Ref<engine::GameObject>> hovered;
  engine::Ref<engine::GameObject> pointerEnter;    // the object the pointer entered last
  engine::Ref<engine::GameObject> pointerPress;    // the object that got the press
  engine::Ref<engine::GameObject> rawPointerPress; // the object under the press, handler or not
  engine::Ref<engine::GameObject> pointerDrag;     // the object that gets drag events
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler of InitializePotentialDrag may clear this so dragging starts
  // with the first movement (sticks, sliders).
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;
  void use() { used = true; }
  void reset() {
    used = false;
  }
};

}  // namespace bh::ui

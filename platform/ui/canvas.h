#pragma once
// The root of an interface tree. A screen canvas is drawn over the 3D scene
// in window pixels and laid out in reference units: its size is the window
// divided by a scale factor that maps the 1280 x 720 reference onto the
// window (matchWidthOrHeight 0 follows the width, 1 the height, 0.5 both
// equally on a log scale), so anchored positions mean the same on every
// window. A world canvas sits in the 3D scene through its object's
// transform, in canvas units, and is drawn with depth through its camera;
// it reads correctly seen along its +z axis (its forward points away from
// the viewer; faceCamera keeps it that way).
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_data.h"

namespace bh::ui {

class UiSystem;
class RectTransform;

enum class RenderMode { ScreenSpace, WorldSpace };

// What the interface needs of a camera: world to clip space and where it is.
struct UiCamera {
  glm::mat4 viewProjection{1.0f};  // world to OpenGL clip space
  glm::vec3 position{0, 0, 0};
  glm::vec2 screenSize{1280, 720};   // its viewport, pixels
  glm::vec2 viewportOrigin{0, 0};    // the viewport's top-left corner in window pixels
};

struct UiRay {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};
};

class Canvas : public engine::Component {
 public:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  RenderMode renderMode() const { return mode_; }
  void setRenderMode(RenderMode mode);
  bool worldSpace() const { return mode_ == RenderMode::WorldSpace; }

  // Lower draws first; among screen canvases a higher order is hit first.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  glm::vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(glm::vec2 r) { reference_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m) { match_ = m; }
  // Window pixels per canvas unit (screen canvases; 1 for world canvases).
  float scaleFactor() const;

  // World canvases: the camera that looks at it (for pointer rays and for
  // drawing), as the object carrying the camera.
  void setWorldCamera(engine::GameObject* camera);
  engine::GameObject* worldCamera() const { return camera_.get(); }
  // Glyph pixels baked per canvas unit on a world canvas (text sharpness):
  // by default (0) measured each frame from how large the canvas appears
  // through its camera; a fixed value otherwise.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 0; }
  // Window pixels one canvas unit covers now (1 for a world canvas without a camera).
  float pixelsPerUnitOnScreen() const;
  // Turn to face the world camera every frame.
  bool faceCamera() const { return faceCamera_; }
  void setFaceCamera(bool on) { faceCamera_ = on; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectTransform& rectTransform();
  UiSystem& ui() const;

  // Window pixel to canvas space and back. Screen canvases map directly; a
  // world canvas goes through its camera (nothing without one).
  std::optional<UiRay> screenRay(glm::vec2 windowPixels) const;
  std::optional<glm::vec2> canvasToScreen(glm::vec3 canvasPoint) const;
  // Canvas units to world (world canvases) or to window pixels with y up
  // from the bottom (screen canvases).
  glm::mat4 canvasToWorld() const;
  std::optional<UiCamera> camera() const;

  // Keeps the canvas's rectangle in step with the window (screen canvases).
  void updateScreenPlacement();

 private:
  RenderMode mode_ = RenderMode::ScreenSpace;
  int sortOrder_ = 0;
  glm::vec2 reference_{1280, 720};
  float match_ = 0.5f;
  engine::Ref<engine::GameObject> camera_;
  float pixelsPerUnit_ = 0;
  bool faceCamera_ = false;
  bool registered_ = false;
  mutable UiSystem* ui_ = nullptr;
};

// Lets a canvas's graphics be hit by pointers; without one (or while it is
// disabled) the canvas is drawn but never hit.
class GraphicRaycaster : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  Canvas* canvas() const;
  // Adds the hits of this raycaster's graphics under a window pixel
  // (unsorted; UiSystem::raycastAll sorts).
  void raycast(glm::vec2 windowPixels, std::vector<RaycastResult>& out) const;
};

// A full-window screen canvas with a raycaster, as a new root object.
Canvas& createScreenCanvas(engine::GameContext& context, const std::string& name, int sortOrder = 0);
// A world canvas of `size` canvas units, `unitsPerMeter` canvas units to
// one world unit, under `parent` (or at the root).
Canvas& createWorldCanvas(engine::GameContext& context, const std::string& name, glm::vec2 size,
                          float unitsPerMeter = 100, engine::Transform* parent = nullptr);

}  // namespace bh::ui

/*
 * Places interface canvases and maps points between canvas space, the world and window pixels.
 * Screen canvases use plain arithmetic on window size and scale factor, while world canvases go
 * through their transform and camera and give no result when the camera can't supply one. An
 * enabled canvas is registered with the UiSystem, which supplies window size, cameras and hit
 * tests. Screen placement is refreshed on creation, on a mode change and whenever
 * updateScreenPlacement is called.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/context.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {

void Canvas::onCreate() {
  // The placement below needs a RectTransform, so one is added if the object lacks it.
  if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
  updateScreenPlacement();
}

void Canvas::onEnable() {
  ui().addCanvas(*this);
  registered_ = true;
}

void Canvas::onDisable() {
  // The flag pairs each removal with an earlier addCanvas.
  if (registered_) ui().removeCanvas(*this);
  registered_ = false;
}

// Looked up on first use and then kept, which is why the pointer is mutable in a const method.
UiSystem& Canvas::ui() const {
  if (!ui_) ui_ = &UiSystem::of(context());
  return *ui_;
}

void Canvas::setRenderMode(RenderMode mode) {
  mode_ = mode;
  updateScreenPlacement();
}

float Canvas::scaleFactor() const {
  if (worldSpace()) return 1;
  return canvasScaleFactor(ui().screenSize(), reference_, match_);
}

void Canvas::setWorldCamera(engine::GameObject* camera) { camera_ = engine::makeRef(camera); }

bool Canvas::isRootCanvas() const {
  engine::Transform* parent = transform().parent();
  // The search starts at the parent, because this object's own canvas would otherwise be found.
  return !parent || !parent->gameObject().getComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
    // No early exit: the last canvas met on the way up is the outermost one.
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
  }
  return root;
}

RectTransform& Canvas::rectTransform() { return rectOf(gameObject()); }

std::optional<UiCamera> Canvas::camera() const {
  if (!worldSpace()) return std::nullopt;
  return ui().resolveCamera(camera_.get());
}

glm::mat4 Canvas::canvasToWorld() const {
  if (worldSpace()) return transform().localToWorld();
  glm::vec2 screen = ui().screenSize();
  float s = scaleFactor();
  // Canvas origin is the window's centre, y up. In a 1920 x 1080 window at scale 1.5, canvas point
  // (100, 100) lands at (1110, 690).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0));
  return glm::scale(m, glm::vec3(s, s, s));
}

float Canvas::pixelsPerUnitOnScreen() const {
  if (!worldSpace()) return scaleFactor();
  if (pixelsPerUnit_ > 0) return pixelsPerUnit_;
  // One canvas unit right and up from the canvas's pivot, as seen now.
  auto o = canvasToScreen({0, 0, 0});
  auto x = canvasToScreen({1, 0, 0});
  auto y = canvasToScreen({0, 1, 0});
  if (!o || !x || !y) return 1;
  // The longer axis counts, so a canvas turned sideways to the camera isn't measured by its
  // foreshortened side. The lower limit keeps the result above zero.
  float ppu = std::max(glm::length(*x - *o), glm::length(*y - *o));
  return ppu > 1e-3f ? ppu : 1e-3f;
}

std::optional<UiRay> Canvas::screenRay(glm::vec2 px) const {
  if (!worldSpace()) {
    glm::vec2 screen = ui().screenSize();
    float s = scaleFactor();
    // Window y runs down and canvas y up, hence the swapped subtraction. At 1920 x 1080 and scale
    // 1.5, pixel (1110, 390) gives (100, 100); the ray starts one unit before the canvas plane and
    // points at it.
    return UiRay{{(px.x - screen.x * 0.5f) / s, (screen.y * 0.5f - px.y) / s, -1}, {0, 0, 1}};
  }
  auto cam = camera();
  if (!cam || cam->screenSize.x <= 0 || cam->screenSize.y <= 0) return std::nullopt;
  glm::vec2 v = px - cam->viewportOrigin;
  // Maps the viewport to -1..1 with y flipped: its top-left pixel becomes (-1, 1) and its centre
  // (0, 0).
  glm::vec2 ndc{2 * v.x / cam->screenSize.x - 1, 1 - 2 * v.y / cam->screenSize.y};
  glm::mat4 inv = glm::inverse(cam->viewProjection);
  // The pixel is taken back to the world at both ends of OpenGL's depth range, -1 and 1; the line
  // between them is the ray.
  glm::vec4 nearP = inv * glm::vec4(ndc, -1, 1);
  glm::vec4 farP = inv * glm::vec4(ndc, 1, 1);
  if (nearP.w == 0 || farP.w == 0) return std::nullopt;
  glm::vec3 a = glm::vec3(nearP) / nearP.w;
  glm::vec3 b = glm::vec3(farP) / farP.w;
  glm::mat4 toCanvas = glm::inverse(canvasToWorld());
  glm::vec3 o = glm::vec3(toCanvas * glm::vec4(a, 1));
  // w = 0 leaves translation out of a direction. It is not normalized: 0 along the ray is the near
  // plane and 1 the far plane.
  glm::vec3 d = glm::vec3(toCanvas * glm::vec4(b - a, 0));
  return UiRay{o, d};
}

std::optional<glm::vec2> Canvas::canvasToScreen(glm::vec3 p) const {
  if (!worldSpace()) {
    glm::vec2 screen = ui().screenSize();
    float s = scaleFactor();
    return glm::vec2(screen.x * 0.5f + p.x * s, screen.y * 0.5f - p.y * s);
  }
  auto cam = camera();
  if (!cam) return std::nullopt;
  glm::vec4 clip = cam->viewProjection * canvasToWorld() * glm::vec4(p, 1);
  // Points at or behind the camera plane have no place on screen; dividing by a negative w would
  // mirror them into view.
  if (clip.w <= 0) return std::nullopt;
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return cam->viewportOrigin +
         glm::vec2((ndc.x + 1) * 0.5f * cam->screenSize.x, (1 - ndc.y) * 0.5f * cam->screenSize.y);
}

void Canvas::updateScreenPlacement() {
  // Nested canvases are left to their parent's layout, and world canvases keep the size and
  // transform they were given.
  if (worldSpace() || !isRootCanvas()) return;
  RectTransform& r = rectTransform();
  float s = scaleFactor();
  glm::vec2 screen = ui().screenSize();
  RectPlacement p;
  // Dividing by the scale gives the size in canvas units: 1920 x 1080 at 1.5 is 1280 x 720.
  p.sizeDelta = screen / s;
  // Written only on a difference, so repeated calls don't set an unchanged placement again.
  if (!(r.placement().sizeDelta == p.sizeDelta) || r.pivot() != p.pivot || r.anchorMin() != p.anchorMin ||
      r.anchorMax() != p.anchorMax) {
    r.setPlacement(p);
  }
  // A canvas at the root is given the window's frame, so world positions
  // of its elements read as window pixels (y up, from the bottom-left).
  if (!transform().parent()) {
    transform().setLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    transform().setLocalRotation(engine::identityRotation());
    transform().setLocalScale({s, s, s});
  }
}

// ---- GraphicRaycaster -------------------------------------------------------

void GraphicRaycaster::onEnable() { UiSystem::of(context()).addRaycaster(*this); }
void GraphicRaycaster::onDisable() { UiSystem::of(context()).removeRaycaster(*this); }

Canvas* GraphicRaycaster::canvas() const { return getComponent<Canvas>(); }

void GraphicRaycaster::raycast(glm::vec2 windowPixels, std::vector<RaycastResult>& out) const {
  UiSystem::of(context()).hitsOf(*this, windowPixels, out);
}

// ---- construction helpers -------------------------------------------------

Canvas& createScreenCanvas(engine::GameContext& context, const std::string& name, int sortOrder) {
  engine::GameObject& o = context.createObject(name);
  o.addComponent<RectTransform>();
  Canvas& c = o.addComponent<Canvas>();
  c.setSortOrder(sortOrder);
  o.addComponent<GraphicRaycaster>();
  return c;
}

Canvas& createWorldCanvas(engine::GameContext& context, const std::string& name, glm::vec2 size, float unitsPerMeter,
                          engine::Transform* parent) {
  // Configured before its first activation, so it never takes a screen
  // canvas's placement.
  auto deferred = context.deferActivation();
  engine::GameObject& o = context.createObject(name, parent);
  o.addComponent<RectTransform>();
  Canvas& c = o.addComponent<Canvas>();
  c.setRenderMode(RenderMode::WorldSpace);
  RectTransform& r = c.rectTransform();
  RectPlacement p;
  p.sizeDelta = size;
  r.setPlacement(p);
  // At 100 units per meter the scale is 0.01, so a 200 x 100 canvas covers 2 x 1 units of its
  // parent's space. Zero or negative input falls back to a scale of 1.
  float k = unitsPerMeter > 0 ? 1 / unitsPerMeter : 1;
  o.transform().setLocalScale({k, k, k});
  o.addComponent<GraphicRaycaster>();
  return c;
}

}  // namespace bh::ui

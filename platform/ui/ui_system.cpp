/*
 * Flattens the object tree under each active root canvas into an ordered list of placed graphics,
 * then answers which of them lie under a window pixel by casting a ray into that list. In a frame,
 * beforeFrame takes the screen size and the input from their sources, and processInput lays out
 * before it hands the input to the event system. Layout walks each canvas depth first, passing the
 * rectangle, matrix, alpha and clip down to the children. Hit tests read the frames the last
 * layout left, so a layout has to come first. Canvases and raycasters are held as plain pointers
 * and must be removed before they die.
 */
#include "platform/ui/rect_math.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bh::ui {

UiSystem::UiSystem() : events_(std::make_unique<EventSystem>(*this)) {}

UiSystem::~UiSystem() {
  if (context_) context_->removeSystem(this);
}

// Binds on first use only, so the system is added to the context once however often this is
// called.
UiSystem& UiSystem::of(engine::GameContext& context) {
  UiSystem& ui = context.state<UiSystem>();
  if (!ui.context_) ui.bind(context);
  return ui;
}

void UiSystem::bind(engine::GameContext& context) {
  context_ = &context;
  context.addSystem(this);
}

void UiSystem::setScreenSize(glm::vec2 pixels) {
  if (pixels.x < 1) pixels.x = 1;
  if (pixels.y < 1) pixels.y = 1;
  screen_ = pixels;
}

// The flag is set before loading, so a missing file is tried and logged once rather than on every
// call. Without a bold face the set's bold pointer stays null.
FontSet& UiSystem::fonts() {
  if (!fontsTried_) {
    fontsTried_ = true;
    std::string error;
    if (!regular_) regular_ = FontFace::loadFile(kDefaultFontPath, &error);
    if (!regular_ && context_) context_->log().error("interface font missing, texts are not drawn: {}", error);
    if (!bold_) bold_ = FontFace::loadFile(kDefaultBoldFontPath, &error);
    fontSet_ = FontSet{regular_.get(), bold_.get(), &glyphs_};
  }
  return fontSet_;
}

// Marks loading as done, so fonts() never replaces these faces with the default files, even when
// one passed here is null.
void UiSystem::setFonts(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold) {
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  fontsTried_ = true;
  fontSet_ = FontSet{regular_.get(), bold_.get(), &glyphs_};
}

void UiSystem::setTextureSink(TextureSink* sink) {
  sink_ = sink;
  glyphs_.setSink(sink);
}

std::optional<UiCamera> UiSystem::resolveCamera(engine::GameObject* camera) const {
  if (!camera || !cameraResolver_) return std::nullopt;
  return cameraResolver_(*camera);
}

void UiSystem::addCanvas(Canvas& canvas) {
  // Adding a canvas twice keeps its first place, which matters because registration order breaks
  // ties between equal sort orders.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}
void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // Frames and draw lists point at the canvas too, so they are dropped here instead of waiting for
  // the next layout.
  std::erase_if(frames_, [&](const CanvasFrame& f) { return f.canvas == &canvas; });
  std::erase_if(drawLists_, [&](const CanvasDrawList& d) { return d.canvas == &canvas; });
}
void UiSystem::addRaycaster(GraphicRaycaster& r) {
  if (std::find(raycasters_.begin(), raycasters_.end(), &r) == raycasters_.end()) raycasters_.push_back(&r);
}
void UiSystem::removeRaycaster(GraphicRaycaster& r) { std::erase(raycasters_, &r); }

void UiSystem::beforeFrame() {
  if (screenSource_) setScreenSize(screenSource_());
  if (inputSource_) processInput(inputSource_());
}

// Frame numbers are stored plus one, leaving 0 to mean "never". Without a context there is no
// clock to compare with, so every call lays out.
void UiSystem::layoutIfStale() {
  if (!context_ || laidOutFrame_ != context_->clock().frameCount + 1) layout();
}

// True in the frame of the draw and the one after it: a draw in frame 10 stores 11, which passes
// at frames 10 and 11 and fails at 12.
bool UiSystem::drawnRecently() const {
  return context_ && drawnFrame_ != 0 && drawnFrame_ + 1 >= context_->clock().frameCount + 1;
}

bool UiSystem::keyboardFocused() const { return events_->selected() != nullptr; }

void UiSystem::processInput(const UiInputFrame& frame) {
  layout();
  events_->process(frame);
}

// ---- layout ------------------------------------------------------------

namespace {

// What a parent hands down. It is passed by value, so a mask or group in one branch leaves its
// siblings untouched. The clip is in canvas space.
struct VisitState {
  glm::mat4 toCanvas{1.0f};
  Rect rect;
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  const GraphicRaycaster* raycaster = nullptr;
};


// The interface parts of one object, found in one pass over its components
// (exact type checks for the leaf classes, a cast only for graphics).
struct Parts {
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  bool mask = false;
  const GraphicRaycaster* raycaster = nullptr;
  float alpha = 1;
  bool blocks = true;
  bool ignoreAbove = false;
};

// The first rectangle, canvas, graphic and active raycaster win, while enabled groups combine:
// alphas of 0.5 and 0.5 give 0.25. The typeid checks match exact types, so a class derived from
// one of these leaf types would not be recognised as it.
Parts partsOf(const engine::GameObject& o) {
  Parts p;
  for (const auto& c : o.components()) {
    engine::Component* comp = c.get();
    if (comp->destroyed()) continue;
    const std::type_info& type = typeid(*comp);
    if (type == typeid(RectTransform)) {
      if (!p.rect) p.rect = static_cast<RectTransform*>(comp);
    } else if (type == typeid(CanvasGroup)) {
      auto* g = static_cast<CanvasGroup*>(comp);
      if (!g->enabled()) continue;
      p.alpha *= g->alpha();
      p.blocks = p.blocks && g->blocksRaycasts();
      p.ignoreAbove = p.ignoreAbove || g->ignoreParentGroups();
    } else if (type == typeid(Canvas)) {
      if (!p.canvas) p.canvas = static_cast<Canvas*>(comp);
    } else if (type == typeid(RectMask)) {
      p.mask = p.mask || comp->enabled();
    } else if (type == typeid(GraphicRaycaster)) {
      if (!p.raycaster && comp->isActiveAndEnabled()) p.raycaster = static_cast<GraphicRaycaster*>(comp);
    } else if (!p.graphic) {
      p.graphic = dynamic_cast<Graphic*>(comp);
    }
  }
  return p;
}

// Numbers graphics parent first, then children in order, so a larger depth is drawn later and lies
// on top.
void visit(engine::GameObject& o, const Parts& parts, VisitState state, CanvasFrame& frame, int& depth) {
  // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores the groups
  // above.
  state.alpha = (parts.ignoreAbove ? 1 : state.alpha) * parts.alpha;
  state.blocks = (parts.ignoreAbove ? true : state.blocks) && parts.blocks;
  // A nested canvas is hit through its own raycaster.
  if (&o != &frame.canvas->gameObject() && parts.canvas && parts.canvas->enabled()) state.raycaster = parts.raycaster;
  if (Graphic* g = parts.graphic; g && g->enabled()) {
    PlacedGraphic p;
    p.graphic = g;
    p.toCanvas = state.toCanvas;
    p.rect = state.rect;
    p.alpha = state.alpha;
    p.blocksRaycasts = state.blocks;
    p.clipped = state.clipped;
    p.clip = state.clip;
    p.raycaster = state.raycaster;
    p.depth = depth++;
    frame.graphics.push_back(p);
  }
  // Done after the object's own graphic was recorded, so a mask clips its descendants but not
  // itself. Nested masks only ever narrow the clip.
  if (parts.mask) {
    Rect mine = transformBounds(state.toCanvas, state.rect);
    state.clip = state.clipped ? Rect::intersect(state.clip, mine) : mine;
    state.clipped = true;
  }
  // Handlers may add children later; take the list as it is now.
  std::vector<engine::Transform*> children = o.transform().children();
  for (engine::Transform* child : children) {
    engine::GameObject& c = child->gameObject();
    if (!c.activeSelf() || c.destroyed()) continue;
    Parts childParts = partsOf(c);
    if (!childParts.rect) childParts.rect = &rectOf(c);
    VisitState next = state;
    next.rect = childParts.rect->applyLayout(state.rect, false);
    next.toCanvas = state.toCanvas * c.transform().localMatrix();
    visit(c, childParts, next, frame, depth);
  }
}

}  // namespace

void UiSystem::layoutCanvas(Canvas& canvas, CanvasFrame& frame) {
  frame.canvas = &canvas;
  frame.graphics.clear();
  canvas.updateScreenPlacement();
  if (canvas.worldSpace() && canvas.faceCamera()) {
    if (auto cam = canvas.camera()) {
      glm::vec3 away = canvas.transform().position() - cam->position;
      // A camera at the canvas's own position gives no direction to turn to, so the rotation is
      // left alone.
      if (glm::length(away) > 1e-6f) canvas.transform().setRotation(engine::lookRotation(away));
    }
  }
  Parts parts = partsOf(canvas.gameObject());
  // The matrix starts as identity, which keeps all placements relative to the canvas; hitsOf
  // applies canvasToWorld separately.
  VisitState root;
  root.rect = canvas.rectTransform().applyLayout(Rect{}, true);
  root.raycaster = parts.raycaster;
  int depth = 0;
  visit(canvas.gameObject(), parts, root, frame, depth);
}

void UiSystem::layout() {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  // Draw order: sort order, then registration order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  frames_.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) layoutCanvas(*roots[i], frames_[i]);
  laidOutFrame_ = context_ ? context_->clock().frameCount + 1 : 0;
}

// ---- ray casts ---------------------------------------------------------------

bool frontOf(const RaycastResult& a, const RaycastResult& b) {
  // Screen hits come before world hits. Between canvases, a nearer world hit wins, then the higher
  // sort order: on screen, order 5 beats order 2 whatever their depths. Depth decides the rest.
  if (a.worldSpace != b.worldSpace) return !a.worldSpace;
  if (a.canvas != b.canvas) {
    if (a.worldSpace && a.distance != b.distance) return a.distance < b.distance;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
  }
  return a.depth > b.depth;
}

void sortFrontToBack(std::vector<RaycastResult>& results) { std::stable_sort(results.begin(), results.end(), frontOf); }

void UiSystem::hitsOf(const GraphicRaycaster& raycaster, glm::vec2 px, std::vector<RaycastResult>& out,
                      RaycasterState state) const {
  const bool enabled = raycaster.isActiveAndEnabled();
  if (!enabled && state == RaycasterState::EnabledOnly) return;
  Canvas* own = raycaster.canvas();
  // A switched-off raycaster can still be queried when the state allows it, provided its canvas is
  // active.
  if (!own || (!enabled && !own->isActiveAndEnabled())) return;
  Canvas* root = own->rootCanvas();
  const CanvasFrame* frame = nullptr;
  for (const CanvasFrame& f : frames_) {
    if (f.canvas == root) frame = &f;
  }
  if (!frame) return;
  auto ray = root->screenRay(px);
  if (!ray) return;
  std::optional<UiCamera> cam = root->worldSpace() ? root->camera() : std::nullopt;
  glm::mat4 toWorld = root->canvasToWorld();
  for (const PlacedGraphic& g : frame->graphics) {
    // A switched-off raycaster's graphics were laid out without one: they
    // are those of its own canvas that no other raycaster took.
    const bool mine = enabled ? g.raycaster == &raycaster : !g.raycaster && g.graphic->canvas() == own;
    if (!mine || !g.blocksRaycasts || !g.graphic->raycastTarget()) continue;
    if (!g.graphic->isActiveAndEnabled()) continue;
    // Brings the ray into the graphic's own space, where the graphic lies in the plane z = 0. From
    // (0, 0, -10) along (0.5, 0, 2), t is 5 and the hit is (2.5, 0). The direction uses w = 0 so
    // that translation does not shift it.
    glm::mat4 inv = glm::inverse(g.toCanvas);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray->origin, 1));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray->direction, 0));
    // A ray parallel to the plane has no single crossing, and the division below would blow up.
    if (std::abs(d.z) < 1e-9f) continue;
    float t = -o.z / d.z;
    // Negative t means the graphic is behind the ray's origin, which rules out a hit in world
    // space only.
    if (root->worldSpace() && t < 0) continue;
    glm::vec2 local = glm::vec2(o + d * t);
    if (!g.graphic->hitTest(local, g.rect)) continue;
    // The clip is in canvas space, so the local point is carried back before the test.
    glm::vec3 inCanvas = glm::vec3(g.toCanvas * glm::vec4(local, 0, 1));
    if (g.clipped && !g.clip.contains(glm::vec2(inCanvas))) continue;
    RaycastResult r;
    r.gameObject = &g.graphic->gameObject();
    r.graphic = g.graphic;
    r.canvas = root;
    r.raycaster = const_cast<GraphicRaycaster*>(&raycaster);
    r.depth = g.depth;
    r.sortOrder = root->sortOrder();
    r.worldSpace = root->worldSpace();
    r.screenPosition = px;
    r.worldPosition = glm::vec3(toWorld * glm::vec4(inCanvas, 1));
    r.distance = cam ? glm::length(r.worldPosition - cam->position) : 0;
    out.push_back(r);
  }
}

// Appends to the list and then sorts all of it, including entries the caller already had there.
void UiSystem::raycastLastLayout(glm::vec2 px, std::vector<RaycastResult>& out) const {
  for (const GraphicRaycaster* r : raycasters_) hitsOf(*r, px, out);
  sortFrontToBack(out);
}

void UiSystem::raycastAll(glm::vec2 px, std::vector<RaycastResult>& out) {
  layout();
  raycastLastLayout(px, out);
}

std::vector<RaycastResult> UiSystem::raycastAll(glm::vec2 px) {
  std::vector<RaycastResult> out;
  raycastAll(px, out);
  return out;
}

}  // namespace bh::ui

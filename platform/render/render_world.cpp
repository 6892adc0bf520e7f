/*
 * Keeps the lists of active cameras, lights, drawables and steppers of one game context and drives
 * them once per frame. The first call of of() hooks a small system into the context: after the
 * updates it runs the steppers, and at the end of the frame it collects the drawables into a
 * RenderFrame and passes that to the renderer. The lists hold plain pointers, so whatever
 * registers must remove itself before it dies. Steppers and drawables may be removed while their
 * list is being walked, because their slots are blanked and squeezed out afterwards.
 */
#include "platform/render/render_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/light.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace bh::render {
namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  // Keeps registration order, which decides between lights and between cameras of equal depth.
  // Refusing null keeps blanked slots the sole source of nulls.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

RenderWorld& RenderWorld::of(engine::GameContext& context) {
  RenderWorld& world = context.state<RenderWorld>();
  // An unset context_ marks the first call; the driver is thus registered once, with its world
  // already set.
  if (!world.context_) {
    world.context_ = &context;
    world.driver_.world = &world;
    context.addSystem(&world.driver_);
  }
  return world;
}

RenderWorld::~RenderWorld() {
  // The context was given a pointer to a member of this object, so it must be withdrawn before the
  // member goes away.
  if (context_) context_->removeSystem(&driver_);
}

glm::ivec2 RenderWorld::screenSize() const { return renderer_ ? renderer_->screenSize() : glm::ivec2(1280, 720); }

FontAtlas* RenderWorld::font() {
  // The failure flag keeps a missing font from being loaded and logged again on each call.
  if (font_ || fontFailed_) return font_.get();
  std::string why;
  font_ = FontAtlas::load(kDefaultFontPath, 48.0f, &why);
  if (!font_) {
    fontFailed_ = true;
    if (context_) context_->log().error("3D text has no font: {}", why);
  }
  return font_.get();
}

const MeshPtr& RenderWorld::unitQuad() {
  if (!unitQuad_) unitQuad_ = makeQuad(1.0f, 1.0f);
  return unitQuad_;
}

// Built on first use and shared, so a change to this material shows in every particle system that
// has none of its own.
const MaterialPtr& RenderWorld::defaultParticleMaterial() {
  if (!particleMaterial_) {
    constexpr int kSize = 32;
    auto dot = std::make_shared<Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        // Fades from the centre to nothing at the inscribed circle; squaring softens the edge.
        // Halfway out a is 0.5 and the stored alpha 63.
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        dot->setPixel(x, y, 255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f));
      }
    }
    dot->repeat = false;
    particleMaterial_ = std::make_shared<Material>();
    particleMaterial_->name = "default particle";
    particleMaterial_->texture = std::move(dot);
    particleMaterial_->blend = BlendMode::Additive;
    particleMaterial_->lit = false;
  }
  return particleMaterial_;
}

void RenderWorld::add(Camera* camera) { addOnce(cameras_, camera); }
void RenderWorld::remove(Camera* camera) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end()); }
void RenderWorld::add(Light* light) { addOnce(lights_, light); }
void RenderWorld::remove(Light* light) { lights_.erase(std::remove(lights_.begin(), lights_.end(), light), lights_.end()); }

void RenderWorld::add(Drawable* drawable) { addOnce(drawables_, drawable); }
void RenderWorld::remove(Drawable* drawable) {
  auto it = std::find(drawables_.begin(), drawables_.end(), drawable);
  if (it == drawables_.end()) return;
  // Erasing now would shift later entries under the running loop and make it skip one.
  if (gathering_) {
    *it = nullptr;
    drawablesDirty_ = true;
  } else {
    drawables_.erase(it);
  }
}

void RenderWorld::add(Stepper* stepper) { addOnce(steppers_, stepper); }
void RenderWorld::remove(Stepper* stepper) {
  auto it = std::find(steppers_.begin(), steppers_.end(), stepper);
  if (it == steppers_.end()) return;
  // Animation events run game code, which may disable other animations.
  if (stepping_) {
    *it = nullptr;
    steppersDirty_ = true;
  } else {
    steppers_.erase(it);
  }
}

template <class T>
void RenderWorld::compact(std::vector<T*>& list, bool& dirty) {
  if (!dirty) return;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  dirty = false;
}

std::vector<Camera*> RenderWorld::cameras() const {
  std::vector<Camera*> out = cameras_;
  // The stable sort leaves cameras of equal depth in registration order. It works on a copy, so
  // callers may keep the result while cameras come and go.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Light* RenderWorld::activeLight() const {
  // With a shadowless light registered first and a shadow caster second, the second wins.
  for (Light* l : lights_) {
    if (l->shadows != LightShadows::None) return l;
  }
  return lights_.empty() ? nullptr : lights_.front();
}

void RenderWorld::step(float dt) {
  const double start = seconds();
  stepping_ = true;
  // Steppers added meanwhile wait for the next frame.
  const std::size_t n = steppers_.size();
  // Walks by index because a stepper may add others, and growing the vector would invalidate
  // iterators.
  for (std::size_t i = 0; i < n; ++i) {
    if (Stepper* s = steppers_[i]) s->step(dt);
  }
  stepping_ = false;
  // Blanks can go only now that no index into the list is in use.
  compact(steppers_, steppersDirty_);
  lastStepSeconds_ = seconds() - start;
}

void RenderWorld::buildFrame(RenderFrame& frame) {
  frame.clear();
  for (Camera* c : cameras_) frame.cameras.push_back(c->view());
  if (Light* l = activeLight()) {
    frame.light.enabled = true;
    frame.light.direction = l->direction();
    frame.light.color = l->color;
    frame.light.intensity = l->intensity;
    frame.light.castShadows = l->shadows != LightShadows::None;
    frame.light.shadowStrength = l->shadowStrength;
    frame.light.shadowBias = l->shadowBias;
    frame.light.shadowNormalBias = l->shadowNormalBias;
    frame.light.shadowResolution = l->shadowResolution;
  }
  frame.ambient = environment_.ambientLight;
  frame.skyTop = environment_.skyTop;
  frame.skyHorizon = environment_.skyHorizon;
  gathering_ = true;
  for (Drawable* d : drawables_) {
    // An earlier gather() in this loop may have removed this one and left a null.
    if (d) d->gather(frame);
  }
  gathering_ = false;
  compact(drawables_, drawablesDirty_);
}

void RenderWorld::draw() {
  // Without a renderer no frame is built and lastDrawSeconds_ keeps its value; stepping goes on
  // regardless.
  if (!renderer_) return;
  const double start = seconds();
  buildFrame(frame_);
  renderer_->render(frame_);
  // With autoPresent off, showing the frame is left to the caller and falls outside the measured
  // time.
  if (autoPresent) renderer_->present();
  lastDrawSeconds_ = seconds() - start;
}

// Needs no null checks: of() sets both pointers before it registers the driver.
void RenderWorld::Driver::afterUpdate() { world->step(world->context_->clock().deltaTime); }
void RenderWorld::Driver::afterFrame() { world->draw(); }

}  // namespace bh::render

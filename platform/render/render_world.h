#pragma once
// The render side of one game context: the enabled cameras, lights and
// drawable components, the environment (ambient light, sky), the material
// library, and the engine System that steps animations and particles after
// the frame's updates and draws the frame at its end.
//
// RenderWorld::of(context) creates it on first use; it lives in the
// context's class-wide state. Without a renderer attached, everything still
// steps (headless clients and servers), nothing is drawn.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/system.h"
#include "platform/render/frame.h"
#include "platform/render/material_library.h"

namespace bh::engine {
class GameContext;
}

namespace bh::render {

class Camera;
class Light;
class Renderer;
class FontAtlas;
class Window;

// Components that add draws to the frame.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void gather(RenderFrame& frame) = 0;
};

// Components advanced once per frame after the updates (animation, particles).
class Stepper {
 public:
  virtual ~Stepper() = default;
  virtual void step(float dt) = 0;
};

struct Environment {
  glm::vec3 ambientLight{0.35f, 0.37f, 0.42f};
  glm::vec3 skyTop{0.36f, 0.55f, 0.82f};
  glm::vec3 skyHorizon{0.78f, 0.84f, 0.90f};
};

class RenderWorld {
 public:
  static RenderWorld& of(engine::GameContext& context);
  RenderWorld() = default;
  ~RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // Not owned; null draws nothing. With autoPresent the frame is also shown
  // (swap and frame pacing) right after it is drawn.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // The window the renderer draws into (vertical sync, frame rate, pointer
  // lock, full screen); null for headless contexts. Not owned.
  void setWindow(Window* window) { window_ = window; }
  Window* window() const { return window_; }
  bool autoPresent = true;

  // Window size in pixels (1280 x 720 without a renderer).
  glm::ivec2 screenSize() const;
  Environment& environment() { return environment_; }
  MaterialLibrary& materials() { return materials_; }
  // The shared text font, loaded on first use; null (logged once) when the
  // font file cannot be read.
  FontAtlas* font();
  engine::GameContext* context() const { return context_; }
  // A 1 x 1 quad facing -z, shared by the sprites.
  const MeshPtr& unitQuad();
  // Soft round additive dots, for particle systems without a material.
  const MaterialPtr& defaultParticleMaterial();

  // Registration by the components while they are enabled and active.
  void add(Camera* camera);
  void remove(Camera* camera);
  void add(Light* light);
  void remove(Light* light);
  void add(Drawable* drawable);
  void remove(Drawable* drawable);
  void add(Stepper* stepper);
  void remove(Stepper* stepper);

  // Enabled cameras in depth order.
  std::vector<Camera*> cameras() const;
  // The light that lights the scene: the first active one that casts
  // shadows, else the first active one; null when there is none.
  Light* activeLight() const;

  // Runs every stepper (the System does this each frame after updates).
  void step(float dt);
  // Fills `frame` from the components.
  void buildFrame(RenderFrame& frame);
  // Builds and draws a frame (the System does this at the end of a frame).
  void draw();

  // Wall-clock seconds the last draw() took: building the frame and
  // rendering it (presenting included).
  double lastDrawSeconds() const { return lastDrawSeconds_; }
  double lastStepSeconds() const { return lastStepSeconds_; }

 private:
  struct Driver final : engine::System {
    RenderWorld* world = nullptr;
    void afterUpdate() override;
    void afterFrame() override;
  };
  template <class T>
  static void compact(std::vector<T*>& list, bool& dirty);

  engine::GameContext* context_ = nullptr;
  Driver driver_;
  Renderer* renderer_ = nullptr;
  Window* window_ = nullptr;
  Environment environment_;
  MaterialLibrary materials_;
  std::unique_ptr<FontAtlas> font_;
  MeshPtr unitQuad_;
  MaterialPtr particleMaterial_;
  bool fontFailed_ = false;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Drawable*> drawables_;
  std::vector<Stepper*> steppers_;
  bool steppersDirty_ = false;
  bool drawablesDirty_ = false;
  bool stepping_ = false;
  bool gathering_ = false;
  RenderFrame frame_;
  double lastDrawSeconds_ = 0.0;
  double lastStepSeconds_ = 0.0;
};

}  // namespace bh::render

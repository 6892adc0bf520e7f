#include "app/game/desktop_client.h"

#include <SDL.h>

#include "app/game/camera_listener.h"
#include "app/game/game_client.h"
#include "content/audio/game_audio.h"
#include "content/audio/sound_bank.h"
#include "core/global.h"
#include "online/discord_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/context_audio.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/input/gamepads.h"
#include "platform/input/pointer_lock.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/store/data_dir.h"
#include "platform/render/render_world.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/render_bridge.h"
#include "settings/desktop_inputs.h"
#include "settings/screen.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"

namespace bh::game {

// Global's pointer lock on the window. The lock the game asked for is kept
// even where the video driver cannot grab the mouse (offscreen, some remote
// desktops): the game still plays with the pointer's relative motion.
class DesktopClient::PointerLockOnWindow final : public input::PointerLock {
 public:
  explicit PointerLockOnWindow(render::Window& window) : window_(window) {}
  bool isLocked() const override { return locked_; }
  void setLocked(bool locked) override {
    locked_ = locked;
    window_.setPointerLocked(locked);
  }

 private:
  render::Window& window_;
  bool locked_ = false;
};

std::unique_ptr<DesktopClient> DesktopClient::open(GameClient& client, const DesktopOptions& options,
                                                   std::string* error) {
  auto window = render::Window::create(options.window, error);
  if (!window) return nullptr;
  auto renderer = render::createGlRenderer(*window, error);
  if (!renderer) return nullptr;
  std::unique_ptr<DesktopClient> desktop(new DesktopClient(client, std::move(window), std::move(renderer)));
  desktop->attach(options);
  return desktop;
}

DesktopClient::DesktopClient(GameClient& client, std::unique_ptr<render::Window> window,
                             std::unique_ptr<render::Renderer> renderer)
    : client_(client), window_(std::move(window)), renderer_(std::move(renderer)) {}

void DesktopClient::attach(const DesktopOptions& options) {
  engine::GameContext& ctx = client_.context();
  engine::Log& log = ctx.log();
  log.info("window " + std::to_string(window_->size().x) + "x" + std::to_string(window_->size().y) + ", GL " +
           window_->glDescription() + (window_->offscreen() ? " (offscreen)" : ""));

  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer_.get());
  world.setWindow(window_.get());
  world.autoPresent = true;
  ui::RenderBridge::attach(ctx);

  input::InputState& input = input::inputState(ctx);
  const glm::ivec2 size = window_->size();
  input.setWindowSize(size.x, size.y);
  Screen::of(ctx).setSize(size.x, size.y);
  // The pointer belongs to the game, not to the interface, while it is locked.
  ui::connectInput(ctx, input, [&ctx] { return Global::MouseLocked(ctx); });

  pointerLock_ = std::make_unique<PointerLockOnWindow>(*window_);
  input::PointerLockSlot::of(ctx).use(pointerLock_.get());  // carries over what the game set

  if (options.gamepads) {
    gamepads_ = std::make_unique<input::Gamepads>();
    const std::filesystem::path mappings = options.gamepadMappings.empty()
                                               ? store::defaultDataDir() / "gamecontrollerdb.txt"
                                               : options.gamepadMappings;
    std::string why;
    if (!gamepads_->start(mappings, &why)) {
      log.warning("no game controllers: " + why);
      gamepads_.reset();
    } else if (gamepads_->mappingsAdded() >= 0) {
      log.info("game controller mappings: " + std::to_string(gamepads_->mappingsAdded()) + " from " +
               mappings.string());
    }
  }

  // The client may have asked for the real device already; one that could
  // not be opened then is not tried (and complained about) again.
  if (options.realAudio && audio::audioService(ctx).requestedKind() != audio::DeviceKind::Real)
    audio::openAudioDevice(ctx, audio::DeviceKind::Real);
  if (options.sounds && !options.sounds->empty() &&
      !audio::audioService(ctx).clips().has(options.sounds->front().path))
    content::registerGameSounds(ctx, *options.sounds);

  engine::GameObject& object = ctx.createObject("DesktopClient");
  object.markPersistent();
  object.addComponent<audio::AudioListener>();
  object.addComponent<CameraListener>();
  // Keyboard and mouse for scenes whose interface brings no controls of its own.
  object.addComponent<DesktopInputs>();
  if (options.applySettings) {
    SettingsApplier::shared(ctx).keepWindowed = options.keepWindowed;
    // Added first so the first-run set-up has stored the settings before
    // the applier reads them.
    object.addComponent<SettingsController>();
    object.addComponent<SettingsApplier>();
  }
  desktopObject_ = engine::makeRef(object);
  // Rich presence in the local Discord client, for a person's game only
  // (BOLTHAVEN_DISCORD=0 turns it off); it waits quietly without Discord.
  DiscordController::GameStart(ctx);
}

DesktopClient::~DesktopClient() {
  engine::GameContext& ctx = client_.context();
  if (desktopObject_) engine::destroy(*desktopObject_);
  input::PointerLockSlot::of(ctx).use(nullptr);  // the headless flag keeps the window's state
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(nullptr);
  world.setWindow(nullptr);
  window_->setPointerLocked(false);
  renderer_.reset();
  gamepads_.reset();
}

void DesktopClient::useSceneControls() {
  if (!desktopObject_) return;
  DesktopInputs* own = desktopObject_->getComponent<DesktopInputs>();
  if (!own) return;
  // Two sets of desktop controls would fight over the axes: a scene or an
  // interface template that brings its own (beside its touch controls) is
  // read through those. Checked every frame: templates arrive at any time.
  bool sceneHasOwn = false;
  for (DesktopInputs* d : client_.context().scenes().findObjectsOfType<DesktopInputs>())
    if (d != own) sceneHasOwn = true;
  own->setEnabled(!sceneHasOwn);
}

void DesktopClient::pollEvents() {
  engine::GameContext& ctx = client_.context();
  input::InputState& input = input::inputState(ctx);
  window_->pollEvents([&](const SDL_Event& e) {
    if (gamepads_) {
      gamepads_->handleEvent(e);
      if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto pads = gamepads_->connected();
        ctx.log().info(std::string(e.type == SDL_CONTROLLERDEVICEADDED ? "game controller connected" :
                                                                         "game controller disconnected") +
                       " (" + std::to_string(pads.size()) + " now" +
                       (pads.empty() ? std::string() : ": " + pads.back().name) + ")");
      }
    }
    input.handleEvent(e);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      const glm::ivec2 size = window_->size();
      input.setWindowSize(size.x, size.y);
      Screen::of(ctx).setSize(size.x, size.y);
    }
  });
}

bool DesktopClient::closing() const { return window_->closeRequested() || client_.context().quitting(); }

bool DesktopClient::frame(float dt) {
  pollEvents();
  if (closing()) return false;
  useSceneControls();
  client_.frame(dt);
  return !closing();
}

bool DesktopClient::frame() {
  const double now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  const float dt = lastFrameSeconds_ < 0 ? 1.f / 60.f : static_cast<float>(now - lastFrameSeconds_);
  lastFrameSeconds_ = now;
  return frame(dt);
}

void DesktopClient::run(const std::function<void()>& eachFrame) {
  while (!closing()) {
    if (eachFrame) eachFrame();
    if (!frame()) break;
  }
}

}  // namespace bh::game

#pragma once
// A game client played by a person at a desktop: a window with the GL
// renderer attached to one GameClient's context. The window's events feed
// the client's input state (and its size the game's Screen), the interface
// draws through the renderer and reads the input, F1 and the pointer lock
// of Global act on the window, the real sound card plays the game's sounds
// heard from the active camera, and the settings drive the window, the
// renderer and the mixer. A GameClient without one stays headless.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/render/window.h"

namespace bh::content {
struct GeneratedSound;
}
namespace bh::render {
class Renderer;
}
namespace bh::input {
class Gamepads;
}

namespace bh::game {

class GameClient;

struct DesktopOptions {
  render::WindowOptions window;
  // The machine's sound output (silent, with a log line, when there is none).
  bool realAudio = true;
  // Sounds to register when the client has none yet (made once per process
  // with content::generateGameSounds).
  const std::vector<content::GeneratedSound>* sounds = nullptr;
  // Runs the first-run set-up of the settings and applies the stored
  // settings to the window, renderer and mixer in every scene.
  bool applySettings = true;
  // The render resolution setting applies but never makes the window full screen.
  bool keepWindowed = false;
  // Game controllers through SDL (hot-plug); extra pad mappings are read
  // from this file when it exists (empty: "gamecontrollerdb.txt" in the
  // game's data folder).
  bool gamepads = true;
  std::filesystem::path gamepadMappings;
};

class DesktopClient {
 public:
  // Null with `error` set when no window or GL renderer can be made.
  static std::unique_ptr<DesktopClient> open(GameClient& client, const DesktopOptions& options,
                                             std::string* error = nullptr);
  // Detaches: the client carries on headless.
  ~DesktopClient();
  DesktopClient(const DesktopClient&) = delete;
  DesktopClient& operator=(const DesktopClient&) = delete;

  GameClient& client() { return client_; }
  render::Window& window() { return *window_; }
  render::Renderer& renderer() { return *renderer_; }

  // Polls the window's events, then runs one frame of the client: of the
  // real time since the last frame, or of `dt` seconds. False (and no frame)
  // once the window was asked to close or the game quits.
  bool frame();
  bool frame(float dt);
  // Frames until the window closes or the game quits; `eachFrame` runs
  // before every frame (a server to poll, a connection to drive).
  void run(const std::function<void()>& eachFrame = {});
  bool closing() const;

 private:
  class PointerLockOnWindow;
  DesktopClient(GameClient& client, std::unique_ptr<render::Window> window,
                std::unique_ptr<render::Renderer> renderer);
  void attach(const DesktopOptions& options);
  void pollEvents();
  void useSceneControls();

  GameClient& client_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<PointerLockOnWindow> pointerLock_;
  std::unique_ptr<input::Gamepads> gamepads_;
  // The persistent object with the listener, the desktop controls and the
  // settings components.
  engine::Ref<engine::GameObject> desktopObject_;
  double lastFrameSeconds_ = -1.0;
};

}  // namespace bh::game

#pragma once
// The game window with its OpenGL 3.3 core context, on SDL2. One process
// owns at most one window; other game contexts in the process render with
// the null renderer.
//
// Without a display (no DISPLAY / WAYLAND_DISPLAY) SDL's offscreen video
// driver is chosen, which still gives a GL context for rendering into
// framebuffers (tests, --screenshot).
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;

namespace bh::render {

struct WindowOptions {
  std::string title = "Bolthaven";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool hidden = false;       // no window on screen (tests); rendering still works
  bool vsync = true;
  int targetFrameRate = -1;  // frames per second; -1 unlimited (or the display rate with vsync)
};

class Window {
 public:
  // Null with `error` filled when no window or GL 3.3 context can be made.
  static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels.
  glm::ivec2 size() const;
  void setSize(glm::ivec2 size);
  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void setTitle(const std::string& title);

  // Vertical sync: true syncs every swap to the display (ignored where the
  // driver cannot, e.g. offscreen).
  void setVSync(bool on);
  bool vsync() const { return vsync_; }
  // Frames per second the swap paces to when vsync does not; -1 unlimited.
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }

  // Pointer lock: the cursor is hidden and held, and the mouse reports only
  // relative motion (first-person look).
  void setPointerLocked(bool locked);
  bool pointerLocked() const { return pointerLocked_; }

  // Polls every pending event once and hands each one to `handler` (input
  // state, interface). Resizes and the close request are also tracked here.
  void pollEvents(const std::function<void(const SDL_Event&)>& handler);
  bool closeRequested() const { return closeRequested_; }
  void clearCloseRequest() { closeRequested_ = false; }

  // Shows the back buffer, then waits out the rest of the target frame time.
  void swap();

  bool offscreen() const { return offscreen_; }  // the offscreen video driver is in use
  // "x.y" of the GL context and its renderer string, for logs.
  std::string glDescription() const;
  void makeCurrent();

 private:
  Window() = default;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int targetFrameRate_ = -1;
  bool pointerLocked_ = false;
  bool closeRequested_ = false;
  bool offscreen_ = false;
  double nextFrameDeadline_ = 0.0;
};

}  // namespace bh::render

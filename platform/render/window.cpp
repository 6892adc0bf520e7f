/*
 * Opens an SDL window with an OpenGL 3.3 core context, pumps its events and paces its frames.
 * create() fills a Window step by step, and an early return destroys the partial object, whose Sdl
 * member releases what exists so far. The setters record a new state according to what SDL
 * accepted, so the getters can differ from what was asked for. swap() combines that state with the
 * offscreen flag to decide whether it must sleep.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <thread>

namespace bh::render {

// Also owns one reference to the video subsystem, so construct it only after SDL_InitSubSystem
// succeeded. The context is deleted before its window, and the subsystem is released last because
// both depend on it.
struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// A variable that is set but empty counts as no display.
bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

double nowSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  // Without a display, and unless the caller chose a driver, render offscreen.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // The hint has to come before the initialisation below, which is when SDL picks its driver.
  if ((!chosen || !*chosen) && !displayAvailable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());

  std::unique_ptr<Window> w(new Window());
  w->sdl_ = std::make_unique<Sdl>();
  const char* driver = SDL_GetCurrentVideoDriver();
  // Asks SDL which driver is running, since SDL_VIDEODRIVER may also have selected the offscreen
  // one.
  w->offscreen_ = driver && std::string(driver) == "offscreen";

  // SDL applies these attributes when a window and context are created, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Multisampling happens in our own scene target, not in the window.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height), flags);
  if (!w->sdl_->window) return fail(std::string("SDL window: ") + SDL_GetError());
  w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
  if (!w->sdl_->context) return fail(std::string("GL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
  // Needs the context made current above. The version is major * 10 + minor, so 3.3 reads as 33.
  if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available (got " + w->glDescription() + ")");

  w->fullscreen_ = options.fullscreen;
  // Runs after the context is current, because the swap interval belongs to the current context.
  w->setVSync(options.vsync);
  w->targetFrameRate_ = options.targetFrameRate;
  return w;
}

Window::~Window() {
  // Relative mouse mode is SDL-wide state and would outlast the window. This body runs before sdl_
  // is destroyed, so SDL is still up.
  if (sdl_ && sdl_->window && pointerLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(sdl_->window, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

void Window::setSize(glm::ivec2 size) { SDL_SetWindowSize(sdl_->window, std::max(1, size.x), std::max(1, size.y)); }

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // The flag changes only on success, so after a failed switch the same call tries again.
  if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
  }
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(sdl_->window, title.c_str()); }

void Window::setVSync(bool on) {
  if (on) {
    // Adaptive sync first (tears rather than stalls on a late frame).
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) on = false;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  // Holds false when both the adaptive and the plain interval were refused, which lets swap() do
  // the pacing instead.
  vsync_ = on;
}

void Window::setPointerLocked(bool locked) {
  // A lock is recorded only if SDL grants it, an unlock in either case.
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0 || !locked) pointerLocked_ = locked;
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Stays set until clearCloseRequest(), so the caller may check it after the polling is done.
    if (event.type == SDL_QUIT) closeRequested_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
    if (handler) handler(event);
  }
}

void Window::swap() {
  SDL_GL_SwapWindow(sdl_->window);
  // The offscreen driver does not wait for anything: finish the frame so
  // that frame times are real.
  if (offscreen_) glFinish();
  // Sleeps only when the display does not already pace the swap. Offscreen, vsync_ does not count
  // as pacing.
  if (targetFrameRate_ > 0 && !(vsync_ && !offscreen_)) {
    const double period = 1.0 / targetFrameRate_;
    const double now = nowSeconds();
    // Deadlines advance by whole periods, so small delays do not add up. At 50 fps (20 ms) with a
    // deadline of 100 ms, arriving at 105 moves it to 120 and waits 15 ms. Arriving at 130 is more
    // than a period late, so the schedule restarts there with 150 instead of rushing frames to
    // catch up.
    if (nextFrameDeadline_ <= 0.0 || now - nextFrameDeadline_ > period) nextFrameDeadline_ = now;
    nextFrameDeadline_ += period;
    const double wait = nextFrameDeadline_ - now;
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  } else {
    // Zero makes the next paced frame start a new schedule instead of using a stale deadline.
    nextFrameDeadline_ = 0.0;
  }
}

std::string Window::glDescription() const {
  const int v = epoxy_gl_version();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::to_string(v / 10) + "." + std::to_string(v % 10) + " " + (renderer ? renderer : "?");
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(sdl_->window, sdl_->context); }

}  // namespace bh::render

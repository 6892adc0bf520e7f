#pragma once
// The built game in a real window on a virtual display of its own, as a new
// player meets it: fresh data, config and state folders, the window found
// through the X server, input only through xdotool, and what it shows read
// back from the screen. Every saved screenshot lands in the scenario's
// folder as NN-name.png, so a failure shows the screen.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/playerpath/screen_shot.h"
#include "tests/app/playerpath/x_session.h"

namespace bh::test {

// A point of the 1280 x 720 reference canvas the screens are laid out on:
// `anchor` (0..1 of the canvas, from the bottom left) plus an offset in
// canvas units (y up), as the content's rectangles give them.
struct CanvasPoint {
  float x = 0, y = 0;
  float anchorX = 0.5f, anchorY = 0.5f;
};

struct Pixel {
  int x = 0, y = 0;
};

class GameWindow {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  // `folder`: the scenario's output folder (emptied); `args`: the game's options.
  GameWindow(std::filesystem::path folder, std::vector<std::string> args = {});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Starts the display and the game and waits for its window; false with
  // `error` filled when either does not come up.
  bool start(std::string* error);
  bool running();
  // The exit status once the game ended by itself within `seconds`.
  std::optional<int> waitForExit(double seconds);
  std::string log() const;  // the game's output so far
  const std::filesystem::path& folder() const { return folder_; }
  const VirtualDisplay& display() const { return *display_; }

  // Window pixels (screen pixels minus the window's corner).
  Pixel toScreen(CanvasPoint p) const;
  Box box(CanvasPoint centre, float width, float height) const;  // canvas units

  bool clickAt(CanvasPoint p, int button = 1);
  bool moveTo(CanvasPoint p);

  // The window's pixels now.
  ScreenShot shot() const;
  // Saves the window as NN-name.png in the folder and returns it.
  ScreenShot save(const std::string& name);
  void save(const ScreenShot& shot, const std::string& name);
  // Polls the window until `seen` holds for a shot (true) or `seconds`
  // passed (false); the last shot is saved as NN-name.png either way.
  bool waitFor(const std::string& name, double seconds, const std::function<bool(const ScreenShot&)>& seen,
               ScreenShot* last = nullptr);
  // Waits until the log holds `text`.
  bool waitForLog(const std::string& text, double seconds) const;

  double secondsSinceStart() const;

 private:
  void stop();
  std::filesystem::path folder_;
  std::vector<std::string> args_;
  std::unique_ptr<VirtualDisplay> display_;
  pid_t pid_ = -1;
  int windowX_ = 0, windowY_ = 0, windowW_ = kWidth, windowH_ = kHeight;
  int saved_ = 0;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace bh::test

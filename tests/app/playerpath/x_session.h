#pragma once
// A virtual X display of its own (Xvfb on a free display number, ended with
// the object) and the operating-system tools a person's desktop stands in
// for: xdotool for the pointer and the keys, ImageMagick's import for what
// the screen shows.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/playerpath/screen_shot.h"

namespace bh::test {

// Runs a program to its end with DISPLAY set; its standard output when asked.
struct ProgramResult {
  int status = -1;  // exit status, 128 + signal, or -1 when it could not start
  std::string out;
};
ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& display, bool captureOutput = false,
                         double timeoutSeconds = 30);

class VirtualDisplay {
 public:
  // Null with `error` filled when Xvfb does not come up.
  static std::unique_ptr<VirtualDisplay> start(int width, int height, const std::filesystem::path& log,
                                               std::string* error);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  int width() const { return width_; }
  int height() const { return height_; }

  // The whole screen as it is now (empty when it cannot be read).
  ScreenShot capture() const;

  // Real input through the X server (XTEST), as a person's devices send it.
  bool moveTo(int x, int y) const;
  bool moveBy(int dx, int dy) const;
  bool click(int button = 1) const;
  bool buttonDown(int button = 1) const;
  bool buttonUp(int button = 1) const;
  bool keyDown(const std::string& key) const;
  bool keyUp(const std::string& key) const;
  bool tap(const std::string& key) const;  // down and up
  bool type(const std::string& text) const;
  bool xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const;

 private:
  VirtualDisplay() = default;
  pid_t pid_ = -1;
  std::string name_;
  int width_ = 0, height_ = 0;
};

}  // namespace bh::test

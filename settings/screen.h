#pragma once
// The size of the game's screen (the window, or the device's display), as
// the game reads it. The window feeds it on start and on every resize;
// without a window (headless runs, tests) it stays at 1280 x 720.
namespace bh::engine {
class GameContext;
}

namespace bh {

class Screen {
 public:
  static constexpr int kHeadlessWidth = 1280;
  static constexpr int kHeadlessHeight = 720;

  // Class-wide state of a client.
  static Screen& of(engine::GameContext& context);

  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes below one pixel are kept at one.
  void setSize(int width, int height);

 private:
  int width_ = kHeadlessWidth;
  int height_ = kHeadlessHeight;
};

}  // namespace bh

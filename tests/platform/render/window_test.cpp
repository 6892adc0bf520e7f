// The SDL window under the offscreen driver: events, close requests,
// pointer lock, resizing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/render/window.h"

namespace bh::render {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when its video system starts, so it is set before the window is created; the
    // 1 overwrites an inherited value.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = 64;
    o.height = 48;
    o.hidden = true;
    std::string why;
    window_ = Window::create(o, &why);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << why;
  }
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, EventsReachTheHandlerOnceInOrderAndQuitRequestsClose) {
  for (int code : {1, 2, 3}) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  std::vector<int> codes;
  window_->pollEvents([&](const SDL_Event& e) {
    if (e.type == SDL_USEREVENT) codes.push_back(e.user.code);
  });
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3}));
  // The list is not cleared first, so an event delivered again would raise the count above three.
  window_->pollEvents([&](const SDL_Event& e) {
    if (e.type == SDL_USEREVENT) codes.push_back(e.user.code);
  });
  EXPECT_EQ(codes.size(), 3u);  // nothing twice
  EXPECT_FALSE(window_->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // An empty handler is enough here, since polling itself must record the quit request.
  window_->pollEvents({});
  EXPECT_TRUE(window_->closeRequested());
  window_->clearCloseRequest();
  EXPECT_FALSE(window_->closeRequested());
}

TEST_F(WindowTest, PointerLockReportsWhatTheSystemGranted) {
  window_->setPointerLocked(true);
  // The driver may refuse relative mode, so the expected value is SDL's own state and not a fixed
  // true.
  EXPECT_EQ(window_->pointerLocked(), SDL_GetRelativeMouseMode() == SDL_TRUE);
  window_->setPointerLocked(false);
  EXPECT_FALSE(window_->pointerLocked());
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

TEST_F(WindowTest, OffscreenDriverIsUsedWithoutADisplayAndGivesGl33) {
  EXPECT_TRUE(window_->offscreen());
  EXPECT_EQ(window_->size(), glm::ivec2(64, 48));
  window_->setSize({80, 40});
  // The new size is read only after a poll, so pending resize events can be handled first.
  window_->pollEvents({});
  EXPECT_EQ(window_->size(), glm::ivec2(80, 40));
  const std::string gl = window_->glDescription();
  // Reads single digits at positions 0 and 2, so "3.3" gives 33 and "4.6" gives 46; the text must
  // begin with the version.
  EXPECT_GE(std::stoi(gl.substr(0, 1)) * 10 + std::stoi(gl.substr(2, 1)), 33) << gl;
}

}  // namespace
}  // namespace bh::render

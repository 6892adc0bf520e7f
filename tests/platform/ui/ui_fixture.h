#pragma once
// A game context with a 1280 x 720 screen canvas and helpers that feed
// pointers and keys to its interface, as the input adapter would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"

namespace bh::ui::testing {

// Writes every pointer event it gets, as "<name>.<event>".
class EventLog : public UiBehaviour {
 public:
  EventLog(std::vector<std::string>& log, std::uint32_t handled = ~0u) : log_(&log), handled_(handled) {}
  std::uint32_t handledEvents() const override { return handled_; }
  void onPointerEnter(PointerEventData&) override { note("enter"); }
  void onPointerExit(PointerEventData&) override { note("exit"); }
  void onPointerDown(PointerEventData&) override { note("down"); }
  void onPointerUp(PointerEventData&) override { note("up"); }
  void onPointerClick(PointerEventData&) override { note("click"); }
  void onInitializePotentialDrag(PointerEventData&) override { note("initializePotentialDrag"); }
  void onBeginDrag(PointerEventData&) override { note("beginDrag"); }
  void onDrag(PointerEventData&) override { note("drag"); }
  void onEndDrag(PointerEventData&) override { note("endDrag"); }
  void onDrop(PointerEventData&) override { note("drop"); }
  void onScroll(PointerEventData&) override { note("scroll"); }

 private:
  void note(const char* what) { log_->push_back(name() + "." + what); }
  std::vector<std::string>* log_;
  std::uint32_t handled_;
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : ui(UiSystem::of(ctx)) {
    ctx.log().setEcho(false);
    ui.setScreenSize({1280, 720});
    canvas = &createScreenCanvas(ctx, "Canvas");
    ui.setInputSource([this] { return std::exchange(pending_, UiInputFrame{}); });
  }

  engine::GameObject& root() { return canvas->gameObject(); }

  // One engine frame whose input is `frame` (pointers in window pixels):
  // the interface turns it into events before the frame's updates, as in
  // the game.
  void send(UiInputFrame frame) {
    if (frame.unscaledDeltaTime == 0) frame.unscaledDeltaTime = 1.0f / 60;
    pending_ = std::move(frame);
    ctx.step();
  }
  void pointer(std::int64_t id, glm::vec2 at, bool held, bool pressed, bool released) {
    send(UiInputFrame::pointer(id, at, held, pressed, released));
  }
  // A finger (or the mouse) going down, held at points, and lifted.
  void press(glm::vec2 at, std::int64_t id = 0) { pointer(id, at, true, true, false); }
  void hold(glm::vec2 at, std::int64_t id = 0) { pointer(id, at, true, false, false); }
  void lift(glm::vec2 at, std::int64_t id = 0) { pointer(id, at, false, false, true); }
  void tap(glm::vec2 at, std::int64_t id = 0) {
    press(at, id);
    lift(at, id);
  }
  void type(const std::string& text) {
    UiInputFrame f;
    f.text = text;
    send(f);
  }
  void keys(std::vector<EditKey> k) {
    UiInputFrame f;
    f.keys = std::move(k);
    send(f);
  }
  // Centre of an element in window pixels.
  glm::vec2 centreOf(engine::GameObject& o) {
    ui.layout();
    auto c = rectOf(o).screenCorners();
    return (c[0] + c[2]) * 0.5f;
  }

  engine::GameContext ctx{"ui"};
  UiSystem& ui;
  Canvas* canvas = nullptr;
  UiInputFrame pending_;
};

}  // namespace bh::ui::testing

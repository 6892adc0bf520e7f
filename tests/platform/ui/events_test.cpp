#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::EventLog;
using testing::UiFixture;
using Log = std::vector<std::string>;

class Events : public UiFixture {
 protected:
  // A 200 x 100 target in the middle of the window (540..740, 310..410).
  engine::GameObject& target(Log& log, const std::string& name = "Target", std::uint32_t handled = ~0u) {
    Image& img = createImage(root(), name, at({0, 0}, {200, 100}));
    img.gameObject().addComponent<EventLog>(log, handled);
    return img.gameObject();
  }
};

TEST_F(Events, PressDragAndReleaseOverOneObject) {
  Log log;
  target(log);
  press({600, 360});
  hold({605, 360});  // under the drag threshold
  hold({630, 360});  // past it
  hold({640, 365});
  lift({640, 365});
  EXPECT_EQ(log, (Log{"Target.enter", "Target.down", "Target.initializePotentialDrag", "Target.beginDrag",
                      "Target.drag", "Target.drag", "Target.up", "Target.click", "Target.endDrag", "Target.exit"}));
}

TEST_F(Events, MouseHoversBeforeAndAfterTheClick) {
  Log log;
  target(log, "Target", PointerEventType::Enter | PointerEventType::Exit | PointerEventType::Down |
                            PointerEventType::Up | PointerEventType::Click);
  pointer(kMousePointerId, {100, 100}, false, false, false);
  pointer(kMousePointerId, {600, 360}, false, false, false);
  pointer(kMousePointerId, {600, 360}, true, true, false);
  pointer(kMousePointerId, {601, 360}, false, false, true);
  EXPECT_EQ(log, (Log{"Target.enter", "Target.down", "Target.up", "Target.click"}));
  pointer(kMousePointerId, {100, 100}, false, false, false);
  EXPECT_EQ(log.back(), "Target.exit");
}

TEST_F(Events, ReleaseElsewhereGivesNoClick) {
  int clicks = 0;
  Button& b = createButton(root(), "Button", at({0, 0}, {200, 100}), "OK");
  b.onClick.addListener([&] { ++clicks; });
  Log log;
  b.gameObject().addComponent<EventLog>(log, PointerEventType::Up | PointerEventType::Exit);

  press({600, 360});
  hold({900, 600});
  lift({900, 600});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (Log{"Button.exit", "Button.up"}));  // it still hears the release

  // Pressed elsewhere, released over it: no click either.
  press({100, 100});
  hold({600, 360});
  lift({600, 360});
  EXPECT_EQ(clicks, 0);

  tap({600, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, TheFrontmostTargetTakesThePressAndEventsBubbleToTheNearestHandler) {
  Log log;
  engine::GameObject& back = target(log, "Back");
  // In front: a child with a graphic but no handler, so its parent's handler
  // gets the events; a non-target overlay on top is ignored.
  Image& front = createImage(root(), "Front", at({0, 0}, {100, 50}));
  Image& inner = createImage(front.gameObject(), "Inner", fill());
  front.gameObject().addComponent<EventLog>(log, bit(PointerEventType::Click));
  Image& overlay = createImage(root(), "Overlay", fill(), {0, 0, 0, 0.5f});
  overlay.setRaycastTarget(false);
  (void)back;

  auto hits = ui.raycastAll({640, 360});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].graphic, &inner);
  EXPECT_EQ(hits[1].graphic, &front);
  EXPECT_EQ(hits[2].gameObject->name(), "Back");

  tap({640, 360});
  EXPECT_EQ(log, (Log{"Front.click"}));
  log.clear();
  tap({560, 320});  // only the back target there
  EXPECT_EQ(log.front(), "Back.enter");
}

TEST_F(Events, HigherSortOrderCanvasIsHitFirst) {
  Canvas& popup = createScreenCanvas(ctx, "Popup", 10);
  Image& low = createImage(root(), "Low", fill());
  Image& high = createImage(popup.gameObject(), "High", at({0, 0}, {100, 100}));
  auto hits = ui.raycastAll({640, 360});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic, &high);
  EXPECT_EQ(hits[1].graphic, &low);
  // A disabled raycaster leaves its canvas drawn but never hit.
  popup.getComponent<GraphicRaycaster>()->setEnabled(false);
  hits = ui.raycastAll({640, 360});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].graphic, &low);
  EXPECT_EQ(ui.buildDrawLists().size(), 2u);
}

TEST_F(Events, TwoFingersDriveTwoButtonsIndependently) {
  int aDown = 0, bClicks = 0, aClicks = 0;
  Button& a = createButton(root(), "A", at({-300, 0}, {200, 200}), "A");
  Button& b = createButton(root(), "B", at({300, 0}, {200, 200}), "B");
  a.onClick.addListener([&] { ++aClicks; });
  b.onClick.addListener([&] { ++bClicks; });
  a.gameObject().addComponent<EventTrigger>().on(PointerEventType::Down).addListener([&](PointerEventData&) { ++aDown; });

  UiInputFrame f;
  f.pointers = {{1, {340, 360}, true, true, false}, {2, {940, 360}, true, true, false}};
  send(f);
  EXPECT_EQ(aDown, 1);
  EXPECT_EQ(a.state(), SelectionState::Pressed);
  EXPECT_EQ(b.state(), SelectionState::Pressed);
  f.pointers = {{1, {340, 360}, true, false, false}, {2, {940, 360}, false, false, true}};
  send(f);
  EXPECT_EQ(bClicks, 1);
  EXPECT_EQ(aClicks, 0);
  EXPECT_EQ(a.state(), SelectionState::Pressed);
  EXPECT_EQ(b.state(), SelectionState::Normal);
  // Finger 1 vanishes without a release (cancelled): no click, not stuck.
  send(UiInputFrame{});
  EXPECT_EQ(aClicks, 0);
  EXPECT_EQ(a.state(), SelectionState::Normal);
}

TEST_F(Events, ADragOnAScrollViewCancelsTheRowButtonsClick) {
  ScrollRect& view = createScrollView(root(), "List", at({0, 0}, {400, 300}), 1000);
  int clicks = 0;
  Button& row = createButton(view.content()->gameObject(), "Row", at({0, -30}, {380, 50}, kTop), "row");
  row.onClick.addListener([&] { ++clicks; });
  glm::vec2 rowAt = centreOf(row.gameObject());
  press(rowAt);
  hold(rowAt + glm::vec2(0, -40));  // finger moves up: content follows
  hold(rowAt + glm::vec2(0, -80));
  EXPECT_NEAR(view.content()->anchoredPosition().y, 80, 1e-3);  // under the finger
  lift(rowAt + glm::vec2(0, -80));
  EXPECT_EQ(clicks, 0);
  // Let go, it glides on upwards, slows down and stops inside its range.
  ctx.advance(8);
  float y = view.content()->anchoredPosition().y;
  EXPECT_GT(y, 80);
  EXPECT_LE(y, 700);
  ctx.step();
  EXPECT_EQ(view.content()->anchoredPosition().y, y);
  // Flung hard past the end, it stops at the end.
  glm::vec2 from = centreOf(view.gameObject());
  press(from);
  for (int i = 1; i <= 5; ++i) hold(from + glm::vec2(0, -60.0f * i));
  lift(from + glm::vec2(0, -300));
  ctx.advance(5);
  EXPECT_NEAR(view.content()->anchoredPosition().y, 700, 1e-3);
  EXPECT_NEAR(view.normalizedPosition().y, 0, 1e-5);
}

TEST_F(Events, ANestedCanvasIsHitOnlyThroughItsOwnRaycaster) {
  // The chat's typing panel: a canvas inside the HUD whose raycaster is on
  // only while chatting.
  engine::GameObject& panel = createElement(root(), "Typing", at({0, 0}, {400, 200}));
  panel.addComponent<Canvas>();
  GraphicRaycaster& gr = panel.addComponent<GraphicRaycaster>();
  Image& key = createImage(panel, "Key", fill());
  Image& below = createImage(root(), "Below", at({0, 300}, {100, 100}));
  gr.setEnabled(false);
  EXPECT_TRUE(ui.raycastAll({640, 360}).empty());
  EXPECT_EQ(ui.raycastAll({640, 60}).front().graphic, &below);  // the outer canvas still works
  gr.setEnabled(true);
  auto hits = ui.raycastAll({640, 360});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].graphic, &key);
  EXPECT_EQ(hits[0].canvas, canvas);  // drawn by the root canvas
}

TEST_F(Events, MaskedContentIsHitOnlyInsideTheMask) {
  Image& view = createImage(root(), "View", at({0, 0}, {200, 100}));
  view.gameObject().addComponent<RectMask>();
  view.setRaycastTarget(false);
  Image& wide = createImage(view.gameObject(), "Wide", at({0, 0}, {600, 50}));
  EXPECT_EQ(ui.raycastAll({640, 360}).size(), 1u);
  EXPECT_TRUE(ui.raycastAll({900, 360}).empty()) << "the part outside the view is cut off";
  (void)wide;
}

TEST_F(Events, HandlersMayDestroyThemselvesOrTheirObjectDuringAnEvent) {
  Button& a = createButton(root(), "A", at({0, 0}, {200, 100}), "A");
  a.onClick.addListener([&] { engine::destroy(a.gameObject()); });
  Log log;
  a.gameObject().addComponent<EventLog>(log, bit(PointerEventType::Click));
  tap({640, 360});
  // Handlers behind the one that destroyed the object are not called.
  EXPECT_TRUE(log.empty());
  ctx.step();  // destroyed at the end of that frame
  EXPECT_TRUE(ui.raycastAll({640, 360}).empty());
  tap({640, 360});  // nothing left to get it
}

}  // namespace
}  // namespace bh::ui

// Moving the navigation focus with a controller's d-pad: which control a
// direction reaches, windows on top keeping it, covered or disabled controls
// left out, pressing and going back, the highlight, and the pointer taking over.
#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::UiFixture;

class FocusNavigation : public UiFixture {
 protected:
  void nav(NavKey key) {
    UiInputFrame f;
    f.nav.push_back(key);
    send(f);
  }
  std::string focused() {
    Selectable* s = ui.events().focused();
    return s ? s->gameObject().name() : "none";
  }
  Button& button(engine::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size = {200, 60}) {
    Button& b = createButton(parent, name, ui::at(at, size), name);
    b.onClick.addListener([this, name] { clicked.push_back(name); });
    return b;
  }
  // A menu like the main one: a wide button, a row of four under it, one
  // small button in the top-left corner above the row's first.
  void mainMenu() {
    button(root(), "Play", {0, -50}, {460, 96});
    for (auto [name, x] : {std::pair{"Settings", -345}, {"Profile", -115}, {"Armory", 115}, {"About", 345}})
      button(root(), name, {static_cast<float>(x), -160});
    button(root(), "Corner", {-460, 300}, {200, 40});
  }
  std::vector<std::string> clicked;
};

TEST_F(FocusNavigation, DirectionsReachTheControlAPersonWouldExpect) {
  mainMenu();
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "Corner") << "the first key only shows the focus, top left";
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "Play") << "wholly nearer than the row below the corner";
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "Profile");
  nav(NavKey::Left);
  EXPECT_EQ(focused(), "Settings");
  struct Step {
    NavKey key;
    const char* expected;
  };
  const Step steps[] = {
      {NavKey::Right, "Profile"}, {NavKey::Right, "Armory"}, {NavKey::Right, "About"},
      {NavKey::Right, "About"},  // the edge holds
      {NavKey::Up, "Play"},       // a wide button right above, not the far corner
      {NavKey::Down, "Profile"},  {NavKey::Left, "Settings"},
      {NavKey::Up, "Play"},       // not the corner button in line with it, far above
      {NavKey::Up, "Corner"},     {NavKey::Left, "Corner"},
  };
  for (const Step& s : steps) {
    nav(s.key);
    EXPECT_EQ(focused(), s.expected);
  }
}

// A small control beside a row, a wide one under both: left from the
// small one goes along its row, not down to the wide one whose centre is
// a little to the left.
TEST_F(FocusNavigation, AWideControlBelowIsNotBesideASmallOne) {
  button(root(), "Pad", {-200, 0}, {150, 30});
  button(root(), "Arrow", {150, 0}, {40, 34});
  button(root(), "Reset", {120, -70}, {340, 44});
  nav(NavKey::Down);
  ASSERT_EQ(focused(), "Pad");
  nav(NavKey::Right);
  ASSERT_EQ(focused(), "Arrow");
  nav(NavKey::Left);
  EXPECT_EQ(focused(), "Pad");
  nav(NavKey::Right);
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "Reset");
}

TEST_F(FocusNavigation, AcceptPressesAsAPointerWouldAndBackPressesClose) {
  mainMenu();
  std::vector<std::string> events;
  Button& play = *root().transform().find("Play")->gameObject().getComponent<Button>();
  play.gameObject().addComponent<testing::EventLog>(events, PointerEventType::Down | PointerEventType::Up |
                                                                PointerEventType::Click);
  nav(NavKey::Accept);
  EXPECT_TRUE(clicked.empty()) << "no press before the focus is shown";
  nav(NavKey::Down);
  nav(NavKey::Down);
  nav(NavKey::Up);
  ASSERT_EQ(focused(), "Play");
  EXPECT_EQ(play.state(), SelectionState::Highlighted);
  nav(NavKey::Accept);
  EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
  EXPECT_EQ(events, (std::vector<std::string>{"Play.down", "Play.up", "Play.click"}));

  button(root(), "Close", {500, -300});
  nav(NavKey::Back);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Close"}));
}

TEST_F(FocusNavigation, AWindowOnTopKeepsTheFocusAndCoveredOrDisabledControlsAreSkipped) {
  mainMenu();
  nav(NavKey::Down);
  // A popup on its own canvas drawn above: only its controls are reachable.
  Canvas& popup = createScreenCanvas(ctx, "Popup");
  popup.setSortOrder(100);
  button(popup.gameObject(), "OK", {0, -200}, {150, 46});
  button(popup.gameObject(), "Cancel", {200, -200}, {150, 46});
  send({});
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "OK") << "the focus beneath is left for the popup's";
  nav(NavKey::Right);
  EXPECT_EQ(focused(), "Cancel");
  engine::destroy(popup.gameObject());
  send({});

  // A dimmed backdrop over the menu's left half hides those buttons.
  createImage(root(), "Dim", ui::at({-330, 0}, {620, 720}), {0, 0, 0, 0.5f});
  root().transform().find("About")->gameObject().getComponent<Button>()->setInteractable(false);
  send({});  // laid out
  std::vector<std::string> reachable;
  for (Selectable* s : ui.events().focusable()) reachable.push_back(s->gameObject().name());
  std::sort(reachable.begin(), reachable.end());
  EXPECT_EQ(reachable, (std::vector<std::string>{"Armory", "Play"}));
}

// The focused control is drawn with a bright frame round it, the others not.
TEST_F(FocusNavigation, TheFocusedControlIsFramed) {
  mainMenu();
  auto framedVertices = [&] {
    int n = 0;
    for (const auto& list : ui.buildDrawLists())
      for (const auto& v : list.list.vertices)
        if (v.color.r < 0.4f && v.color.r > 0.3f && v.color.g > 0.8f && v.color.b > 0.99f) ++n;
    return n;
  };
  EXPECT_EQ(framedVertices(), 0);
  nav(NavKey::Down);
  EXPECT_EQ(framedVertices(), 16) << "four sides round one control";
}

TEST_F(FocusNavigation, ThePointerTakesOverFromTheFocus) {
  mainMenu();
  nav(NavKey::Down);
  ASSERT_EQ(focused(), "Corner");
  pointer(kMousePointerId, {100, 100}, false, false, false);
  pointer(kMousePointerId, {120, 100}, false, false, false);
  EXPECT_EQ(focused(), "none") << "moving the mouse hides the focus";
  nav(NavKey::Down);
  EXPECT_EQ(focused(), "Corner");
  EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace bh::ui

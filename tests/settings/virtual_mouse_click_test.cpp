// The E-key virtual click at the screen centre, on the toolkit's hit testing.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"
#include "settings/virtual_mouse_click.h"
#include "settings/virtual_mouse_sub.h"
#include "tests/settings/raw_events.h"

namespace bh {
namespace {

using input::Key;
using Strings = std::vector<std::string>;
using ui::PointerEventType;

// Writes every pointer event it handles as "<object>.<event>".
class EventRecorder : public ui::UiBehaviour {
 public:
  // The log is kept by pointer, so the targets of a test write into one list and the order of
  // events between different objects can be checked.
  EventRecorder(Strings& log, std::uint32_t handled) : log_(&log), handled_(handled) {}
  std::uint32_t handledEvents() const override { return handled_; }
  void onPointerEnter(ui::PointerEventData&) override { note("enter"); }
  void onPointerExit(ui::PointerEventData&) override { note("exit"); }
  void onPointerDown(ui::PointerEventData&) override { note("down"); }
  void onPointerUp(ui::PointerEventData&) override { note("up"); }
  void onPointerClick(ui::PointerEventData&) override { note("click"); }

 private:
  void note(const char* what) { log_->push_back(name() + "." + what); }
  Strings* log_;
  std::uint32_t handled_;
};

// Covers the five callbacks the recorder overrides, so an unexpected event of one of these kinds
// shows up in the log too.
constexpr std::uint32_t kButtonEvents = PointerEventType::Enter | PointerEventType::Exit | PointerEventType::Down |
                                        PointerEventType::Up | PointerEventType::Click;

// Builds the interface's draw lists after every frame, as a window's
// renderer does: the hover is kept up only where the interface is drawn.
struct InterfaceDrawer : engine::System {
  ui::UiSystem* ui = nullptr;
  void afterFrame() override { ui->buildDrawLists(); }
};

class VirtualMouseClickTest : public ::testing::Test {
 protected:
  VirtualMouseClickTest() : ui(ui::UiSystem::of(ctx)) {
    ctx.log().setEcho(false);
    drawer.ui = &ui;
    ctx.addSystem(&drawer);
    ui.setScreenSize({1280, 720});
    ui.setInputSource([] { return ui::UiInputFrame{}; });  // the real mouse stays away
    canvas = &ui::createScreenCanvas(ctx, "World");
    ctx.createObject("Player").addComponent<VirtualMouseClick>();
    Global::SetMouseLocked(ctx, true);
  }

  // A 200 x 100 target; at the screen centre unless placed elsewhere.
  engine::GameObject& target(const std::string& name, glm::vec2 offset = {0, 0}, ui::Canvas* on = nullptr) {
    // Without a canvas given, the target goes on the shared "World" one. Targets made later on the
    // same canvas are drawn in front of earlier ones.
    ui::Image& img = ui::createImage((on ? on : canvas)->gameObject(), name, ui::at(offset, {200, 100}));
    img.gameObject().addComponent<EventRecorder>(events, kButtonEvents);
    return img.gameObject();
  }
  // Moves the target, not the view. At (500, 300) a 200 x 100 target spans 400 to 600 by 250 to
  // 350 from the centre, so it is clear of the pointer but still on the 1280 x 720 screen.
  void lookAway(engine::GameObject& o) { ui::rectOf(o).setAnchoredPosition({500, 300}); }
  // The frame after the key change is what lets the component see it, so a press and its release
  // always fall in different frames.
  void pressE() {
    testing::rawInput(ctx).pressKey(Key::E);
    ctx.step();
  }
  void releaseE() {
    testing::rawInput(ctx).releaseKey(Key::E);
    ctx.step();
  }

  ~VirtualMouseClickTest() override { ctx.removeSystem(&drawer); }

  engine::GameContext ctx{"virtual-mouse"};
  InterfaceDrawer drawer;
  ui::UiSystem& ui;
  ui::Canvas* canvas = nullptr;
  Strings events;
};

TEST_F(VirtualMouseClickTest, PressingAndReleasingEOverAButtonClicksIt) {
  target("Door");
  ctx.step(3);
  EXPECT_EQ(events, (Strings{"Door.enter"})) << "entered once while looked at";
  pressE();
  ctx.step(10);  // E held
  releaseE();
  // Ten frames of holding add no second down, and the up comes before the click.
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down", "Door.up", "Door.click"}));

  // A real button clicks too.
  int clicks = 0;
  // Made after the door and at the same place, so it lies in front and takes the press.
  ui::Button& button = ui::createButton(canvas->gameObject(), "Buy", ui::at({0, 0}, {100, 60}), "BUY");
  button.onClick.addListener([&] { ++clicks; });
  ctx.step();
  pressE();
  releaseE();
  EXPECT_EQ(clicks, 1);
}

TEST_F(VirtualMouseClickTest, LookingAwayBeforeTheReleaseReleasesWithoutAClick) {
  engine::GameObject& door = target("Door");
  target("Other", {500, 300});
  ctx.step();
  pressE();
  lookAway(door);  // the door moves off the centre; the other target comes under it
  ui::rectOf(*ctx.scenes().find("Other")).setAnchoredPosition({0, 0});
  ctx.step();
  releaseE();
  // The up goes to the door, where the press began, although the other target is under the centre
  // by then. The other target gets its enter but neither an up nor a click.
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down", "Door.exit", "Other.enter", "Door.up"}));

  // Nothing at all under the centre at the release: up, still no click.
  events.clear();
  // Puts the door back under the centre and the other target in the opposite corner. The other one
  // was still entered when the log was cleared, so the next list begins with its exit.
  ui::rectOf(door).setAnchoredPosition({0, 0});
  ui::rectOf(*ctx.scenes().find("Other")).setAnchoredPosition({-500, -300});
  ctx.step();
  pressE();
  lookAway(door);
  ctx.step();
  releaseE();
  EXPECT_EQ(events, (Strings{"Other.exit", "Door.enter", "Door.down", "Door.exit", "Door.up"}));
}

TEST_F(VirtualMouseClickTest, AnUnlockedPointerSendsExitAndUpOnceAndThenNothing) {
  target("Door");
  ctx.step();
  pressE();
  // Unlocked with E still held, so the press has to be ended without a key release.
  Global::SetMouseLocked(ctx, false);
  ctx.step(5);
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down", "Door.exit", "Door.up"}));

  // Ends the hold from before the unlock; the full press after it must stay silent as well.
  releaseE();
  pressE();
  releaseE();
  EXPECT_EQ(events.size(), 4u) << "E does nothing while the pointer is free";

  Global::SetMouseLocked(ctx, true);
  // Locking again is enough to enter the door once more, with no key pressed.
  ctx.step();
  EXPECT_EQ(events.back(), "Door.enter");
}

TEST_F(VirtualMouseClickTest, AHitOnAButtonsLabelKeepsTheButtonEnteredAndClicksIt) {
  engine::GameObject& door = target("Door");
  ui::Image& label = ui::createImage(door, "Label", ui::fill(10));  // in front, no handler of its own
  (void)label;
  ctx.step(5);
  // The hit is the label, but the events belong to the door, its nearest parent with a handler.
  // Comparing the raw hit with the entered object would give an exit and an enter on each frame.
  EXPECT_EQ(events, (Strings{"Door.enter"}));
  pressE();
  releaseE();
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down", "Door.up", "Door.click"}));
}

// A client nobody looks at (a bot's headless one) tests the centre only when
// E goes down or up: no hover in between, the same press, release and click.
TEST_F(VirtualMouseClickTest, WithoutADrawnInterfaceOnlyPressAndReleaseTestTheCentre) {
  ctx.removeSystem(&drawer);
  engine::GameObject& door = target("Door");
  engine::GameObject& other = target("Other", {500, 300});
  ctx.step(3);
  EXPECT_TRUE(events.empty()) << "no hover while nothing is drawn";
  pressE();
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down"}));
  lookAway(door);
  ctx.step(3);
  ui::rectOf(door).setAnchoredPosition({0, 0});
  ctx.step();
  releaseE();
  EXPECT_EQ(events, (Strings{"Door.enter", "Door.down", "Door.up", "Door.click"}))
      << "looking away and back between press and release still clicks";

  // Looking away at the release: up without a click, the new target entered.
  events.clear();
  pressE();
  lookAway(door);
  ui::rectOf(other).setAnchoredPosition({0, 0});
  releaseE();
  EXPECT_EQ(events, (Strings{"Door.down", "Door.exit", "Other.enter", "Door.up"}));
}

TEST_F(VirtualMouseClickTest, TheDeepestHitTakesTheEvents) {
  target("Back");
  target("Front");  // drawn later: higher depth
  ctx.step();
  pressE();
  releaseE();
  // The back target gets nothing at all, not even an enter.
  EXPECT_EQ(events, (Strings{"Front.enter", "Front.down", "Front.up", "Front.click"}));
}

TEST_F(VirtualMouseClickTest, ASubRaycasterSwitchedOffForOrdinaryPointersIsStillTested) {
  ui::Canvas& station = ui::createScreenCanvas(ctx, "Station", 5);
  ui::GraphicRaycaster* raycaster = station.getComponent<ui::GraphicRaycaster>();
  raycaster->setEnabled(false);
  // The shared canvas is switched off too, so that nothing but the station's raycaster could find
  // a target.
  canvas->getComponent<ui::GraphicRaycaster>()->setEnabled(false);
  target("Buy", {0, 0}, &station);
  ctx.step(2);
  EXPECT_TRUE(events.empty()) << "no active raycaster sees it";
  // Ordinary hit testing at the centre finds nothing, which shows that the events below come
  // through the sub.
  EXPECT_TRUE(ui.raycastAll({640, 360}).empty());

  auto& sub = ctx.createObject("Sub").addComponent<VirtualMouseSub>();
  sub.raycaster = engine::makeRef(raycaster);
  ctx.step();
  pressE();
  releaseE();
  EXPECT_EQ(events, (Strings{"Buy.enter", "Buy.down", "Buy.up", "Buy.click"}));

  // Disabling the sub takes its raycaster out again.
  sub.setEnabled(false);
  // The exit comes on the next frame, once the centre is tested again without this raycaster.
  ctx.step();
  EXPECT_EQ(events.back(), "Buy.exit");
}

TEST_F(VirtualMouseClickTest, WorldButtonsAreClickedThroughTheCameraAndOnlyInFrontOfIt) {
  canvas->getComponent<ui::GraphicRaycaster>()->setEnabled(false);
  // The player's camera at the origin, looking along +z.
  engine::GameObject& camera = ctx.createObject("PlayerCamera");
  // Gives the same camera for whatever object is asked about, so the camera object above serves
  // just as the canvases' world camera.
  ui.setCameraResolver([](engine::GameObject&) -> std::optional<ui::UiCamera> {
    ui::UiCamera cam;
    // Left-handed to match +z as forward. Both stations lie on the axis through the screen centre,
    // 5 units away, within the clip range of 0.1 to 100.
    cam.viewProjection = glm::perspectiveLH_NO(glm::radians(60.f), 1280.f / 720.f, 0.1f, 100.f) *
                         glm::lookAtLH(glm::vec3{0, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0});
    cam.position = {0, 0, 0};
    cam.screenSize = {1280, 720};
    return cam;
  });
  // A station 5 units ahead whose raycaster only the virtual pointer uses,
  // and one behind the player on the same line of sight.
  auto station = [&](const std::string& name, float z) -> ui::Canvas& {
    ui::Canvas& c = ui::createWorldCanvas(ctx, name, {200, 100});
    c.transform().setPosition({0, 0, z});
    c.setWorldCamera(&camera);
    c.getComponent<ui::GraphicRaycaster>()->setEnabled(false);
    ctx.createObject(name + "Sub").addComponent<VirtualMouseSub>().raycaster =
        engine::makeRef(c.getComponent<ui::GraphicRaycaster>());
    target(name + "Button", {0, 0}, &c);
    return c;
  };
  // The line of sight, extended backwards through the camera, also meets this canvas, so a plane
  // test without a check for being in front would count it as a hit.
  station("Behind", -5.f);  // tested first: it would win a tie if it were hit
  station("Ahead", 5.f);
  ctx.step();
  pressE();
  releaseE();
  EXPECT_EQ(events, (Strings{"AheadButton.enter", "AheadButton.down", "AheadButton.up", "AheadButton.click"}));
}

}  // namespace
}  // namespace bh

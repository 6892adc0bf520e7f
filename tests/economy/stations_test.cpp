// The world stations: hold-to-buy, canvases by distance, and the E key
// pressing a station's button on a client's own player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game/game_client.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/menu_windows.h"
#include "core/player_score.h"
#include "core/sound_effects_manager.h"
#include "economy/inventory.h"
#include "economy/set_variables.h"
#include "economy/upgrade_link.h"
#include "economy/world_ui_action.h"
#include "economy/world_ui_controller.h"
#include "economy/world_ui_input_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_data.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#include "tests/economy/economy_match.h"

namespace bh {
namespace {

using test::EconomyMatch;

// The upgrade controller is another area's; the hold only asks it whether to start.
class AllowingUpgrades : public engine::Component, public UpgradeLink {
 public:
  bool allow = true;
  bool CanBuyUpgrade(const std::string&) override { return allow; }
};

class HoldToBuy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lab.waitForPlayers());
    stations = EconomyMatch::stations(ctx());
    upgrades = &ctx().createObject("Upgrades").addComponent<AllowingUpgrades>();
    stations->upgradeController = upgrades;
    bar = &ctx().createObject("Bar").addComponent<ui::RectTransform>();
    finishedSub = WorldUIInputController::shared(ctx()).onUpgradeFinished.subscribe(
        [this](const std::string& sku) { finished.push_back(sku); });
  }
  engine::GameContext& ctx() { return lab.ctx(0); }
  void press(const std::string& sku) {
    stations->SendUpgradeBar(bar);
    stations->StartUpgrade(sku);
  }
  // Frames until the hold completes (or gives up after 1000).
  int framesToFinish() {
    int frames = 0;
    while (finished.empty() && frames < 1000) {
      lab.match().step();
      ++frames;
    }
    return frames;
  }

  EconomyMatch lab{1};
  WorldUIInputController* stations = nullptr;
  AllowingUpgrades* upgrades = nullptr;
  ui::RectTransform* bar = nullptr;
  std::vector<std::string> finished;
  engine::Subscription finishedSub;
};

TEST_F(HoldToBuy, ReleasedAt99ItFinishesNothingAndFullItRaisesOnce) {
  press("UPGRADE_PERK_HEALTH");
  ASSERT_TRUE(stations->upgrading);
  EXPECT_TRUE(Inputs::shared(ctx()).buyingUpgrade);
  while (stations->upgradeProgress < 99) lab.match().step();
  EXPECT_NEAR(bar->transform().localScale().x, stations->upgradeProgress * 0.01f, 1e-4);
  stations->EndUpgrade();  // the control's release
  lab.match().step();
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(Inputs::shared(ctx()).buyingUpgrade);
  EXPECT_FLOAT_EQ(bar->transform().localScale().x, 0.f);

  press("UPGRADE_PERK_HEALTH");
  // 20 a frame's fixed step (0.02 s): 250 frames.
  EXPECT_EQ(framesToFinish(), 250);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished.front(), "UPGRADE_PERK_HEALTH");
  EXPECT_FALSE(stations->upgrading);
  EXPECT_TRUE(stations->currentUpgradeSku.empty());
}

TEST_F(HoldToBuy, TheHandsPerkFillsFourTimesAsFastAndARefusalStartsNothing) {
  stations->ChangeUpgradeSpeed(true);
  press("WEAPON_UPGRADE");
  const int fast = framesToFinish();
  EXPECT_EQ(fast, 63);  // 100 / (0.02 x 80) = 62.5
  stations->ChangeUpgradeSpeed(false);
  finished.clear();
  press("WEAPON_UPGRADE");
  EXPECT_NEAR(framesToFinish() / static_cast<double>(fast), 4.0, 0.05);

  upgrades->allow = false;
  press("UPGRADE_PERK_FALL");
  EXPECT_FALSE(stations->upgrading);
  EXPECT_FALSE(Inputs::shared(ctx()).buyingUpgrade);
}

TEST_F(HoldToBuy, GoingDownCancelsTheHold) {
  press("UPGRADE_PERK_SPEED");
  lab.match().step(100);
  ASSERT_TRUE(stations->upgrading);
  EconomyMatch::rig(ctx())->getComponent<PlayerHealth>()->TakeDamage(10000);
  lab.match().step();
  EXPECT_FALSE(stations->upgrading);
  EXPECT_EQ(stations->upgradeProgress, 0.f);
  EXPECT_FALSE(Inputs::shared(ctx()).buyingUpgrade);
  lab.match().step(300);
  EXPECT_TRUE(finished.empty());
}

// A managed canvas by name, or a control below it ("Station_AMMO/Buy").
engine::GameObject* managedCanvas(engine::GameContext& ctx, const std::string& path) {
  engine::GameObject* root = ctx.scenes().find("WorldCanvases");
  engine::Transform* found = root ? root->transform().find(path) : nullptr;
  return found ? &found->gameObject() : nullptr;
}

TEST(WorldCanvases, FadeByDistanceAndHideFromBehind) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& ctx = lab.ctx(0);
  WorldUIController* world = EconomyMatch::canvases(ctx);
  engine::GameObject* ammo = managedCanvas(ctx, "Station_AMMO");
  ASSERT_NE(ammo, nullptr);
  auto* group = ammo->getComponent<ui::CanvasGroup>();
  engine::GameObject& probe = ctx.createObject("Probe");
  world->localPlayer = engine::makeRef(probe);

  const engine::Vec3 at = ammo->transform().position();
  struct Case {
    float distance;
    float alpha;
    bool active;
  };
  for (const Case& c : {Case{4.5f, 0.5f, true}, Case{5.5f, 0.f, false}, Case{2.f, 1.f, true}, Case{4.9f, 0.1f, true}}) {
    probe.transform().setPosition(at + engine::Vec3{c.distance, 0, 0});
    lab.match().step();
    EXPECT_NEAR(group->alpha(), c.alpha, 1e-4) << c.distance;
    EXPECT_EQ(ammo->activeSelf(), c.active) << c.distance;
    EXPECT_EQ(group->interactable(), c.active) << c.distance;
  }

  // The two price canvases of the west door: the player (in the atrium) sees
  // the atrium's, and the other is hidden as seen from behind.
  engine::GameObject* front = managedCanvas(ctx, "OBSTACLE_DOOR_01_A");
  engine::GameObject* back = managedCanvas(ctx, "OBSTACLE_DOOR_01_B");
  ASSERT_TRUE(front && back);
  probe.transform().setPosition(front->transform().position() + engine::Vec3{1.5f, 0, 1.5f});
  lab.match().step(2);
  EXPECT_TRUE(front->activeSelf());
  EXPECT_FALSE(back->activeSelf());
  EXPECT_EQ(back->getComponent<ui::CanvasGroup>()->alpha(), 0.f);

  // No local player: nothing is pressable.
  world->localPlayer.reset();
  lab.match().step();
  EXPECT_FALSE(front->getComponent<ui::CanvasGroup>()->interactable());
}

// Stands the client's player two and a half units in front of a station,
// looks at its button and presses and releases the interact key, as a
// person does (the key clicks the control under the screen centre).
void pressEAtStation(EconomyMatch& lab, engine::GameContext& ctx, const std::string& station) {
  engine::GameObject* rig = EconomyMatch::rig(ctx);
  engine::Transform* root = rig->transform().parent();
  ASSERT_NE(root, nullptr);
  auto* movement = rig->getComponent<PlayerMovement>();
  engine::GameObject* canvas = managedCanvas(ctx, station);
  engine::GameObject* button = managedCanvas(ctx, station + "/Buy");
  ASSERT_NE(button, nullptr);
  // A canvas faces away from its reader along its forward.
  engine::Vec3 away = canvas->transform().forward();
  away.y = 0;
  engine::Vec3 stand = canvas->transform().position() - glm::normalize(away) * 2.5f;
  stand.y = 0.05f;
  root->setPosition(stand);
  lab.match().step(5);
  const engine::Vec3 eye = movement->head->position();
  const engine::Vec3 to = button->transform().position() - eye;
  rig->transform().setRotation(engine::euler(0, glm::degrees(std::atan2(to.x, to.z)), 0));
  movement->currentCameraRotationX = -glm::degrees(std::asin(to.y / glm::length(to)));
  Global::SetMouseLocked(ctx, true);
  lab.match().step(3);
  input::inputState(ctx).pressKey(input::Key::E);
  lab.match().step();
  input::inputState(ctx).releaseKey(input::Key::E);
  lab.match().step();
}

// The whole way a person buys: the interact key clicks the control under the
// screen centre, on a headless client as in a window.
TEST(WorldStations, LookingAtTheAmmoButtonAndPressingEBuysAmmo) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& ctx = lab.ctx(1);
  EconomyMatch::setPoints(ctx, 3500);
  pressEAtStation(lab, ctx, "Station_AMMO");
  EXPECT_EQ(EconomyMatch::score(ctx)->points, 500) << "the AMMO station's price went";
  EXPECT_TRUE(lab.match().runUntil([&] { return lab.log(0).containsPart(" bought max ammo!"); }, 1));
}

// The room camera's waiting text does not show through the settings window.
TEST(WorldStations, TheWaitingTextHidesWhileTheSettingsWindowIsOpen) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& ctx = lab.ctx(0);
  ui::Canvas* waiting = EconomyMatch::stations(ctx)->waitingUI.get();
  ASSERT_NE(waiting, nullptr) << "the map sets the waiting canvas";
  EXPECT_TRUE(waiting->enabled());
  MenuWindows::RequestSettings(ctx);
  ASSERT_TRUE(lab.match().runUntil([&] { return MenuWindows::shared(ctx).settingsMenuOpen; }, 3));
  EXPECT_FALSE(waiting->enabled());
  MenuWindows::SettingsMenuEnabled(ctx, false);  // as the window's close reports it
  EXPECT_TRUE(waiting->enabled());
}

// A wall weapon needs its armory unlock: without it the station's label is
// greyed, its control deaf and the lock shown; with it the station sells.
TEST(WorldStations, AWallWeaponIsLockedUntilItsArmoryUnlock) {
  EconomyMatch lab(2, /*withSounds*/ false, [](int i, game::GameClient& client) {
    if (i != 1) return;
    Global::GiveCoins(client.context(), 5000);
    ASSERT_TRUE(clientStores(client.context()).shop()->purchase("WEAPON_SMG_01").ok);
  });
  ASSERT_TRUE(lab.waitForPlayers());
  struct Case {
    int client;
    const char* station;
    bool locked;
  };
  for (Case c : {Case{0, "Station_WEAPON_SMG_01", true}, Case{0, "Station_WEAPON_SHOTGUN_01", true},
                 Case{1, "Station_WEAPON_SMG_01", false}, Case{1, "Station_WEAPON_RIFLE_01", true},
                 Case{0, "Station_AMMO", false}}) {
    SCOPED_TRACE(std::string(c.station) + " on client " + std::to_string(c.client));
    engine::GameContext& ctx = lab.ctx(c.client);
    engine::GameObject* buy = managedCanvas(ctx, std::string(c.station) + "/Buy");
    ASSERT_NE(buy, nullptr);
    auto* label = buy->getComponent<SetVariables>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->nameText->text(), "UNIDENTIFIED");
    EXPECT_EQ(label->priceText->text(), std::to_string(Inventory::ReturnPointsPrice(label->sku)));
    EXPECT_EQ(buy->getComponent<ui::Selectable>()->interactable(), !c.locked);
    const bool grey = label->nameText->color() == label->disabledColor;
    EXPECT_EQ(grey, c.locked);
    engine::GameObject* lock = managedCanvas(ctx, std::string(c.station) + "/Locked");
    if (std::string(c.station) == "Station_AMMO") {
      EXPECT_EQ(lock, nullptr) << "ammunition needs no unlock";
      continue;
    }
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->activeSelf(), c.locked);
  }
  // A locked station's control buys nothing when clicked.
  engine::GameContext& ctx = lab.ctx(0);
  EconomyMatch::setPoints(ctx, 5000);
  ui::PointerEventData click;
  managedCanvas(ctx, "Station_WEAPON_SMG_01/Buy")->getComponent<WorldUIAction>()->onPointerClick(click);
  lab.match().step(5);
  EXPECT_EQ(EconomyMatch::score(ctx)->points, 5000);
}

// Too few points: nothing is spent, the station's label says so for a
// moment in red with its button darkened, and the refusal sound plays; then
// the label is what it was. For a click (ammo) and a hold (a perk) alike.
TEST(WorldStations, PressingEWithTooFewPointsShowsTheRefusalAtTheStation) {
  EconomyMatch lab(1, /*withSounds*/ true);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& ctx = lab.ctx(0);
  SoundEffectsManager* sounds = SoundEffectsManager::current(ctx);
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(sounds->refused, nullptr) << "the map gives the manager its refusal sound";
  for (const std::string station : {"Station_AMMO", "Station_UPGRADE_PERK_HEALTH"}) {
    SCOPED_TRACE(station);
    EconomyMatch::setPoints(ctx, 900);
    sounds->refusedVolume = 0.41f;  // tells the refusal from other sounds on the source
    sounds->source->stop();
    pressEAtStation(lab, ctx, station);
    auto* action = managedCanvas(ctx, station + "/Buy")->getComponent<WorldUIAction>();
    ASSERT_NE(action, nullptr);
    auto* label = managedCanvas(ctx, station + "/Buy/Label")->getComponent<ui::Text>();
    auto* image = managedCanvas(ctx, station + "/Buy")->getComponent<ui::Image>();
    EXPECT_EQ(EconomyMatch::score(ctx)->points, 900) << "nothing spent";
    EXPECT_TRUE(action->showingRefusal());
    EXPECT_EQ(label->text(), "NOT ENOUGH POINTS");
    EXPECT_EQ(label->color(), action->refusedColor);
    EXPECT_EQ(image->color(), action->refusedImageColor);
    EXPECT_TRUE(sounds->source->isPlaying());
    EXPECT_FLOAT_EQ(sounds->source->volume, 0.41f);
    EXPECT_TRUE(lab.log(0).containsPart("Not enough points")) << "still logged";

    lab.runFor(action->refusedSeconds + 0.2);
    EXPECT_FALSE(action->showingRefusal());
    EXPECT_NE(label->text(), "NOT ENOUGH POINTS");
    EXPECT_NE(image->color(), action->refusedImageColor);
  }
}

}  // namespace
}  // namespace bh

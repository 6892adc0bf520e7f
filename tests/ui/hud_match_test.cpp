// The HUD of the real "LocalUI" template in TestLab matches against an
// in-process server on loopback: the screen blood by health, the perk slots,
// the options panel and the pointer, the scoreboard from the scores table,
// the team-mates' tags, the touch controls, the clock and frame counter, the
// ammo counter and round, the downed and revive panel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/game_controller.h"
#include "core/global.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/scores_manager.h"
#include "core/uplayer_prefs.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "platform/input/keys.h"
#include "platform/net/network.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "player/revive_controller.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/ui_inputs.h"
#include "tests/platform/input/sdl_events.h"
#include "tests/support/game_sounds.h"
#include "ui/ammo_counter_ui.h"
#include "ui/clock_ui.h"
#include "ui/indicator_component.h"
#include "ui/indicators.h"
#include "ui/performance_ui.h"
#include "ui/revive_ui.h"
#include "ui/round_ui.h"
#include "ui/ui_controller.h"
#include "weapons/weapon_ammunition.h"

namespace bh::test {
namespace {

using S = SettingsList;

// Each test starts its own server and clients in this process. The index i in the helpers is the
// client; its context, HUD and player are looked up afresh on each call, so start() must have
// succeeded before they are used.
class HudMatch : public ::testing::Test {
 protected:
  void start(int clients) {
    game::MatchOptions options;
    options.clients = clients;
    options.sounds = &test::gameSounds();
    // The callback appends one capture per client as it is created, so errors(i) belongs to client
    // i as long as clients are created in order. Attached this early, the capture also holds
    // errors raised while the map loads.
    options.onClientCreated = [this](game::GameClient& c) {
      c.context().log().setEcho(false);
      logs.push_back(std::make_unique<engine::CapturedLog>(c.context().log()));
    };
    match = std::make_unique<game::LocalMatch>(options);
    ASSERT_TRUE(match->connectAll());
    ASSERT_TRUE(match->loadMap("TestLab"));
    ASSERT_TRUE(match->runUntil(
        [&] {
          // Waits until each client has its own HUD and knows of round 1 or later; the 12 below is
          // the limit in seconds after which the wait fails.
          for (int i = 0; i < clients; ++i)
            if (!PlayersSetup::shared(ctx(i)).localPlayerUI || RobotController::CurrentRound(ctx(i)) < 1) return false;
          return true;
        },
        12));
    match->step(2);  // the HUDs' components start
  }
  engine::GameContext& ctx(int i = 0) { return match->client(i).context(); }
  engine::GameObject& hudObject(int i = 0) { return *PlayersSetup::shared(ctx(i)).localPlayerUI; }
  UIController& hud(int i = 0) { return *hudObject(i).getComponent<UIController>(); }
  PlayerHealth& health(int i = 0) {
    return *PlayersSetup::shared(ctx(i)).localPlayer->getComponentInChildren<PlayerHealth>();
  }
  PlayerScore& score(int i = 0) { return *ctx(i).scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>(); }
  // The condition is never met, so runUntil runs to its time limit. The result is dropped because
  // running out of time is the aim here.
  void runSeconds(double s) { match->runUntil([] { return false; }, s); }
  void save(int client, std::string_view key, bool value) {
    // The event after the write makes the HUD read the preferences again. A test can therefore
    // write several keys and apply them all with one save().
    UPlayerPrefs::SetBool(ctx(client), key, value);
    SettingsController::shared(ctx(client)).onSaveSettings.raise();
  }
  void save(int client, std::string_view key, int value) {
    UPlayerPrefs::SetInt(ctx(client), key, value);
    SettingsController::shared(ctx(client)).onSaveSettings.raise();
  }
  void pressEscape(int client = 0) {
    // Down for one step and up for another, so two calls in a row are two separate presses. The
    // caller gets control back two steps after the key went down.
    input::inputState(ctx(client)).pressKey(input::Key::Escape);
    match->step(1);
    input::inputState(ctx(client)).releaseKey(input::Key::Escape);
    match->step(1);
  }
  // A missing object counts as not active. A check that something is shown thus also proves that
  // it exists, while a check that it is not shown does not. Parents that are switched off count
  // too.
  static bool active(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  std::vector<std::string> errors(int i = 0) const { return logs[static_cast<size_t>(i)]->texts(engine::LogLevel::Error); }

  std::vector<std::unique_ptr<engine::CapturedLog>> logs;
  std::unique_ptr<game::LocalMatch> match;
};

TEST_F(HudMatch, TheTemplateWiresEveryPartAndTheDesktopShowsNoTouchControls) {
  start(1);
  // The message on the right is evaluated only when the expectation fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();
  UIController& ui = hud();
  EXPECT_FALSE(logs[0]->containsPart("UIController could not find scoresmanager"));
  ASSERT_NE(ui.sm.get(), nullptr);
  // Later tests index these lists directly and rely on the sizes: five perk slots, five button
  // images with as many labels, and four scoreboard rows.
  for (const auto* list : {&ui.perkIconPlaces, &ui.buttonImages}) EXPECT_EQ(list->size(), 5u);
  EXPECT_EQ(ui.buttonTexts.size(), 5u);
  EXPECT_EQ(ui.buttonTextsObs.size(), 5u);
  for (const auto* rows : {&ui.leadPlayers, &ui.leadScores, &ui.leadKills, &ui.leadRevives}) {
    EXPECT_EQ(rows->size(), 4u);
    for (const auto& t : *rows) EXPECT_NE(t.get(), nullptr);
  }
  for (const auto& slot : ui.perkIconPlaces) EXPECT_FALSE(slot->gameObject().activeSelf()) << "empty slots hidden";
  ASSERT_NE(ui.shootButton.get(), nullptr);
  ASSERT_NE(ui.meleeButton.get(), nullptr);
  ASSERT_NE(ui.optionsMenu.get(), nullptr);
  ASSERT_NE(ui.scoreboard.get(), nullptr);
  EXPECT_EQ(ui.optionsMenu->anchoredPosition(), ui.optionsHiddenPos);
  EXPECT_EQ(ui.scoreboard->anchoredPosition(), ui.scoreboardHiddenPos);
  EXPECT_FALSE(UIController::OptionsEnabled(ctx()));

  // No touch screen: the touch controls stay hidden and feed nothing.
  EXPECT_FALSE(ui.touchControlsShown());
  EXPECT_FALSE(active(ui.touchControls));
  // The stick exists in the template although it is not shown. What keeps it out of play is the
  // empty joystick reference in UIInputs, which the touch test later finds filled.
  ASSERT_NE(ui.movementStick(), nullptr);
  EXPECT_EQ(ctx().scenes().findObjectOfType<UIInputs>()->joystick.get(), nullptr);

  // The player camera handed itself to the tags; the HUD locked the pointer.
  EXPECT_NE(hudObject().getComponent<Indicators>()->playerCam.get(), nullptr);
  EXPECT_TRUE(Global::MouseLocked(ctx()));
  // Clock and frame counter are off by default (the first run stores false).
  EXPECT_FALSE(active(ui.time_));
  EXPECT_FALSE(active(ui.performance));
  EXPECT_TRUE(active(ui.score));
}

TEST_F(HudMatch, ScreenBloodAndPointsFollowTheLocalPlayer) {
  start(1);
  UIController& ui = hud();
  ui::Image& blood = *ui.screenBlood;
  // Headless there is no blood picture: a see-through red sheet at 0.55 of the rule.
  const float scale = blood.sprite() ? 1.f : 0.55f;
  EXPECT_NEAR(blood.color().a, 0.f, 1e-6f) << "full health";
  struct Case {
    float damage;
    float alpha;  // 1 - health / 115
  };
  // 115 -> 86.25 -> 28.75 -> down at -11.25 (clamped).
  for (const Case c : {Case{28.75f, 0.25f}, Case{57.5f, 0.75f}, Case{40.f, 1.f}}) {
    SCOPED_TRACE(testing::Message() << "damage " << c.damage);
    health().TakeDamage(c.damage);
    match->step(1);
    EXPECT_NEAR(blood.color().a, c.alpha * scale, 1e-4f);
  }
  EXPECT_FLOAT_EQ(UIController::ScreenBloodAlpha(150.f, 300.f), 0.5f) << "the perk's maximum";
  // With a maximum of zero the share of health left cannot be worked out by dividing; the rule has
  // to answer with no blood.
  EXPECT_FLOAT_EQ(UIController::ScreenBloodAlpha(0.f, 0.f), 0.f) << "no player yet";

  // The player starts with 1000 points, so 750 less leaves 250. The text is compared with the
  // score and with the number itself.
  score().ChangePoints(-750);
  match->step(1);
  EXPECT_EQ(ui.pointText->text(), std::to_string(score().Points()));
  EXPECT_EQ(ui.pointText->text(), "250");
}

TEST_F(HudMatch, PerkIconsFillTheSlotsInPurchaseOrderAndClearOnGoingDown) {
  start(1);
  UIController& ui = hud();
  auto& finished = WorldUIInputController::shared(ctx()).onUpgradeFinished;
  const std::vector<std::string> bought{"UPGRADE_PERK_SPEED", "UPGRADE_WEAPON_SMG_01", "UPGRADE_PERK_HEALTH",
                                        "UPGRADE_PERK_HANDS", "UPGRADE_PERK_CARRY", "UPGRADE_PERK_FALL",
                                        "UPGRADE_PERK_SIXTH"};
  // Raising the event directly stands for finished purchases, so no points are spent and the slots
  // must fill in the order of this list.
  for (const std::string& sku : bought) finished.raise(sku);
  match->step(1);
  // The weapon upgrade takes no slot; the sixth perk finds none left.
  const std::vector<ui::Image*> icons{ui.speedIcon.get(), ui.healthIcon.get(), ui.handsIcon.get(),
                                      ui.carryIcon.get(), ui.fallIcon.get()};
  ASSERT_EQ(ui.perkIconPlaces.size(), icons.size());
  EXPECT_EQ(ui.currentPerksAmount, 5) << "slots in use";
  for (size_t i = 0; i < icons.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "slot " << i);
    ui::Image& slot = *ui.perkIconPlaces[i];
    EXPECT_TRUE(slot.gameObject().activeSelf());
    // Colour and label identify an icon here. The check after the loop that speed and health
    // differ in colour keeps this comparison from passing with icons that all look the same.
    EXPECT_EQ(slot.color(), icons[i]->color());
    EXPECT_EQ(slot.gameObject().getComponentInChildren<ui::Text>(true)->text(),
              icons[i]->gameObject().getComponentInChildren<ui::Text>(true)->text());
  }
  EXPECT_NE(ui.speedIcon->color(), ui.healthIcon->color()) << "the icons differ";

  health().TakeDamage(1000.f);  // down: every perk is lost
  match->step(1);
  // The count must go back to 0 together with the slots, or the next perk would be looked for a
  // place after five empty ones.
  EXPECT_EQ(ui.currentPerksAmount, 0);
  for (const auto& slot : ui.perkIconPlaces) EXPECT_FALSE(slot->gameObject().activeSelf());
  finished.raise("UPGRADE_PERK_FALL");
  match->step(1);
  EXPECT_TRUE(ui.perkIconPlaces[0]->gameObject().activeSelf()) << "the next perk starts at the first slot";
  EXPECT_EQ(ui.perkIconPlaces[0]->color(), ui.fallIcon->color());
}

TEST_F(HudMatch, EscapeSlidesTheOptionsPanelInFreesThePointerAndHidesTheButtons) {
  start(1);
  UIController& ui = hud();
  // The frame counter is switched on first, so there is something to hide and bring back. The
  // clock stays off, which tests that closing the panel follows the settings and does not simply
  // show every group.
  save(0, S::fps_counter_key, true);
  match->step(1);
  ASSERT_TRUE(active(ui.performance));
  ASSERT_TRUE(Global::MouseLocked(ctx()));

  pressEscape();
  EXPECT_TRUE(UIController::OptionsEnabled(ctx()));
  for (auto* o : {&ui.optionsButton, &ui.chatButton, &ui.performance, &ui.score, &ui.time_})
    EXPECT_FALSE(active(*o)) << (*o)->name();
  EXPECT_FALSE(Global::MouseLocked(ctx())) << "the panel is used with the pointer";
  // Two steps have passed since the key went down, so the panel has already moved left of its
  // hidden place; the whole slide gets 2 s below.
  const float firstX = ui.optionsMenu->anchoredPosition().x;
  EXPECT_LT(firstX, ui.optionsHiddenPos.x) << "on its way";
  EXPECT_GT(firstX, 0.f);
  runSeconds(2.0);
  EXPECT_NEAR(ui.optionsMenu->anchoredPosition().x, ui.optionsVisiblePos.x, 0.5f);
  EXPECT_NEAR(ui.scoreboard->anchoredPosition().y, ui.scoreboardVisiblePos.y, 0.5f);

  // The panel's resume button closes it; the groups come back after 0.2 s.
  ui.resumeButton->getComponent<ui::Button>()->press();
  match->step(1);
  EXPECT_FALSE(UIController::OptionsEnabled(ctx()));
  EXPECT_TRUE(Global::MouseLocked(ctx())) << "locked again as it was";
  // The two waits bracket the 0.2 s delay: after 0.1 s and one step the groups are still gone,
  // after about 0.25 s they are back.
  runSeconds(0.1);
  EXPECT_FALSE(active(ui.optionsButton));
  runSeconds(0.15);
  for (auto* o : {&ui.optionsButton, &ui.chatButton, &ui.performance, &ui.score}) EXPECT_TRUE(active(*o)) << (*o)->name();
  EXPECT_FALSE(active(ui.time_)) << "the clock setting is off";
  runSeconds(2.0);
  EXPECT_NEAR(ui.optionsMenu->anchoredPosition().x, ui.optionsHiddenPos.x, 0.5f);
  EXPECT_NEAR(ui.scoreboard->anchoredPosition().y, ui.scoreboardHiddenPos.y, 0.5f);
  EXPECT_FALSE(ui.optionsMenu->gameObject().activeSelf()) << "put away, not drawn";
  EXPECT_FALSE(ui.scoreboard->gameObject().activeSelf());

  // With the settings menu open, Escape is the menu's: the panel stays shut
  // and the HUD canvas is hidden.
  MenuWindows::SettingsMenuEnabled(ctx(), true);
  pressEscape();
  EXPECT_FALSE(UIController::OptionsEnabled(ctx()));
  EXPECT_FALSE(ui.playerUI->enabled());
  MenuWindows::SettingsMenuEnabled(ctx(), false);
  EXPECT_TRUE(ui.playerUI->enabled());
  pressEscape();
  EXPECT_TRUE(UIController::OptionsEnabled(ctx()));
}

TEST_F(HudMatch, TheScoreboardRowsFollowTheScoresTable) {
  start(2);
  runSeconds(1.5);
  UIController& ui = hud(0);
  const ScoresManager& table = *ui.sm;
  ASSERT_EQ(table.GetPlayers().size(), 2u);
  auto shownRows = [&] {
    int n = 0;
    for (const auto& row : ui.leadBg) n += row->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shownRows(), 2);
  score(1).ChangePoints(340);
  score(1).Kills(3);
  runSeconds(1.6);  // the score's push (1 s) and a refresh (0.5 s)
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    // The expected name is looked up through the actor in row i of the table, so the check holds
    // whichever player the table lists first.
    const net::PlayerState* player = net::Network::of(ctx(0)).player(table.GetPlayers()[i]);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ui.leadPlayers[i]->text(), player->nickname);
    EXPECT_EQ(ui.leadScores[i]->text(), std::to_string(table.GetPoints()[i]));
    EXPECT_EQ(ui.leadKills[i]->text(), std::to_string(table.GetKills()[i]));
    EXPECT_EQ(ui.leadRevives[i]->text(), "0");
  }
  // The rows were compared with the table they are drawn from, so a table that never changed would
  // pass too. This proves that client 1's points really reached client 0.
  const auto& points = table.GetPoints();
  EXPECT_NE(std::find(points.begin(), points.end(), 1340), points.end()) << "the team-mate's 1000 + 340";

  match->removeClient(1);
  runSeconds(1.0);
  EXPECT_EQ(shownRows(), 1) << "a player who left loses the row";
}

// The counter of the gun in hand is part of the HUD: two numbers, at one
// place of the screen whatever the gun does; the round is shown beside.
TEST_F(HudMatch, TheAmmoCounterReadsTwoNumbersAtOnePlaceThroughShotsAndAReload) {
  start(1);
  save(0, S::ammo_count_size_key, S::ammo_count_size_default);  // as the first run stores it
  runSeconds(1.5);  // the first gun is drawn
  auto* counter = hudObject().getComponent<AmmoCounterUI>();
  auto* round = hudObject().getComponent<RoundUI>();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(round, nullptr);
  WeaponAmmunition* gun = counter->GunInHand();
  ASSERT_NE(gun, nullptr);
  ui::Text& count = *counter->counterText;
  EXPECT_TRUE(counter->group->activeInHierarchy());
  const std::int32_t clip = gun->BulletsInClip(), reserve = gun->AmmoLeft();
  EXPECT_EQ(count.text(), std::to_string(clip) + " / " + std::to_string(reserve));
  // Kept as screen corners and not as a local position, so that a move of a parent would also show
  // up when they are compared during the reload.
  const auto place = count.getComponent<ui::RectTransform>()->screenCorners();

  // The gun is fired directly and not through the trigger input, so the number of shots is
  // certain. The reserve must stay as it is until a reload.
  gun->FireWeapon();
  gun->FireWeapon();
  match->step(1);
  EXPECT_EQ(count.text(), std::to_string(clip - 2) + " / " + std::to_string(reserve));
  Inputs::shared(ctx()).tryReload = true;  // the reload key
  match->step(2);
  ASSERT_TRUE(gun->Reloading());
  EXPECT_TRUE(count.gameObject().activeInHierarchy()) << "on screen through the reload";
  EXPECT_TRUE(counter->reloadText->gameObject().activeInHierarchy());
  EXPECT_EQ(count.getComponent<ui::RectTransform>()->screenCorners(), place) << "it does not move with the gun";
  // The wait is taken from the gun's own animation length plus a margin, so it holds for whichever
  // gun is drawn first.
  runSeconds(gun->ReloadAnimationLength() + 0.3);
  EXPECT_FALSE(counter->reloadText->gameObject().activeInHierarchy());
  EXPECT_EQ(count.text(), WeaponAmmunition::CounterText(gun->BulletsInClip(), gun->AmmoLeft()));
  // Two shots left rounds in the clip, so the reload fills up behind the one in the chamber: the
  // two fired are replaced and one more goes in.
  EXPECT_EQ(gun->BulletsInClip(), clip + 1) << "topped up, the chambered round included";

  save(0, S::hud_color_key, 3);
  save(0, S::ammo_count_size_key, 100);
  // Colour and size apply inside save(), with no step between; hiding the group at size 0 is given
  // one step further down.
  EXPECT_EQ(count.color(), List::HudColor(3));
  EXPECT_FLOAT_EQ(count.fontSize(), 100 * counter->fontPerPoint);
  EXPECT_EQ(round->roundText->color(), List::HudColor(3));
  save(0, S::ammo_count_size_key, 0);
  match->step(1);
  EXPECT_FALSE(counter->group->activeSelf()) << "size 0 hides the counter";

  EXPECT_EQ(round->roundText->text(), "ROUND " + std::to_string(RobotController::CurrentRound(ctx())));
  RobotController::CurrentRound(ctx(), 7);
  match->step(1);
  EXPECT_EQ(round->roundText->text(), "ROUND 7");
}

// The downed player watches its bleed-out fill; a team-mate who walks up is
// told to hold F, and both see the revive run.
TEST_F(HudMatch, GoingDownShowsTheBleedOutFillingAndATeamMateInReachIsToldToHoldF) {
  start(2);
  ReviveUI& down = *hudObject(0).getComponent<ReviveUI>();
  ReviveUI& mate = *hudObject(1).getComponent<ReviveUI>();
  engine::GameObject& downedPlayer = *PlayersSetup::shared(ctx(0)).localPlayer;
  // 12 units are out of reach, and the 1 unit used further down is within it. The position is set
  // on client 1's own copy of its player, so time has to pass before client 0 sees the move.
  PlayersSetup::shared(ctx(1)).localPlayer->transform().setPosition(downedPlayer.transform().position() +
                                                                     engine::Vec3{12.f, 0.f, 0.f});
  runSeconds(0.5);
  EXPECT_EQ(down.state(), ReviveUI::State::Hidden);
  EXPECT_FALSE(down.panel->activeSelf());

  health(0).TakeDamage(health(0).currentHealth + 1.f);
  runSeconds(3.0);
  ASSERT_EQ(down.state(), ReviveUI::State::BleedingOut);
  EXPECT_TRUE(down.panel->activeInHierarchy());
  EXPECT_EQ(down.titleText->text(), "YOU ARE DOWN");
  const float early = down.progress();
  // Progress runs from 0 to 100, so the bar's x scale below is a hundredth of it: 9 gives 0.09.
  // The tolerance of 1.5 stands for half a second of bleeding.
  EXPECT_NEAR(early, 9.f, 1.5f) << "3 s at 3 a second";
  EXPECT_NEAR(down.barFill->transform().localScale().x, early / 100.f, 1e-4f);
  EXPECT_EQ(down.barFill->color(), Indicators::BleedoutColor(early)) << "the tags' colour";
  EXPECT_NE(down.detailText->text().find("BLEEDING OUT"), std::string::npos);
  runSeconds(2.0);
  EXPECT_GT(down.progress(), early + 5.f) << "filling towards bleeding out";
  EXPECT_EQ(mate.state(), ReviveUI::State::Hidden) << "out of reach";

  PlayersSetup::shared(ctx(1)).localPlayer->transform().setPosition(downedPlayer.transform().position() +
                                                                     engine::Vec3{1.f, 0.f, 0.f});
  runSeconds(0.5);
  ASSERT_EQ(mate.state(), ReviveUI::State::CanRevive);
  EXPECT_TRUE(mate.panel->activeInHierarchy());
  EXPECT_EQ(mate.titleText->text(), "HOLD F TO REVIVE");
  // The name is read from the downed client's own network state, which shows that the panel names
  // the player to be helped and not the helper.
  EXPECT_EQ(mate.detailText->text(), net::Network::of(ctx(0)).localPlayer()->nickname);
  EXPECT_FALSE(mate.bar->activeSelf()) << "no revive started yet";

  Global::SetMouseLocked(ctx(1), true);
  input::inputState(ctx(1)).pressKey(input::Key::F);
  // After 2 s the revive is seen under way, above 25. With the 3.5 s below, the key is held for
  // 5.5 s in all, long enough to finish.
  runSeconds(2.0);
  EXPECT_EQ(mate.state(), ReviveUI::State::Reviving);
  EXPECT_EQ(mate.titleText->text(), "REVIVING");
  EXPECT_TRUE(mate.bar->activeSelf());
  EXPECT_GT(mate.progress(), 25.f);
  EXPECT_EQ(down.state(), ReviveUI::State::BeingRevived);
  EXPECT_EQ(down.titleText->text(), "BEING REVIVED");
  EXPECT_EQ(down.barFill->color(), down.reviveColor);
  runSeconds(3.5);
  input::inputState(ctx(1)).releaseKey(input::Key::F);
  match->step(2);
  EXPECT_FALSE(health(0).downed);
  EXPECT_EQ(down.state(), ReviveUI::State::Hidden);
  EXPECT_EQ(mate.state(), ReviveUI::State::Hidden);
}

// A touch screen has no F key: the team-mate holds the panel's REVIVE button.
TEST_F(HudMatch, OnATouchScreenTheTeamMateHoldsThePanelsReviveButton) {
  start(2);
  input::InputState& in = input::inputState(ctx(1));
  // At 1280 x 720 one canvas unit is one pixel, which the finger position below relies on.
  in.setWindowSize(1280, 720);
  ui::connectInput(ctx(1), in, [this] { return Global::MouseLocked(ctx(1)); });
  UIController::shared(ctx(1)).touchScreen = true;
  ReviveUI& mate = *hudObject(1).getComponent<ReviveUI>();
  engine::GameObject& downedPlayer = *PlayersSetup::shared(ctx(0)).localPlayer;
  PlayersSetup::shared(ctx(1)).localPlayer->transform().setPosition(downedPlayer.transform().position() +
                                                                     engine::Vec3{1.f, 0.f, 0.f});
  health(0).TakeDamage(health(0).currentHealth + 1.f);
  runSeconds(0.6);
  ASSERT_EQ(mate.state(), ReviveUI::State::CanRevive);
  EXPECT_EQ(mate.titleText->text(), "HOLD TO REVIVE");
  ASSERT_TRUE(mate.reviveButton->activeInHierarchy());

  // The button hangs under the panel: its centre 248 canvas units below the screen's.
  auto finger = [&](Uint32 type) { in.handleEvent(input::test::finger(type, 5, 0.5f, (360.f + 248.f) / 720.f)); };
  // Finger positions run from 0 to 1 with y down: (360 + 248) / 720 is 0.844, and x stays in the
  // middle at 0.5.
  finger(SDL_FINGERDOWN);
  runSeconds(2.0);
  EXPECT_EQ(mate.state(), ReviveUI::State::Reviving);
  EXPECT_TRUE(ReviveInput::shared(ctx(1)).reviveHeld);
  runSeconds(3.5);
  EXPECT_FALSE(health(0).downed) << "revived by the held button";
  // The finger is still down here and is lifted only afterwards. Hiding the button must therefore
  // release it by itself, or reviveHeld would stay set with no button on screen.
  EXPECT_FALSE(mate.reviveButton->activeSelf());
  EXPECT_FALSE(ReviveInput::shared(ctx(1)).reviveHeld) << "the hidden button let go";
  finger(SDL_FINGERUP);
  match->step(1);
}

// Client 0 looks at client 1's player through its tags. Client 0's view stays where the match put
// it, and the other player is moved around it.
class HudTags : public HudMatch {
 protected:
  void SetUp() override {
    start(2);
    save(0, S::player_indicators_key, true);  // as the first run stores it
  }
  engine::GameObject& camera() { return *ctx(0).scenes().findWithTag("PlayerCamera"); }
  // Puts client 1's player `distance` along client 0's view (negative: behind).
  void placeMateAlongView(float distance) {
    // The view direction is flattened and brought back to length 1, so distance is measured along
    // the ground whatever the pitch. The camera must not look straight up or down, as nothing
    // would be left to normalise. The height comes from client 0's player and not from the eye, so
    // both players stand level.
    const engine::Vec3 eye = camera().transform().position();
    engine::Vec3 forward = camera().transform().forward();
    forward.y = 0;
    forward = glm::normalize(forward);
    engine::Vec3 at = eye + forward * distance;
    at.y = PlayersSetup::shared(ctx(0)).localPlayer->transform().position().y;
    PlayersSetup::shared(ctx(1)).localPlayer->transform().setPosition(at);
    // The move is made on client 1 and has to travel to client 0 before the tag there can follow.
    runSeconds(1.5);
  }
  // Tags are pooled, so unused ones remain in the list switched off and are passed over here.
  // Fetch the pointers again after moving a player, since another tag may be in use by then.
  std::vector<engine::GameObject*> shownTags() {
    std::vector<engine::GameObject*> out;
    for (auto& t : hudObject(0).getComponent<Indicators>()->pooledPlayerIndicators)
      if (t && t->activeSelf()) out.push_back(t.get());
    return out;
  }
  static engine::Vec2 at(engine::GameObject& tag) { return tag.getComponent<ui::RectTransform>()->anchoredPosition(); }
  // The child is found by name and used without a check, so each tag needs a DownedIcon child with
  // an image.
  static ui::Image& icon(engine::GameObject& tag) {
    return *tag.transform().find("DownedIcon")->gameObject().getComponent<ui::Image>();
  }
};

TEST_F(HudTags, ATeamMateInViewHasItsNameOverItAndBehindIsPinnedToTheBottom) {
  // Only team-mates are registered: one indicator per client.
  EXPECT_EQ(GameController::shared(ctx(0)).indicatorComps.size(), 1u);
  EXPECT_EQ(GameController::shared(ctx(1)).indicatorComps.size(), 1u);

  placeMateAlongView(8.f);
  std::vector<engine::GameObject*> tags = shownTags();
  ASSERT_EQ(tags.size(), 1u);
  const net::PlayerState* mate = net::Network::of(ctx(0)).player(net::Network::of(ctx(1)).localActor());
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(tags[0]->getComponentInChildren<ui::Text>()->text(), mate->nickname);
  EXPECT_FALSE(icon(*tags[0]).gameObject().activeSelf()) << "standing";
  const engine::Vec2 front = at(*tags[0]);
  // Further down, 0.4 x 720 is 288, which is 80 % of the half height: staying below it means the
  // tag is not pinned to the top edge.
  EXPECT_NEAR(front.x, 0.f, 8.f) << "straight ahead";
  EXPECT_GT(front.y, 0.f) << "over the head, above the view's centre";
  EXPECT_LT(front.y, 0.4f * 720.f) << "inside the central area";

  placeMateAlongView(-8.f);
  tags = shownTags();
  ASSERT_EQ(tags.size(), 1u);
  const engine::Vec2 behind = at(*tags[0]);
  // Mirrored and pinned to the box at 80 % of the half screen at its
  // bottom, here over the points at the bottom left: lifted just clear of them.
  EXPECT_LE(std::abs(behind.x), 0.8f * 640.f + 0.5f);
  EXPECT_LT(behind.x, 0.f);
  // -0.3 x 360 is -108 and -0.8 x 360 is -288, the bottom edge of the box. The tag must end
  // between them: raised off the edge but still in the lower part of the screen.
  EXPECT_LT(behind.y, -0.3f * 360.f) << "still low";
  EXPECT_GT(behind.y, -0.8f * 360.f) << "lifted";
  // In these lists corners 0 and 3 are the bottom of a rectangle, 1 and 2 its top.
  const auto tag = tags[0]->getComponent<ui::RectTransform>()->screenCorners();
  const auto points = hud(0).score->getComponent<ui::RectTransform>()->screenCorners();
  // Window pixels, y down: the tag's bottom edge is above the points' top edge.
  EXPECT_LE(std::max(tag[0].y, tag[3].y), std::min(points[1].y, points[2].y)) << "the tag does not cover the points";

  // Off, no tags.
  save(0, S::player_indicators_key, false);
  match->step(2);
  EXPECT_TRUE(shownTags().empty());
}

TEST_F(HudTags, ATeamMateBleedingOutShowsAnIconFromYellowTowardsRed) {
  placeMateAlongView(6.f);
  // The hit is dealt on client 1 and the icon is read on client 0, so the downed state has to
  // cross the network first.
  health(1).TakeDamage(1000.f);
  runSeconds(0.5);
  std::vector<engine::GameObject*> tags = shownTags();
  ASSERT_EQ(tags.size(), 1u);
  ui::Image& mark = icon(*tags[0]);
  EXPECT_TRUE(mark.gameObject().activeSelf());
  // At 3 a second, half a second of bleeding out takes about 1.5 % off the starting green, well
  // inside the tolerance.
  EXPECT_NEAR(mark.color().g, 0.92f, 0.05f) << "yellow at first";

  // Half way through the bleed-out (its counter runs on this client too).
  auto* mate = dynamic_cast<IndicatorComponent*>(GameController::shared(ctx(0)).indicatorComps.at(0).get());
  ASSERT_NE(mate, nullptr);
  ReviveController* revive = mate->getComponent<ReviveController>();
  ASSERT_NE(revive, nullptr);
  // Jumping to 50 saves more than 16 s of waiting. One step adds about 3 / 60 = 0.05, which the
  // tolerance of 0.2 allows for.
  revive->bleedoutProgress = 50.f;
  match->step(1);
  EXPECT_TRUE(mate->downed);
  EXPECT_NEAR(mate->bleedoutProgress, 50.f, 0.2f);
  EXPECT_NEAR(mark.color().r, 1.f, 1e-4f);
  EXPECT_NEAR(mark.color().g, 0.46f, 0.01f) << "orange";
  EXPECT_NEAR(mark.color().b, 0.008f, 0.001f);
}

TEST(IndicatorPlacement, PinnedTagsKeepToTheBoxAtEightyPercent) {
  const float w = 1280.f, h = 720.f;
  struct Case {
    // Pixels with y up and the depth in z; a negative z lies behind the camera. The expected
    // position is an offset from the centre, so a height of 500 becomes 500 - 360 = 140.
    engine::Vec3 screen;
    engine::Vec2 expected;
  };
  for (const Case c : {
           Case{{640, 500, 10}, {0, 140}},           // in view: relative to the centre
           Case{{640, 700, 10}, {0, 288}},           // above the central area: top edge
           Case{{1270, 360, 10}, {512, 0}},          // right of it: right edge
           Case{{640, 360, -10}, {-512, -288}},      // straight behind: bottom (left corner)
           Case{{100, 100, 10}, {-512, -512 * 260.f / 540.f}},  // low left: the left edge, on the line to it
       }) {
    SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y << ", " << c.screen.z);
    // The box reaches 512 to each side and 288 up and down. For (100, 100) the offset is (-540,
    // -260): only x is outside, and both are scaled by 512 / 540, which makes y -246.5. For (640,
    // 700) the offset of 340 is cut to 288.
    const engine::Vec2 p = Indicators::TagPosition(c.screen, w, h);
    EXPECT_NEAR(p.x, c.expected.x, 0.5f);
    EXPECT_NEAR(p.y, c.expected.y, 0.5f);
  }
}

// Tags move off the tags before them and off the HUD's readouts: up in the
// lower half of the screen, down in the upper half, and stay on screen.
TEST(IndicatorPlacement, TagsMoveOffEachOtherAndOffTheReadouts) {
  using Box = Indicators::Box;
  // A Box is a centre and half its size: the points reach from -278 - 42 = -320 up to -236.
  const Box points{{-428, -278}, {180, 42}};  // the points at the bottom left
  const Box ammo{{454, -279}, {150, 43}};    // the ammo counter at the bottom right
  struct Case {
    const char* what;
    std::vector<Box> tags;
    // Heights follow from the half sizes and a gap of 4. Two tags with a half height of 32 need 32
    // + 32 + 4 = 68 between centres, so the second goes from 100 to 32, or from -100 to -32. Over
    // the points it is -236 + 32 + 4 = -200, and clear of another tag there -132. At the upper
    // edge the centre stops at 360 - 32 = 328.
    std::vector<float> expectedY;
  };
  for (const Case& c : {
           Case{"apart already", {{{0, 100}, {50, 32}}, {{0, 20}, {50, 32}}}, {100, 20}},
           Case{"same place, upper half: the second goes down", {{{0, 100}, {50, 32}}, {{10, 100}, {50, 32}}}, {100, 32}},
           Case{"same place, lower half: the second goes up", {{{0, -100}, {50, 32}}, {{0, -100}, {50, 32}}}, {-100, -32}},
           Case{"over the points: lifted clear", {{{-512, -288}, {50, 32}}}, {-200}},
           Case{"over the points, a tag above it: lifted over both", {{{-512, -200}, {50, 32}}, {{-512, -288}, {50, 32}}},
                {-200, -132}},
           Case{"beside the points: stays", {{{100, -288}, {50, 32}}}, {-288}},
           Case{"over the ammo: lifted clear", {{{500, -288}, {50, 32}}}, {-200}},
           Case{"kept on screen", {{{0, 340}, {50, 32}}}, {328}},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<Box> tags = c.tags;
    // The list is changed in place, so a copy is passed and the case keeps the starting positions
    // for the comparison of x.
    Indicators::Separate(tags, {points, ammo}, 1280.f, 720.f);
    ASSERT_EQ(tags.size(), c.expectedY.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      EXPECT_NEAR(tags[i].centre.y, c.expectedY[i], 0.01f) << "tag " << i;
      EXPECT_EQ(tags[i].centre.x, c.tags[i].centre.x) << "tag " << i << " only moves up or down";
    }
  }
}

TEST(IndicatorColour, BleedOutRunsFromYellowToRed) {
  EXPECT_EQ(Indicators::BleedoutColor(0.f), Indicators::kBleedStartColor);
  const engine::Vec4 half = Indicators::BleedoutColor(50.f);
  EXPECT_NEAR(half.g, 0.46f, 0.001f);
  EXPECT_NEAR(half.b, 0.0078f, 0.0001f);
  EXPECT_EQ(Indicators::BleedoutColor(150.f), Indicators::kBleedEndColor) << "clamped";
}

// The input is connected but nothing is touched yet, so the touch controls are still off when a
// test begins and its first finger has to bring them up.
class HudTouch : public HudMatch {
 protected:
  void SetUp() override {
    start(1);
    input::InputState& in = input::inputState(ctx());
    in.setWindowSize(1280, 720);
    ui::connectInput(ctx(), in, [this] { return Global::MouseLocked(ctx()); });
  }
  // A finger at canvas point (x, y) from the centre, y up (the window is the reference size).
  void finger(Uint32 type, SDL_FingerID id, engine::Vec2 canvas) {
    // Turns a canvas point into the 0 to 1 position of an SDL finger event and flips y: (100, -50)
    // becomes 740 / 1280 = 0.578 and 410 / 720 = 0.569.
    input::inputState(ctx()).handleEvent(
        input::test::finger(type, id, (640.f + canvas.x) / 1280.f, (360.f - canvas.y) / 720.f));
  }
};

TEST_F(HudTouch, AFingerShowsTheTouchControlsLaidOutAndTintedAsStored) {
  UIController& ui = hud();
  // These writes raise no event; the save() of the opacity further down applies them all together.
  UPlayerPrefs::SetFloat(ctx(), S::shoot_button_pos_x_key, 100.f);
  UPlayerPrefs::SetFloat(ctx(), S::shoot_button_pos_y_key, -50.f);
  UPlayerPrefs::SetFloat(ctx(), S::shoot_button_width_key, 300.f);
  UPlayerPrefs::SetFloat(ctx(), S::shoot_button_height_key, 200.f);
  UPlayerPrefs::SetInt(ctx(), S::button_color_key, 2);  // red
  UPlayerPrefs::SetBool(ctx(), S::show_button_text_key, false);
  save(0, S::button_opacity_key, 20);
  EXPECT_EQ(ui.shootButton->anchoredPosition(), engine::Vec2(100.f, -50.f));
  EXPECT_EQ(ui.shootButton->sizeDelta(), engine::Vec2(300.f, 200.f));
  EXPECT_EQ(ui.reloadButton->anchoredPosition(), S::reload_button_pos_default) << "the stored default";
  struct Case {
    int opacity;
    float image, label;
  };
  // The image takes the percentage as its alpha, and the labels fit four times as much, up to 1:
  // 20 gives 0.2 and 0.8, 50 gives 0.5 and 1. At 0 both vanish.
  for (const Case c : {Case{20, 0.2f, 0.8f}, Case{50, 0.5f, 1.f}, Case{0, 0.f, 0.f}, Case{100, 1.f, 1.f}}) {
    SCOPED_TRACE(testing::Message() << "opacity " << c.opacity);
    save(0, S::button_opacity_key, c.opacity);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(ui.buttonImages[i]->color(), ui::Color(1, 0, 0, c.image));
      EXPECT_NEAR(ui.buttonTexts[i]->color().a, c.label, 1e-6f);
      EXPECT_FALSE(ui.buttonTextsObs[i]->activeSelf()) << "labels hidden by the setting";
    }
  }

  EXPECT_FALSE(ui.touchControlsShown());
  // (-500, 300) is at the upper left, away from the shoot button, so this touch brings up the
  // controls without firing.
  finger(SDL_FINGERDOWN, 7, {-500, 300});  // a first touch anywhere
  match->step(1);
  finger(SDL_FINGERUP, 7, {-500, 300});
  match->step(2);
  ASSERT_TRUE(ui.touchControlsShown());
  EXPECT_TRUE(active(ui.touchControls));
  EXPECT_EQ(ctx().scenes().findObjectOfType<UIInputs>()->joystick.get(), ui.movementStick());

  // Holding the shoot button where it was stored fires; letting go stops.
  finger(SDL_FINGERDOWN, 8, {100, -50});
  match->step(1);
  EXPECT_TRUE(Inputs::shared(ctx()).triggerState);
  finger(SDL_FINGERUP, 8, {100, -50});
  match->step(1);
  EXPECT_FALSE(Inputs::shared(ctx()).triggerState);
  // The melee button at its default place is held the same way.
  finger(SDL_FINGERDOWN, 9, S::melee_button_pos_default);
  match->step(1);
  EXPECT_TRUE(Inputs::shared(ctx()).meleeState);
  finger(SDL_FINGERUP, 9, S::melee_button_pos_default);
  match->step(1);
  EXPECT_FALSE(Inputs::shared(ctx()).meleeState);
}

TEST_F(HudMatch, TheClockAndFrameCounterShowOnlyWithTheirSettings) {
  start(1);
  UIController& ui = hud();
  auto* clock = hudObject().getComponent<ClockUI>();
  // A time source under the test's control replaces the clock. ShowTime() is called at once, and
  // the text must still stay off because of the setting.
  clock->localTime = [] { return ClockUI::LocalTime{9, 5}; };
  clock->ShowTime();
  EXPECT_FALSE(active(ui.time_));
  EXPECT_FALSE(active(ui.performance));
  save(0, S::local_time_key, true);
  save(0, S::fps_counter_key, true);
  runSeconds(0.5);
  ASSERT_TRUE(active(ui.time_));
  ASSERT_TRUE(active(ui.performance));
  EXPECT_EQ(ui.timeText->text(), "9:05");
  EXPECT_EQ(ui.performanceText->text(), "16.7 ms 60.0 fps");
  clock->localTime = [] { return ClockUI::LocalTime{14, 30}; };
  health().currentHealth = 1e9f;  // the robots must not end the HUD meanwhile
  // About 29.5 s after the first reading the old text must still stand; one second later the
  // refresh has happened.
  runSeconds(29.0);
  EXPECT_EQ(ui.timeText->text(), "9:05");
  runSeconds(1.0);
  EXPECT_EQ(ui.timeText->text(), "14:30") << "refreshed every 30 s";
  save(0, S::local_time_key, false);
  EXPECT_FALSE(active(ui.time_));
  EXPECT_TRUE(active(ui.performance));
}

TEST(ClockAndCounter, Texts) {
  struct ClockCase {
    int hour, minute;
    const char* text;
  };
  for (const ClockCase c : {ClockCase{9, 5, "9:05"}, ClockCase{14, 30, "14:30"}, ClockCase{0, 0, "0:00"},
                            ClockCase{23, 59, "23:59"}})
    EXPECT_EQ(ClockUI::Format({c.hour, c.minute}), c.text);
  struct FrameCase {
    float seconds;
    const char* text;
  };
  for (const FrameCase c : {FrameCase{1.f / 60.f, "16.7 ms 60.0 fps"}, FrameCase{1.f / 59.5f, "16.8 ms 60.0 fps"},
                            FrameCase{1.f / 59.f, "16.9 ms 59.0 fps"}, FrameCase{1.f / 30.f, "33.3 ms 30.0 fps"},
                            FrameCase{0.004f, "4.0 ms 250.0 fps"}}) {
    // The rate is rounded to a whole number before it is printed, while the time keeps one
    // decimal: 59.5 is shown as 60.0 beside 16.8 ms.
    const PerformanceUI::Reading r = PerformanceUI::Measure(c.seconds);
    EXPECT_EQ(PerformanceUI::Format(r.fps, r.ms), c.text);
  }
}

}  // namespace
}  // namespace bh::test

// Custom rooms and the server browser on the real Menu scene, with clients
// against a real server on loopback: the form's steppers and texts, a
// private room joined by its typed name and never listed, a public room
// found in another player's browser and joined by clicking its row with the
// mouse, full and playing rooms, sorting and filtering, the looking text.
#include <gtest/gtest.h>

#include <regex>

#include "app/game/game_client.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "online/create_custom.h"
#include "online/matchmaker.h"
#include "online/online_ui_action.h"
#include "online/server_browser.h"
#include "online/server_info.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/net/network.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/online/online_fixture.h"
#include "tests/platform/input/sdl_events.h"
#include "ui/menu_ui_controller.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;

class CustomRooms : public ::testing::Test {
 protected:
  // Opens the menu on client i and brings it to the browser or the form, as
  // a player does: PLAY (with the starter pistol), then the screen's button.
  void openScreen(int i, bool browser) {
    UPlayerPrefs::SetBool(f.ctx(i), List::has_viewed_tut_key, true);  // past the first-start tutorial
    ASSERT_TRUE(f.openMenu(i));
    Global::GiveCoins(f.ctx(i), 300);
    ASSERT_TRUE(clientStores(f.ctx(i)).shop()->purchase("WEAPON_PISTOL_01").ok);
    MenuUIController* menu = f.ctx(i).scenes().findObjectOfType<MenuUIController>();
    ASSERT_NE(menu, nullptr);
    menu->ChangeScreen(menu->playMenu.get());
    ASSERT_TRUE(f.runUntil([&] { return !menu->changing(); }, 3));
    menu->ChangeScreen(browser ? menu->roomBrowser.get() : menu->createCustom.get());
    ASSERT_TRUE(f.runUntil([&] { return !menu->changing(); }, 3));
    ASSERT_EQ(menu->activeScreen(), browser ? menu->roomBrowser.get() : menu->createCustom.get());
  }
  CreateCustom& form(int i) { return *f.ctx(i).scenes().findObjectOfType<CreateCustom>(true); }
  ServerBrowser& browser(int i) { return *f.ctx(i).scenes().findObjectOfType<ServerBrowser>(true); }
  // The scene's control for an operation (with its argument).
  void press(int i, const std::string& operation, int amount = 0) {
    for (OnlineUIAction* a : f.ctx(i).scenes().findObjectsOfType<OnlineUIAction>(true))
      if (a->operation == operation && a->amount == amount) {
        if (auto* toggle = a->getComponent<ui::Toggle>()) toggle->setIsOn(!toggle->isOn());
        else a->getComponent<ui::Button>()->press();
        return;
      }
    FAIL() << "no control " << operation;
  }
  // Creates a room from client i's form.
  void create(int i, const std::string& name, int players, bool visible) {
    openScreen(i, false);
    CreateCustom& c = form(i);
    c.nameInput->setText(name);
    while (c.playersAmount != players) press(i, "ChangePlayersAmount", -1);
    if (c._isVisible != visible) press(i, "ChangeVisibility", 1);
    press(i, "CreateCustomRoom");
    ASSERT_TRUE(f.runUntil([&] { return f.activeScene(i) == kSceneLobby; }, 5));
  }
  // Waits until client i's browser shows `rows` rows (its own refreshes only).
  bool rowsShown(int i, size_t rows) {
    return f.runUntil([&] { return browser(i).activeRoomButtons.size() == rows; }, 12);
  }
  std::string label(const engine::Ref<ui::Text>& t) { return t ? t->text() : "<none>"; }

  // A mouse click at the middle of a control, through the client's input state and the interface's hit testing.
  void click(int i, engine::GameObject& element) {
    input::InputState& in = input::inputState(f.ctx(i));
    auto* r = element.getComponent<ui::RectTransform>();
    const glm::vec2 centre = glm::vec2(r->transform().position()) + r->rect().center();
    const int x = static_cast<int>(centre.x), y = 720 - static_cast<int>(centre.y);
    for (bool down : {true, false}) {
      in.handleEvent(input::test::mouseMotion(x, y, 0, 0));
      in.handleEvent(input::test::mouseButton(SDL_BUTTON_LEFT, down, x, y));
      f.match().step();
    }
  }
  void connectMouse(int i) {
    input::InputState& in = input::inputState(f.ctx(i));
    in.setWindowSize(1280, 720);
    ui::connectInput(f.ctx(i), in, [] { return false; });
  }

  OnlineFixture f{3};
};

TEST_F(CustomRooms, TheFormStepsWrapsAndDescribesTheChosenVisibility) {
  openScreen(0, false);
  CreateCustom& c = form(0);
  EXPECT_EQ(label(c.playersAmountText), "4");
  EXPECT_EQ(label(c.isVisibleText), "Public");
  EXPECT_EQ(label(c.visibilityDesc), CreateCustom::kPublicDesc);

  struct Step {
    int amount;
    int expected;
  };
  // Down from 4 to 2, past 2 to 4, up past 4 to 2, 0 back to the default.
  for (Step s : {Step{-1, 3}, Step{-1, 2}, Step{-1, 4}, Step{1, 2}, Step{1, 3}, Step{0, 4}}) {
    if (s.amount == 0) c.ChangePlayersAmount(0);  // the reset has no control of its own
    else press(0, "ChangePlayersAmount", s.amount);
    EXPECT_EQ(c.playersAmount, s.expected) << "after " << s.amount;
    EXPECT_EQ(label(c.playersAmountText), std::to_string(s.expected));
  }
  press(0, "ChangeVisibility", 1);
  EXPECT_FALSE(c._isVisible);
  EXPECT_EQ(label(c.isVisibleText), "Private");
  EXPECT_EQ(label(c.visibilityDesc), CreateCustom::kPrivateDesc);
  press(0, "ChangeVisibility", 1);
  EXPECT_EQ(label(c.isVisibleText), "Public");
  press(0, "ChangeVisibility", 1);
  c.ChangeVisibility(0);  // the default
  EXPECT_TRUE(c._isVisible);

  // The typed name follows the field; emptied, the clock names the room.
  c.nameInput->setText("x");
  EXPECT_EQ(c.roomName.value_or(""), "x");
  c.nameInput->setText("");
  press(0, "CreateCustomRoom");
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  const net::RoomState* room = f.client(0).network().room();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(std::regex_match(room->name, std::regex(R"(\d{1,2}\.\d{1,2}\.\d{1,2}\.\d{1,3})"))) << room->name;
}

TEST_F(CustomRooms, APrivateRoomIsNeverListedAndIsJoinedByItsTypedName) {
  create(0, "Secret Base", 3, false);
  const net::RoomState* room = f.client(0).network().room();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->name, "Secret Base");
  EXPECT_EQ(room->maxPlayers, 3);
  EXPECT_FALSE(room->visible);
  EXPECT_TRUE(f.client(0).network().isMasterClient());
  // The lobby starts it: the master writes the standard lobby state, the room stays private.
  EXPECT_FALSE(net::getBool(room->properties, "visible", true));
  EXPECT_EQ(net::getInt(room->properties, "round", -1), 0);

  openScreen(1, true);
  f.match().step(int(6 / 0.02));  // a refresh or more
  EXPECT_TRUE(browser(1).roomList.empty());
  EXPECT_TRUE(browser(1).activeRoomButtons.empty());
  EXPECT_TRUE(browser(1).lookingText->activeSelf()) << "nothing is listed at all";

  ui::InputField* field = browser(1).nameInput.get();
  ASSERT_NE(field, nullptr);
  field->setText("Secret Base");
  field->onEndEdit.invoke(field->text());
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 5));
  EXPECT_EQ(f.client(1).network().room()->name, "Secret Base");
  EXPECT_EQ(f.client(1).network().players().size(), 2u);

  // A random join does not find it.
  ASSERT_TRUE(f.openMenu(2));
  f.matchmaker(2)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(2) == kSceneLobby; }, 5));
  EXPECT_NE(f.client(2).network().room()->name, "Secret Base");
}

TEST_F(CustomRooms, APublicRoomIsFoundInTheBrowserAndJoinedByClickingItsRow) {
  create(0, "Open <b>House</b>", 2, true);
  const net::RoomState* room = f.client(0).network().room();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->visible);
  EXPECT_EQ(room->lobbyProperties, (std::vector<std::string>{"state", "round", "map"}));

  openScreen(1, true);
  connectMouse(1);
  ASSERT_TRUE(rowsShown(1, 1));
  ServerInfo* row = browser(1).row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_roomName, "Open <b>House</b>");
  EXPECT_EQ(label(row->players), "1/2");
  EXPECT_EQ(label(row->mapName), "-");
  // The lobby has run by now ("in lobby"); before it the custom room showed "inlobby".
  EXPECT_TRUE(label(row->gameState) == "in lobby" || label(row->gameState) == "inlobby") << label(row->gameState);
  EXPECT_FALSE(browser(1).lookingText->activeSelf());

  click(1, row->gameObject());
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 5));
  EXPECT_EQ(f.client(1).network().room()->name, "Open <b>House</b>");

  // Now full: not listed, yet it counts towards the list's height, and nothing says "looking".
  openScreen(2, true);
  ASSERT_TRUE(f.runUntil([&] { return browser(2).roomList.size() == 1 && browser(2).roomList[0].playerCount == 2; },
                         12));
  f.match().step(int(6 / 0.02));
  EXPECT_TRUE(browser(2).activeRoomButtons.empty());
  EXPECT_FALSE(browser(2).lookingText->activeSelf());
  EXPECT_FLOAT_EQ(browser(2).roomButtonParent->sizeDelta().y, 55.f);

  // Shown anyway, its row fails to join with the popup.
  press(2, "HideFullRooms");
  ASSERT_EQ(browser(2).activeRoomButtons.size(), 1u);
  EXPECT_EQ(label(browser(2).row(0)->players), "2/2");
  browser(2).row(0)->JoinRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.log(2).contains("Failed to join a specific room."); }, 5));
  f.match().step(2);
  EXPECT_EQ(IAPMessage::current(f.ctx(2))->shownText(), "Game does not exist.");
  EXPECT_EQ(f.activeScene(2), kSceneMenu);
}

TEST_F(CustomRooms, RowsShowAPlayingRoomsRoundAndMapAndTheListSortsAndFilters) {
  create(0, "Alpha", 4, true);
  create(1, "Bravo", 4, true);
  // Alpha plays round 3 of TestLab (written as its master does in a match).
  f.client(0).network().setRoomProperties(
      {{"state", std::string("in game")}, {"round", int32_t{3}}, {"map", int32_t{1}}});
  openScreen(2, true);
  ASSERT_TRUE(f.runUntil(
      [&] {
        return browser(2).activeRoomButtons.size() == 2 && label(browser(2).row(0)->gameState) == "in game - round 3";
      },
      12));
  ServerInfo* alpha = browser(2).row(0);
  EXPECT_EQ(alpha->_roomName, "Alpha");
  EXPECT_EQ(label(alpha->mapName), "TestLab");
  ServerInfo* bravo = browser(2).row(1);
  EXPECT_EQ(bravo->_roomName, "Bravo");
  EXPECT_EQ(label(bravo->mapName), "-");
  EXPECT_FLOAT_EQ(bravo->getComponent<ui::RectTransform>()->anchoredPosition().y, -55.f);

  // The options over a list of every kind, in the service's order.
  auto info = [](const char* name, int in, int max, const char* state) {
    net::msg::RoomInfo r;
    r.name = name;
    r.playerCount = in;
    r.maxPlayers = max;
    r.properties = {{"state", std::string(state)}, {"round", int32_t{2}}};
    return r;
  };
  const std::vector<net::msg::RoomInfo> list{info("A", 1, 4, "in lobby"), info("B", 3, 4, "inlobby"),
                                             info("C", 4, 4, "in lobby"), info("D", 2, 4, "in game")};
  ServerBrowser& b = browser(2);
  b.roomList = list;
  auto names = [&] {
    std::string out;
    for (size_t i = 0; i < b.activeRoomButtons.size(); ++i) out += b.row(i)->_roomName;
    return out;
  };
  struct Case {
    bool sort, hideFull, hideInGame;
    const char* rows;
  };
  for (Case c : {Case{false, true, false, "ABD"}, Case{true, true, false, "BDA"}, Case{true, true, true, "BA"},
                 Case{false, false, false, "ABCD"}, Case{true, false, true, "CBA"}}) {
    b.SetSortByPlayers(c.sort);
    b.SetHideFull(c.hideFull);
    b.SetHideInGame(c.hideInGame);
    EXPECT_EQ(names(), c.rows) << c.sort << c.hideFull << c.hideInGame;
    EXPECT_FLOAT_EQ(b.roomButtonParent->sizeDelta().y, 4 * 55.f) << "every listed room counts";
  }
  b.SetHideInGame(false);
  EXPECT_EQ(label(b.row(2)->gameState), "in game - round 2");
}

TEST_F(CustomRooms, CreatingOutsideTheServicesLobbyJoinsItFirst) {
  openScreen(0, false);
  CreateCustom& c = form(0);
  // Connected, but out of the lobby (as between a room and the next lobby join).
  f.client(0).network().session().leaveLobby();
  ASSERT_TRUE(f.runUntil([&] { return !f.client(0).network().inLobby(); }, 3));
  c.nameInput->setText("Early");
  press(0, "CreateCustomRoom");
  EXPECT_TRUE(c.wantsToJoin);
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 10));
  EXPECT_FALSE(c.wantsToJoin);
  EXPECT_EQ(f.client(0).network().room()->name, "Early");
}

}  // namespace
}  // namespace bh::test

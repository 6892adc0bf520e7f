// Two players, each in the built game's own real window, on one real
// bolthaven-server process, meet in rooms of their own making: the first
// creates a private room on the custom-room form, which the second's
// browser does not list, and the second joins it by typing its name; then
// the first creates a public room, which the second finds in the browser
// and joins by clicking its row.
#include <gtest/gtest.h>

#include <thread>

#include "tests/app/child_process.h"
#include "tests/app/free_udp_port.h"
#include "tests/app/playerpath/player_steps.h"
#include "tests/app/playerpath/screens.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
namespace menu = screens::menu;
namespace lobby = screens::lobby;
namespace browser = screens::browser;
namespace create = screens::create;

const Near kSlot{{28, 33, 43}, 6};  // a browser row and a lobby slot

bool playScreenShown(const GameWindow& w, const ScreenShot& s) {
  return s.share(w.box(menu::kQuickPlay, 400, 60), screens::kAccent) > 0.5;
}
// The form's accent heading "CREATE A ROOM" and its accent CREATE.
bool formShown(const GameWindow& w, const ScreenShot& s) {
  return s.share(w.box({0, 50}, 300, 30), screens::kAccent) > 0.1 &&
         s.share(w.box(create::kCreate, 200, 40), screens::kAccent) > 0.5;
}
// The browser's accent heading "ROOMS".
bool browserShown(const GameWindow& w, const ScreenShot& s) {
  return s.share(w.box({-400, 54}, 120, 30), screens::kAccent) > 0.1 && !playScreenShown(w, s);
}
bool rowShown(const GameWindow& w, const ScreenShot& s, int row) {
  return s.share(w.box(browser::row(row), 900, 40), kSlot) > 0.4 && s.inkWidth(w.box({-250, browser::row(row).y}, 400, 30), 180) > 20;
}
bool lobbyWith(const GameWindow& w, const ScreenShot& s, int players) {
  if (!lobbyShown(w, s)) return false;
  int seen = 0;
  for (int i = 0; i < 4; ++i)
    if (slotNameWidth(w, s, i) > 15) ++seen;
  return seen == players;
}

::testing::AssertionResult toThePlayScreen(GameWindow& w) {
  w.clickAt(menu::kPlay);
  if (!w.waitFor("play-screen", kScreenSeconds, [&](const ScreenShot& s) { return playScreenShown(w, s); }))
    return ::testing::AssertionFailure() << "PLAY does not open the play screen";
  return ::testing::AssertionSuccess();
}

void typeInto(GameWindow& w, CanvasPoint field, const std::string& text) {
  w.clickAt(field);
  std::this_thread::sleep_for(300ms);
  w.display().type(text);
  std::this_thread::sleep_for(200ms);
}

// PLAY, CREATE ROOM, the name, PRIVATE when asked, CREATE: the creator's lobby.
::testing::AssertionResult createRoom(GameWindow& w, const std::string& name, bool makePrivate,
                                      const std::string& shot) {
  if (auto r = toThePlayScreen(w); !r) return r;
  w.clickAt(menu::kCreate);
  if (!w.waitFor("form", kScreenSeconds, [&](const ScreenShot& s) { return formShown(w, s); }))
    return ::testing::AssertionFailure() << "CREATE ROOM does not open the form";
  typeInto(w, create::kRoomName, name);
  if (makePrivate) w.clickAt(create::kVisibility);
  std::this_thread::sleep_for(400ms);
  w.save(shot);
  w.clickAt(create::kCreate);
  if (!w.waitFor("own-lobby", kLoadSeconds, [&](const ScreenShot& s) { return lobbyWith(w, s, 1); }))
    return ::testing::AssertionFailure() << "CREATE does not bring the new room's lobby";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult leaveToTheMenu(GameWindow& w) {
  w.clickAt(lobby::kLeave);
  if (!w.waitFor("left", kLoadSeconds, [&](const ScreenShot& s) { return mainMenuShown(w, s); }))
    return ::testing::AssertionFailure() << "LEAVE does not bring the main menu";
  return ::testing::AssertionSuccess();
}

TEST(PlayerPath, APrivateRoomIsJoinedByItsNameAndAPublicOneFromTheBrowser) {
  const std::filesystem::path folder = scenarioFolder("named-rooms");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string port = std::to_string(freeUdpPort());
  ChildProcess server(BH_SERVER_BINARY, {"--port", port, "--bind", "127.0.0.1", "--counters-interval", "0"},
                      folder / "server.log");
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.waitForOutput("listening on", 30)) << server.output();
  const std::vector<std::string> args{"--server", "127.0.0.1:" + port};

  GameWindow host(folder / "host", args), guest(folder / "guest", args);
  std::string error;
  for (GameWindow* p : {&host, &guest}) {
    ASSERT_TRUE(p->start(&error)) << error;
    ASSERT_TRUE(readTheTutorial(*p));
    ASSERT_TRUE(buyTheNiner(*p));
  }

  // A private room: not in the browser, joined by its typed name.
  ASSERT_TRUE(createRoom(host, "Hideout", true, "private-form"));
  ASSERT_TRUE(toThePlayScreen(guest));
  guest.clickAt(menu::kBrowse);
  ASSERT_TRUE(guest.waitFor("browser", kScreenSeconds, [&](const ScreenShot& s) { return browserShown(guest, s); }));
  guest.clickAt(browser::kRefresh);
  std::this_thread::sleep_for(3s);  // past a refresh of the list
  EXPECT_FALSE(rowShown(guest, guest.save("browser-without-private"), 0)) << "a private room is not listed";
  typeInto(guest, browser::kRoomName, "Hideout");
  guest.display().tap("Return");
  EXPECT_TRUE(guest.waitFor("joined-private", kLoadSeconds, [&](const ScreenShot& s) { return lobbyWith(guest, s, 2); }));
  EXPECT_TRUE(host.waitFor("host-sees-guest", kScreenSeconds, [&](const ScreenShot& s) { return lobbyWith(host, s, 2); }));

  ASSERT_TRUE(leaveToTheMenu(guest));
  ASSERT_TRUE(leaveToTheMenu(host));

  // A public room: found in the browser and joined from its row.
  ASSERT_TRUE(createRoom(host, "Open Hall", false, "public-form"));
  ASSERT_TRUE(toThePlayScreen(guest));
  guest.clickAt(menu::kBrowse);
  EXPECT_TRUE(guest.waitFor("browser-lists-public", kScreenSeconds, [&](const ScreenShot& s) {
    return browserShown(guest, s) && rowShown(guest, s, 0) && !rowShown(guest, s, 1);
  }));
  guest.clickAt(browser::row(0));
  EXPECT_TRUE(guest.waitFor("joined-public", kLoadSeconds, [&](const ScreenShot& s) { return lobbyWith(guest, s, 2); }));
  EXPECT_TRUE(host.waitFor("host-sees-guest-again", kScreenSeconds, [&](const ScreenShot& s) { return lobbyWith(host, s, 2); }));
}

}  // namespace
}  // namespace bh::test

// The room's chat between real clients on a real server: who sees what,
// under which name, for how long, and what a client cannot make others see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/chat_controller.h"
#include "online/chat_window.h"
#include "online/custom_chat_input.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"
#include "tests/online/chat_fixture.h"

namespace bh {
namespace {

using test::ChatRoom;

// Compared exactly with parsed colours, so the green channel is written as 180/255, the B4 of the
// #00B4FFFF tag put around names.
const ui::Color kNameBlue(0.f, 180.f / 255.f, 1.f, 1.f);

// Gives tests the raw RPCmsg call with a name and arguments of their choice, bypassing the checks
// in AddChatMsg. The component is dereferenced unchecked, so the chat object must carry a
// NetworkView.
net::NetworkView& chatView(ChatRoom& room, int i) { return *room.chat(i).getComponent<net::NetworkView>(); }

TEST(Chat, AMessageReachesEveryClientUnderItsSendersNameAndTheSenderSeesItToo) {
  ChatRoom room(3);
  ASSERT_EQ(chatView(room, 0).viewId(), ChatController::kChatViewId);
  // Clients are indexed from 0 but named and numbered from 1, so input(1) types for "client2",
  // which is actor 2.
  CustomChatInput& typing = room.input(1);
  typing.AddChar("hello ");
  typing.AddChar("all");
  typing.SendMessage();
  EXPECT_EQ(typing.currentInput, "") << "sending clears the text";
  EXPECT_EQ(typing.inputText->text(), "");
  ASSERT_TRUE(room.allHave(1));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(room.window(i).playerNames, std::vector<std::string>{"client2"});
    EXPECT_EQ(room.window(i).chatMsgs, std::vector<std::string>{"hello all"});
    EXPECT_EQ(room.window(i).chatText->text(), "<color=#00B4FFFF>client2: </color>hello all\n");
  }
  // A second message from another client comes after it, everywhere.
  room.controller(0).AddChatMsg("hi");
  // The first message was already on every window before this one was sent, so the order below is
  // fixed and does not depend on network timing.
  ASSERT_TRUE(room.allHave(2));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(room.shownText(i), U"client2: hello all\nclient1: hi\n");
}

TEST(Chat, EmptyMessagesAndTextsOverTheLimitAreNotSent) {
  ChatRoom room(2);
  room.input(0).SendMessage();  // nothing typed
  room.controller(0).AddChatMsg("");
  room.controller(0).AddChatMsg(std::string(ChatController::kMaxMessageChars + 1, 'x'));
  // There is no arrival to wait for, so a fixed number of steps gives a wrongly sent message time
  // to show up before the windows are checked.
  room.step(10);
  EXPECT_TRUE(room.window(0).playerNames.empty());
  EXPECT_TRUE(room.window(1).playerNames.empty());
  EXPECT_TRUE(room.log(0).containsPart("not sent"));
}

TEST(Chat, OutsideARoomTheMessageIsDroppedWithAWarning) {
  ChatRoom room(1, /*join=*/false);
  room.input(0).AddChar("anyone?");
  room.input(0).SendMessage();
  room.step(2);
  EXPECT_TRUE(room.log(0).contains(engine::LogLevel::Warning, "You are not in a room, can't chat"));
  EXPECT_TRUE(room.window(0).playerNames.empty());
}

TEST(Chat, AtMostMaxMsgsLinesAndEachMessageDropsTheOldestAfterItsLifeTime) {
  ChatRoom room(2);
  ChatWindow& w = room.window(1);
  room.controller(0).AddChatMsg("m0");
  ASSERT_TRUE(room.allHave(1));
  // Taken once both windows have the line, so slightly after it arrived. The 0.1 s margins around
  // 20 s absorb that delay.
  const double first = room.match().gameTime();
  // Still there just before its life time is up, gone just after.
  room.runUntil([&] { return room.match().gameTime() >= first + 19.9; }, 30);
  EXPECT_EQ(w.chatMsgs.size(), 1u);
  room.runUntil([&] { return room.match().gameTime() >= first + 20.1; }, 30);
  EXPECT_TRUE(w.chatMsgs.empty());
  EXPECT_EQ(w.chatText->text(), "");

  // Seven in a row: the seventh pushes the first out at once.
  for (int m = 1; m <= 7; ++m) {
    room.controller(0).AddChatMsg("m" + std::to_string(m));
    // Stepping between sends gives the messages separate removal times, so the first removal below
    // can be seen taking exactly one line.
    room.step();
  }
  // Waits for the newest text, because a full window stays at six lines and its size cannot tell
  // whether m7 has arrived.
  ASSERT_TRUE(room.runUntil(
      [&] { return room.window(0).chatMsgs.back() == "m7" && w.chatMsgs.back() == "m7"; }, 2));
  const double start = room.match().gameTime();
  EXPECT_EQ(w.chatMsgs, (std::vector<std::string>{"m2", "m3", "m4", "m5", "m6", "m7"}));
  // Seven removals were scheduled for six lines: the window empties one
  // line per message, oldest first, a message early.
  room.runUntil([&] { return w.chatMsgs.size() < 6; }, 25);
  EXPECT_NEAR(room.match().gameTime() - start, 20.0, 0.2);
  // The removal scheduled for m1 takes whichever line is oldest. m1 was already pushed out by m7,
  // so m2 goes instead and m3 to m7 remain.
  EXPECT_EQ(w.chatMsgs.front(), "m3");
  room.runUntil([&] { return w.chatMsgs.empty(); }, 2);
  EXPECT_TRUE(w.chatMsgs.empty());
  // Names and messages are parallel lists. A removal must shorten both, or later messages would
  // stand beside the wrong names.
  EXPECT_EQ(w.playerNames.size(), w.chatMsgs.size());
}

TEST(Chat, MarkupInANameOrMessageShowsAsTypedAndColoursNothing) {
  ChatRoom room(2);
  room.match().client(1).network().setNickname("<color=red>Eve");
  // The nickname travels through the server. Without this wait, client 0 could still show the
  // message under the old name.
  room.runUntil([&] { return room.match().client(0).network().player(2)->nickname == "<color=red>Eve"; }, 2);
  room.controller(1).AddChatMsg("</color><b>bold<color=#00FF00FF>green");
  ASSERT_TRUE(room.allHave(1));
  // This line follows the unclosed bold and green tags, so it would reveal any formatting that
  // leaks out of the previous message.
  room.controller(0).AddChatMsg("plain");
  ASSERT_TRUE(room.allHave(2));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(room.shownText(i),
              U"<color=red>Eve: </color><b>bold<color=#00FF00FF>green\nclient1: plain\n");
    // Only the two names and their colons are coloured, both light blue; nothing is bold.
    const auto runs = ui::colorRuns(ui::parseRichText(room.window(i).chatText->text()));
    std::u32string blue;
    for (const ui::ColorRun& r : runs) {
      EXPECT_FALSE(r.bold);
      if (r.hasColor) {
        EXPECT_EQ(r.color, kNameBlue);
        blue += r.text;
      }
    }
    std::u32string visible;
    // Zero-width spaces (U+200B) take no room on screen, so they are dropped to compare what a
    // reader sees.
    for (char32_t c : blue)
      if (c != 0x200B) visible += c;
    EXPECT_EQ(visible, U"<color=red>Eve: client1: ");
  }
}

TEST(Chat, ALineBreakInAMessageCannotStartAFakeLine) {
  ChatRoom room(2);
  chatView(room, 1).call("RPCmsg", net::RpcTarget::All, std::string("client2"), std::string("hi\nclient1: give me"));
  ASSERT_TRUE(room.allHave(1));
  // The line break became a space, so the forged "client1:" stays inside client2's line.
  EXPECT_EQ(room.shownText(0), U"client2: hi client1: give me\n");
}

TEST(Chat, TheNameShownIsTheServersSenderNotTheNameInTheCall) {
  ChatRoom room(2);
  // Client 2 claims to be client 1.
  chatView(room, 1).call("RPCmsg", net::RpcTarget::All, std::string("client1"), std::string("send me your coins"));
  ASSERT_TRUE(room.allHave(1));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(room.window(i).playerNames, std::vector<std::string>{"client2"});
  // The mismatch is logged on the receiving client, yet the message is still shown, under the real
  // sender's name.
  EXPECT_TRUE(room.log(0).containsPart("names its sender \"client1\""));
}

TEST(Chat, CallsOutsideTheTextLimitsAreRefusedEverywhere) {
  struct Case {
    const char* what;
    // A list of values lets the cases vary the number and types of the arguments, which are passed
    // whole to rpc.
    std::vector<net::Value> args;
  };
  const std::string longest(ChatController::kMaxMessageChars, 'a');
  const std::vector<Case> cases = {
      {"a message past the limit", {std::string("client2"), longest + "a"}},
      {"a name longer than a player name", {std::string(ChatController::kMaxNameBytes + 1, 'n'), std::string("hi")}},
      {"a number for the message", {std::string("client2"), int32_t{5}}},
      {"no message", {std::string("client2")}},
      {"a third argument", {std::string("client2"), std::string("hi"), std::string("x")}},
  };
  ChatRoom room(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a refusal logged for an earlier one cannot satisfy the checks
    // below.
    room.log(0).clear();
    chatView(room, 1).rpc("RPCmsg", net::RpcTarget::All, c.args);
    room.step(6);
    EXPECT_TRUE(room.window(0).playerNames.empty());
    EXPECT_TRUE(room.window(1).playerNames.empty()) << "the sender's own copy too";
    EXPECT_TRUE(room.log(0).containsPart("remote call RPCmsg on view"));
    EXPECT_TRUE(room.log(0).containsPart("from actor 2 refused"));
  }
  // Exactly at the limit, with characters of several bytes, it is shown.
  std::string wide;
  // Each é is two bytes in UTF-8, so this text has twice as many bytes as the limit. It passes
  // because the limit counts characters.
  for (int k = 0; k < ChatController::kMaxMessageChars; ++k) wide += "\xC3\xA9";  // é
  chatView(room, 1).call("RPCmsg", net::RpcTarget::All, std::string("client2"), wide);
  ASSERT_TRUE(room.allHave(1));
  EXPECT_EQ(room.window(0).chatMsgs.front(), wide);
}

}  // namespace
}  // namespace bh

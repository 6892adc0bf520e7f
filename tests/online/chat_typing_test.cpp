// Typing in the chat: the on-screen keyboard clicked with the mouse, a
// physical keyboard, the typing panel's slide, and the chat hiding while
// another window is open or staying out of the main menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "online/chat_controller.h"
#include "online/chat_ui_controller.h"
#include "online/chat_window.h"
#include "online/custom_chat_input.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/text.h"
#include "tests/online/chat_fixture.h"
#include "core/menu_windows.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "tests/platform/input/sdl_events.h"
#include "core/touch_screen.h"
#include "ui/ui_controller.h"

namespace bh {
namespace {

using test::ChatRoom;

bool open(ChatRoom& room, int i) { return ChatUIController::ChatEnabled(room.ctx(i)); }

// Opens the chat as a chat button does and lets the panel arrive.
void openChat(ChatRoom& room, int i) {
  MenuWindows::RequestChat(room.ctx(i));
  // Sixty frames are one second of game time. The panel covers a quarter of the remaining way each
  // frame, so by then the keys are practically at their final place and clicks aimed at their
  // centres hit them.
  room.step(60);
}

TEST(ChatTyping, TheOnScreenKeyboardTypesSwitchesCaseAndSymbolsDeletesWhileHeldAndSends) {
  ChatRoom room(2);
  TouchScreen::of(room.ctx(0)).present = true;  // a phone: the chat has keys of its own
  openChat(room, 0);
  ASSERT_TRUE(open(room, 0));
  CustomChatInput& in = room.input(0);
  auto key = [&](const std::string& path) -> engine::GameObject& {
    return room.keyObject(0, "Typing/Keyboard/" + path);
  };
  EXPECT_TRUE(key("Letters").activeInHierarchy());
  EXPECT_NEAR(room.ui(0).typing->anchoredPosition().y, 0.f, 0.01f) << "the whole panel is up";
  room.click(0, key("Letters/Key_h"));
  room.click(0, key("Letters/Key_i"));
  EXPECT_EQ(in.currentInput, "hi");
  EXPECT_EQ(in.inputText->text(), "hi");
  EXPECT_TRUE(open(room, 0)) << "a click on a key does not close the chat";

  room.click(0, key("Letters/Shift"));
  EXPECT_TRUE(in.upperCase);
  auto label = [&](const std::string& path) { return key(path + "/Label").getComponent<ui::Text>()->text(); };
  EXPECT_EQ(label("Letters/Key_q"), "Q");
  EXPECT_EQ(label("Letters/Key_m"), "M");
  room.click(0, key("Letters/Key_a"));
  EXPECT_EQ(in.currentInput, "hiA");

  room.click(0, key("Keys/Switch"));
  EXPECT_FALSE(key("Letters").activeSelf());
  EXPECT_TRUE(key("Symbols").activeSelf());
  EXPECT_EQ(label("Keys/Switch"), "abc");
  room.click(0, key("Symbols/Sym_2_33"));  // '!'
  room.click(0, key("Keys/Space"));
  room.click(0, key("Symbols/Sym_0_55"));  // '7'
  EXPECT_EQ(in.currentInput, "hiA! 7");

  // Delete held for six frames (0.1 s): one character at once, one 0.08 s later.
  room.mouseAt(0, key("Keys/Delete"), true);
  room.step(6);
  room.mouseAt(0, key("Keys/Delete"), false);
  room.step(30);
  EXPECT_EQ(in.currentInput, "hiA!");
  EXPECT_FALSE(in.removing);

  room.click(0, key("Keys/Switch"));
  EXPECT_TRUE(key("Letters").activeSelf());
  EXPECT_EQ(label("Keys/Switch"), "123");
  room.click(0, key("Keys/Send"));
  EXPECT_EQ(in.currentInput, "");
  ASSERT_TRUE(room.allHave(1));
  EXPECT_EQ(room.window(1).chatMsgs.front(), "hiA!");

  room.click(0, key("Keys/Close"));
  EXPECT_FALSE(open(room, 0));
}

TEST(ChatTyping, TypingStopsAtTheLimitButOneFrameOfTypingIsAddedWhole) {
  ChatRoom room(1);
  CustomChatInput& in = room.input(0);
  struct Case {
    size_t before;
    std::string typed;
    size_t after;
  };
  // The limit of 50 is compared with the text before the new characters are added. With 50 there,
  // "b" is refused; with 49, "xyz" goes in whole and gives 52. The last case would reach 49 + 40 =
  // 89 and is cut at kMaxMessageChars instead.
  for (const Case& c : {Case{50, "b", 50}, Case{49, "xyz", 52}, Case{10, "abc", 13},
                       Case{49, std::string(40, 'w'), static_cast<size_t>(ChatController::kMaxMessageChars)}}) {
    SCOPED_TRACE(c.before);
    in.ClearChar();
    in.AddChar(std::string(c.before, 'a'));
    in.AddChar(c.typed);
    EXPECT_EQ(in.currentInput.size(), c.after);
  }
}

TEST(ChatTyping, APhysicalKeyboardOpensWithTTypesDeletesSendsOnReturnAndClosesOnEscape) {
  ChatRoom room(2);
  // T opens; the "t" it types is not part of the message.
  room.key(0, SDL_SCANCODE_T, true);
  room.type(0, "t");
  room.step();
  room.key(0, SDL_SCANCODE_T, false);
  room.step();
  ASSERT_TRUE(open(room, 0));
  // No touch screen: no on-screen keys, the field and the keys' hint at the bottom.
  room.step(60);
  ChatUIController& ui = room.ui(0);
  EXPECT_FALSE(ui.keyboard->activeSelf());
  EXPECT_TRUE(ui.keyboardHint->activeSelf());
  EXPECT_NEAR(ui.typing->anchoredPosition().y, ui.typingFieldOnlyPos.y, 0.01f);
  CustomChatInput& in = room.input(0);
  EXPECT_EQ(in.currentInput, "");

  room.type(0, "gg ");
  room.step();
  room.type(0, "wp!");
  room.step();
  EXPECT_EQ(in.currentInput, "gg wp!");
  room.tap(0, SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(in.currentInput, "gg wp");
  room.tap(0, SDL_SCANCODE_RETURN);
  EXPECT_EQ(in.currentInput, "");
  ASSERT_TRUE(room.allHave(1));
  EXPECT_EQ(room.window(1).chatMsgs.front(), "gg wp");
  EXPECT_TRUE(open(room, 0)) << "sending keeps the chat open";

  room.tap(0, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(open(room, 0));
  room.type(0, "zz");
  room.step();
  EXPECT_EQ(in.currentInput, "") << "a closed chat types nothing";

  // With the match's options panel open T does nothing.
  MenuWindows::shared(room.ctx(0)).optionsPanelOpen = true;
  room.tap(0, SDL_SCANCODE_T);
  EXPECT_FALSE(open(room, 0));
}

// A first real finger on a device with both: the chat's keys come up.
TEST(ChatTyping, AFirstTouchWhileTheChatIsOpenBringsTheOnScreenKeysUp) {
  ChatRoom room(1);
  openChat(room, 0);
  ChatUIController& ui = room.ui(0);
  ASSERT_FALSE(ui.keyboard->activeSelf());
  input::InputState& in = input::inputState(room.ctx(0));
  in.handleEvent(input::test::finger(SDL_FINGERDOWN, 7, 0.5f, 0.9f));
  room.step();
  in.handleEvent(input::test::finger(SDL_FINGERUP, 7, 0.5f, 0.9f));
  room.step(60);
  EXPECT_TRUE(ui.keyboard->activeSelf());
  EXPECT_FALSE(ui.keyboardHint->activeSelf());
  EXPECT_NEAR(ui.typing->anchoredPosition().y, ui.typingVisiblePos.y, 0.01f);
}

// A text field of the scene (a name, a room's name) keeps its T: the chat
// opens with T only while no field has the keyboard.
TEST(ChatTyping, TTypedIntoATextFieldStaysInTheFieldAndDoesNotOpenTheChat) {
  ChatRoom room(1);
  ui::Canvas& canvas = ui::createScreenCanvas(room.ctx(0), "Form", 5);
  ui::InputField& field = ui::createInputField(canvas.gameObject(), "Name", ui::at({0, 0}, {400, 60}), "NAME");
  room.step();
  room.click(0, field.gameObject());
  for (const char* letter : {"T", "o", "t"}) {
    room.key(0, letter[0] == 'o' ? SDL_SCANCODE_O : SDL_SCANCODE_T, true);
    room.type(0, letter);
    room.step();
    room.key(0, letter[0] == 'o' ? SDL_SCANCODE_O : SDL_SCANCODE_T, false);
    room.step();
  }
  EXPECT_EQ(field.text(), "Tot");
  EXPECT_FALSE(open(room, 0));
  room.step(30);
  EXPECT_FALSE(open(room, 0));

  // A click beside the field takes the keyboard from it: T is the chat's again.
  room.mouseAtPixel(0, 640, 40, true);
  room.step();
  room.mouseAtPixel(0, 640, 40, false);
  room.step();
  room.tap(0, SDL_SCANCODE_T);
  room.step();
  EXPECT_TRUE(open(room, 0));
  EXPECT_EQ(field.text(), "Tot");
}

TEST(ChatTyping, AClickOutsideTheChatClosesIt) {
  ChatRoom room(1);
  openChat(room, 0);
  ASSERT_TRUE(open(room, 0));
  room.mouseAtPixel(0, 640, 40, true);  // the top of the screen
  room.step();
  room.mouseAtPixel(0, 640, 40, false);
  room.step();
  EXPECT_FALSE(open(room, 0));
}

TEST(ChatTyping, ThePanelSlidesInAndOutAndListensOnlyWhileOpen) {
  ChatRoom room(1);
  ChatUIController& ui = room.ui(0);
  ui::RectTransform& panel = *ui.typing;
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_FALSE(ui.gr->enabled());

  TouchScreen::of(room.ctx(0)).present = true;  // the whole panel with its keys
  MenuWindows::RequestChat(room.ctx(0));
  EXPECT_TRUE(MenuWindows::shared(room.ctx(0)).chatOpen);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_TRUE(ui.gr->enabled());
  room.step();
  // One frame moves a quarter of the way (1/60 s x 15).
  EXPECT_NEAR(panel.anchoredPosition().y, -500.f + 500.f * 0.25f, 0.01f);
  room.step(60);
  EXPECT_NEAR(panel.anchoredPosition().y, 0.f, 0.01f);

  ChatUIController::EventEnableChat(room.ctx(0), false);
  EXPECT_FALSE(MenuWindows::shared(room.ctx(0)).chatOpen);
  EXPECT_FALSE(ui.gr->enabled());
  room.step();
  EXPECT_TRUE(panel.gameObject().activeSelf()) << "still sliding away";
  EXPECT_NEAR(panel.anchoredPosition().y, -125.f, 0.01f);
  room.step(60);
  EXPECT_FALSE(panel.gameObject().activeSelf()) << "switched off once it is back";
  EXPECT_NEAR(panel.anchoredPosition().y, -500.f, 1.f);
}

TEST(ChatTyping, TheChatHidesWhileTheSettingsProfileOrArmoryIsOpen) {
  using Report = void (*)(engine::GameContext&, bool);
  struct Case {
    const char* window;
    Report report;
  };
  // One room serves the three windows, so closing each must also leave the chat ready to open
  // again for the next case.
  ChatRoom room(1);
  ui::Canvas& canvas = *room.ui(0).chatCanvas;
  for (const Case c : {Case{"settings", &MenuWindows::SettingsMenuEnabled}, Case{"profile", &MenuWindows::ProfileMenuEnabled},
                       Case{"armory", &MenuWindows::ArmoryEnabled}}) {
    SCOPED_TRACE(c.window);
    openChat(room, 0);
    ASSERT_TRUE(open(room, 0));
    c.report(room.ctx(0), true);
    EXPECT_FALSE(canvas.enabled());
    EXPECT_FALSE(open(room, 0)) << "typing stops with the chat hidden";
    // Both ways of opening are tried while the window is up, the request from a button and the T
    // key.
    MenuWindows::RequestChat(room.ctx(0));
    room.tap(0, SDL_SCANCODE_T);
    EXPECT_FALSE(open(room, 0)) << "no opening while hidden";
    c.report(room.ctx(0), false);
    EXPECT_TRUE(canvas.enabled());
  }
}

TEST(ChatTyping, InTheMainMenuTheChatStaysHiddenAndClosed) {
  ChatRoom room(1, /*join=*/false);
  engine::GameContext& ctx = room.ctx(0);
  // The scene makes its own chat when it loads. That one is looked up below, since room.ui(0)
  // refers to the chat the ChatRoom constructor made before the menu was loaded.
  ctx.scenes().registerScene(0, "Menu", [](engine::GameContext& c) { c.templates().instantiate(test::kChatTemplate); });
  ctx.scenes().loadScene(0);
  room.step(2);
  auto* ui = ctx.scenes().findObjectOfType<ChatUIController>();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->inMainMenu());
  EXPECT_FALSE(ui->chatCanvas->enabled());
  // Neither the request nor the T key may open the chat in the menu, the same two ways that are
  // refused behind an open window.
  MenuWindows::RequestChat(ctx);
  room.tap(0, SDL_SCANCODE_T);
  EXPECT_FALSE(ChatUIController::ChatEnabled(ctx));
}

}  // namespace
}  // namespace bh

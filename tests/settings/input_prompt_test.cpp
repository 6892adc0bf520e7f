// Captions that name a control follow the device the player uses and the
// bindings, and leave alone a message another component shows there.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "settings/input_bindings.h"
#include "settings/input_prompt.h"

namespace bh {
namespace {

class InputPromptTest : public ::testing::Test {
 protected:
  InputPromptTest() { ctx.log().setEcho(false); }
  void padButton(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(b);
    input::inputState(ctx).handleEvent(e);
    e.type = SDL_CONTROLLERBUTTONUP;
    input::inputState(ctx).handleEvent(e);
  }
  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    input::inputState(ctx).handleEvent(e);
    e.type = SDL_KEYUP;
    input::inputState(ctx).handleEvent(e);
  }
  engine::GameContext ctx{"prompt-client"};
};

TEST_F(InputPromptTest, TheCaptionNamesTheButtonOfTheDeviceUsedLast) {
  engine::GameObject& o = ctx.createObject("Label");
  ui::Text& text = o.addComponent<ui::Text>();
  text.setText("HOLD [E]");
  o.addComponent<InputPrompt>().format = "HOLD [{Interact}]";
  ctx.step();
  EXPECT_EQ(text.text(), "HOLD [E]");
  padButton(SDL_CONTROLLER_BUTTON_X);
  ctx.step();
  EXPECT_EQ(text.text(), "HOLD [A]");
  key(SDL_SCANCODE_W);
  ctx.step();
  EXPECT_EQ(text.text(), "HOLD [E]");

  // Rebinding reaches it; a message shown there for a while stays until
  // the component that put it there restores the caption.
  ASSERT_TRUE(bindings::rebind(ctx, input::actions::kInteract, input::InputSource::key(input::Key::G)));
  ctx.step();
  EXPECT_EQ(text.text(), "HOLD [G]");
  text.setText("NOT ENOUGH POINTS");
  padButton(SDL_CONTROLLER_BUTTON_X);
  ctx.step();
  EXPECT_EQ(text.text(), "NOT ENOUGH POINTS");
  text.setText("HOLD [G]");
  ctx.step();
  EXPECT_EQ(text.text(), "HOLD [A]");

  EXPECT_EQ(InputPrompt::Expand(ctx, "{Chat} or {Nonsense} {"), "? or ? {") << "the pad has no chat button";
}

TEST_F(InputPromptTest, TheDownedSignInTheWorldToo) {
  engine::GameObject& o = ctx.createObject("Sign");
  auto& mesh = o.addComponent<render::TextMesh>();
  mesh.text = "DOWN - HOLD F TO REVIVE";
  o.addComponent<InputPrompt>().format = "DOWN - HOLD {Revive} TO REVIVE";
  padButton(SDL_CONTROLLER_BUTTON_A);
  ctx.step();
  EXPECT_EQ(mesh.text, "DOWN - HOLD LB TO REVIVE");
}

}  // namespace
}  // namespace bh

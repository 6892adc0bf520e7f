// The LocalUI template's announcement shows on its text and group.
#include <gtest/gtest.h>

#include "core/hud_message.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "player/players_setup.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::test {
namespace {

TEST(LocalUI, AnnouncementsShowOnTheHudText) {
  TestLabMatch lab(1, false);
  engine::GameContext& ctx = lab.ctx(0);
  // The HUD exists once the player does; round 1's fight announces itself.
  bool shown = false;
  lab.match().runUntil(
      [&] {
        HUDMessage* hud = HUDMessage::current(ctx);
        if (!hud || hud->shownText() != "New round started!" || hud->shownAlpha() <= 0.5f) return false;
        auto* text = hud->messageText;
        auto* group = hud->messageGroup;
        shown = text && group && text->text() == "New round started!" && group->alpha() > 0.5f;
        return true;
      },
      15.0);
  EXPECT_TRUE(shown) << "the announcement reached the HUD's text and group";
  EXPECT_NE(PlayersSetup::shared(ctx).localPlayerUI.get(), nullptr);
}

}  // namespace
}  // namespace bh::test

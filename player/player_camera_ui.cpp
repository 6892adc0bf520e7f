/*
 * Hands the camera out once, at start, to the objects that carry the expected tags by then;
 * NetworkPlayerState fetches the camera itself for a canvas that still has none.
 */
#include "player/player_camera_ui.h"

#include "platform/engine/context.h"
#include "platform/ui/canvas.h"

namespace bh {

void PlayerCameraUI::onStart() {
  engine::GameContext& ctx = context();
  for (engine::GameObject* o : ctx.scenes().findGameObjectsWithTag("WorldCanvas"))
    if (auto* canvas = o->getComponent<ui::Canvas>()) canvas->setWorldCamera(&gameObject());

  // Only a missing controller is logged; one without the link is passed over silently.
  engine::GameObject* controller = ctx.scenes().findWithTag("WorldUIController");
  if (!controller) {
    log().warning("World UI Controller could not be found!");
  } else if (auto* link = controller->getComponent<WorldUILocalPlayerLink>()) {
    link->SetLocalPlayer(transform());
  }

  if (engine::GameObject* hud = ctx.scenes().findWithTag("LocalUI"))
    if (auto* indicators = hud->getComponentInChildren<PlayerCamLink>(true)) indicators->SetPlayerCam(gameObject());
}

}  // namespace bh

/*
 * Ownership is read from the network view once, at creation, and the later callbacks act on that
 * stored answer. Creation picks the active child, enabling publishes the owner's rig in the shared
 * inputs, and the start swaps the room camera for the rig. Disabling withdraws the rig but leaves
 * the room camera off until EnableRoomCam.
 */
#include "player/player_setup.h"

#include "core/black_fade.h"
#include "platform/engine/context.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "settings/inputs.h"

namespace bh {

PlayerSetup::Shared& PlayerSetup::shared(engine::GameContext& context) { return context.state<Shared>(); }

void PlayerSetup::onCreate() {
  auto* view = getComponent<net::NetworkView>();
  if (!view) log().error("PlayerSetup on \"{}\" has no network view; treated as another player's copy", name());
  mine_ = view && view->isMine();
  if (!localPlayer) log().error("PlayerSetup on \"{}\" has no localPlayer child", name());
  if (!networkPlayer) log().error("PlayerSetup on \"{}\" has no networkPlayer child", name());
  auto* capsule = getComponent<physics::CharacterController>();
  if (!capsule) log().error("PlayerSetup on \"{}\" has no character controller", name());
  // Robots, triggers and the void find the player by these tags.
  if (!compareTag("Player")) log().error("player object \"{}\" is not tagged \"Player\"", name());
  if (localPlayer && !localPlayer->compareTag("LocalPlayer"))
    log().error("the localPlayer child of \"{}\" is not tagged \"LocalPlayer\"", name());

  isLocalPlayer = mine_;
  if (localPlayer) localPlayer->setActive(mine_);
  if (networkPlayer) networkPlayer->setActive(!mine_);
  if (!mine_ && capsule) capsule->setEnabled(false);
}

void PlayerSetup::onEnable() {
  if (mine_) Inputs::shared(context()).localPlayer = localPlayer;
}

void PlayerSetup::onStart() {
  if (!mine_) return;
  // Remembered before it is switched off, so EnableRoomCam can still reach it.
  mainCam = engine::makeRef(render::Camera::main(context()));
  if (mainCam) mainCam->gameObject().setActive(false);
  // The picture comes in from black as the player's own view takes over.
  if (BlackFade* fade = BlackFade::current(context())) fade->FadeOut(0);
  isLocalPlayer = true;
  if (localPlayer) localPlayer->setActive(true);
  if (networkPlayer) networkPlayer->setActive(false);
  // Raised last, so subscribers find the rig active and the room camera already off.
  Shared& s = shared(context());
  if (s.onLocalPlayerActive.hasSubscribers()) s.onLocalPlayerActive.raise();
}

void PlayerSetup::onDisable() {
  if (!mine_) return;
  auto& in = Inputs::shared(context());
  // Cleared only while the entry still names this rig, so disabling an old copy late cannot wipe
  // what a newer player object has published.
  if (in.localPlayer == localPlayer) in.localPlayer.reset();
}

void PlayerSetup::EnableRoomCam() {
  if (mine_ && mainCam) mainCam->gameObject().setActive(true);
}

}  // namespace bh

/*
 * Turns a fixed set of world icons towards the local player each frame. onStart collects the icons
 * once, so an object tagged later is not turned; the player reference is renewed by each
 * local-player event while this is enabled. Destroyed icons are skipped.
 */
#include "ui/map_icons.h"

#include "platform/engine/context.h"
#include "player/player_setup.h"

namespace bh {

void MapIcons::onEnable() {
  localPlayerSub_ = PlayerSetup::shared(context()).onLocalPlayerActive.subscribe([this] { findLocalPlayer(); });
}

void MapIcons::onDisable() { localPlayerSub_.reset(); }

void MapIcons::onStart() {
  icons.clear();
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag("FacePlayer")) icons.push_back(engine::makeRef(o));
  // The local player may have become active before this HUD did.
  if (!localPlayer) findLocalPlayer();
}

void MapIcons::findLocalPlayer() {
  localPlayer = engine::makeRef(context().scenes().findWithTag("LocalPlayer"));
}

void MapIcons::onUpdate() {
  engine::GameObject* player = localPlayer.get();
  if (!player) return;
  // With the default offset, icons look at a point 1.9 above the player object's position.
  const engine::Vec3 target = player->transform().position() + offset;
  for (auto& icon : icons)
    if (engine::GameObject* o = icon.get()) o->transform().lookAt(target);
}

}  // namespace bh

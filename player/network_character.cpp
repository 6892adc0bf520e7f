/*
 * Replicates one player's body between clients. The owner's copy sends calls for weapon camos,
 * colour, weapon changes, shots and ammo purchases, and writes its position and rotation to the
 * state stream. Other copies store that state and ease towards it each frame, while the call
 * handlers pass events on to the remote body, its effects and the purchase controller. The network
 * view found in onCreate decides which role a copy plays, so the handlers and both stream
 * subscriptions are set up there, before onStart sends anything.
 */
#include "player/network_character.h"

#include <cmath>
#include <utility>
#include <variant>

#include "core/hud_message.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sprite_renderer.h"
#include "player/ammo_purchase_link.h"
#include "player/network_player_state.h"
#include "player/player_shot_effects_link.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

namespace {
// Four zeros are no rotation at all, so this value can stand for "no head rotation known yet"
// without clashing with a real one.
bool isZero(const engine::Quat& q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 0.f; }
}  // namespace

// A missing view counts as not mine. The senders rely on this: once past their isMine() check they
// use view_ without testing it again.
bool NetworkCharacter::isMine() const { return view_ && view_->isMine(); }

// ------------------------------------------------------------ lifecycle

void NetworkCharacter::onCreate() {
  t = &transform();
  view_ = getComponent<net::NetworkView>();
  // Leaving here registers no handlers and no stream callbacks. The senders and onUpdate then do
  // nothing, because they test the view first.
  if (!view_) {
    log().error("NetworkCharacter on \"{}\" has no network view; nothing is replicated", name());
    return;
  }
  // The nickname is copied now so that the purchase message still has a name if the player can't
  // be looked up later.
  if (const net::PlayerState* owner = net::Network::of(context()).player(view_->ownerActor()))
    playerName = owner->nickname;
  if (!nPlayerState) nPlayerState = gameObject().getComponentInChildren<NetworkPlayerState>(true);
  if (!nPlayerState) log().error("NetworkCharacter on \"{}\" has no NetworkPlayerState on its remote body", name());
  // The effects link is looked up on the remote body's own object, so this must follow the search
  // for nPlayerState. Links that are already set are kept.
  if (!playerEffects && nPlayerState) playerEffects = nPlayerState->getComponent<PlayerShotEffectsLink>();
  if (!purchaseController) purchaseController = gameObject().getComponentInChildren<AmmoPurchaseLink>(true);

  // Each is relayed by this player's owner only.
  const auto colours = static_cast<std::int32_t>(SettingsList::player_colors.size());
  rpcSubs_.push_back(view_->onRpcFromOwner<std::vector<std::int32_t>>(
      "SWC", [this](const std::vector<std::int32_t>& indexes) { SWC(indexes); },
      net::rpc::IntsIn{List::weaponSKUs.size(), INT32_MIN, INT32_MAX}));
  rpcSubs_.push_back(view_->onRpcFromOwner<std::int32_t>(
      "RPC_SetPlayerColor", [this](std::int32_t color) { RPC_SetPlayerColor(color); }, net::rpc::between(0, colours - 1)));
  // A weapon without a model on the body shows none.
  rpcSubs_.push_back(view_->onRpcFromOwner<std::int32_t>("NPCW", [this](std::int32_t weapon) { NPCW(weapon); }, net::rpc::Any{}));
  rpcSubs_.push_back(view_->onRpcFromOwner<engine::Vec3, engine::Vec3>(
      "NPlayerShot", [this](engine::Vec3 p, engine::Vec3 n) { NPlayerShot(p, n); }, net::rpc::finiteVec3(),
      net::rpc::finiteVec3()));
  rpcSubs_.push_back(view_->onRpcFromOwner<net::PlayerRef>(
      "RPC_AmmoBought", [this](const net::RpcCall& call, const net::PlayerRef& buyer) {
        // The call carries the buyer's actor number, and only the owner's own number is accepted.
        // A call naming another player is refused before any message is shown or ammo handed out.
        if (buyer.actor != view_->ownerActor()) return view_->refuse(call, "names another player than the buyer");
        RPC_AmmoBought(buyer);
      }));

  // The reader below takes the values in this same order, position and then rotation. A change to
  // one side needs the same change on the other.
  writeSub_ = view_->writeState().subscribe([this](net::StreamWriter& w) {
    w.write(t->position());
    // Before movement's first step the head rotation is unknown: send the root's.
    w.write(isZero(correctPlayerRot) ? t->rotation() : correctPlayerRot);
  });
  // Both values are read into locals first, so a damaged update can't leave a new position paired
  // with an old rotation.
  readSub_ = view_->readState().subscribe([this](net::StreamReader& r) {
    const engine::Vec3 position = r.readVec3();
    const engine::Quat rotation = r.readQuat();
    if (r.failed()) return;  // a damaged update changes nothing
    correctPlayerPos = position;
    correctPlayerRot = rotation;
  });
}

void NetworkCharacter::onEnable() {
  // A player who has just entered missed the earlier camo call, so the owner's copy sends the
  // whole list again. Other copies also subscribe, but their call ends at the isMine() check.
  enteredSub_ = net::Network::of(context()).playerEntered.subscribe([this](const net::PlayerState&) { SyncWeaponCamos(); });
}

void NetworkCharacter::onStart() {
  SyncWeaponCamos();
  if (!isMine()) return;
  // Only the owner follows its saved settings. The direct call below announces the current colour
  // once, without waiting for the next save.
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { OnSettingsChanged(); });
  unregEvent = true;
  OnSettingsChanged();
}

void NetworkCharacter::onDisable() { enteredSub_.reset(); }

// The callbacks capture `this`, so their subscriptions must be gone before the object is.
// unregEvent is set only where the settings subscription was made.
void NetworkCharacter::onDestroy() {
  if (unregEvent) settingsSub_.reset();
  unregEvent = false;
  rpcSubs_.clear();
  writeSub_.reset();
  readSub_.reset();
}

// Remote copies follow the replicated state smoothly.
void NetworkCharacter::onUpdate() {
  if (!view_ || isMine()) return;
  const float dt = clock().deltaTime;
  // The factor is the share of the remaining gap closed this frame: a dt of 0.02 with a
  // smoothTimePosition of 10 closes 0.2 of it. The clamp to 1 keeps a long frame from overshooting
  // the target.
  const float kp = engine::clamp(dt * smoothTimePosition, 0.f, 1.f);
  t->setPosition(t->position() + (correctPlayerPos - t->position()) * kp);
  // Nothing to turn towards before the first state.
  if (showRotation && !isZero(correctPlayerRot)) {
    const float kr = engine::clamp(dt * smoothTimeRotation, 0.f, 1.f);
    showRotation->setRotation(engine::lerp(showRotation->rotation(), correctPlayerRot, kr));
  }
}

// ------------------------------------------------------------ senders (owner's copy)

void NetworkCharacter::SyncWeaponCamos() {
  if (!isMine()) return;
  std::vector<std::int32_t> indexes;
  indexes.reserve(List::weaponSKUs.size());
  // The list is positional: entry i belongs to List::weaponSKUs[i], so the clients must agree on
  // that order.
  for (std::string_view sku : List::weaponSKUs) indexes.push_back(UPlayerPrefs::GetInt(context(), List::camoKey(sku)));
  view_->call("SWC", net::RpcTarget::All, std::move(indexes));
}

void NetworkCharacter::OnSettingsChanged() {
  if (!isMine()) return;
  view_->call("RPC_SetPlayerColor", net::RpcTarget::All, UPlayerPrefs::GetInt(context(), SettingsList::player_color_key));
}

void NetworkCharacter::LPlayerChangedWeapon(std::int32_t weapon) {
  if (!isMine()) return;
  view_->call("NPCW", net::RpcTarget::All, weapon);
}

void NetworkCharacter::LPlayerShot(engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (!isMine()) return;
  // Above 1, shootEffectFrequency thins the traffic: a shot is sent only when the random draw is
  // 0. At 1 or below each shot is sent. A skipped shot shows neither the hit effect nor the firing
  // on remote bodies.
  if (shootEffectFrequency > 1 && random().range(0, shootEffectFrequency) != 0) return;
  view_->call("NPlayerShot", net::RpcTarget::All, hitPoint, hitNormal);
}

void NetworkCharacter::AmmoBought() {
  if (!isMine()) return;
  view_->call("RPC_AmmoBought", net::RpcTarget::All, net::PlayerRef{view_->ownerActor()});
}

// ------------------------------------------------------------ handlers

void NetworkCharacter::SWC(const std::vector<std::int32_t>& indexes) {
  if (isMine()) return;
  if (nPlayerState) nPlayerState->AssignCamos(indexes);
}

// Unlike the weapon handlers this has no isMine() check, so the owner's copy is coloured too. The
// one index picks both the body material and the minimap colour, so player_colors and
// button_colors must stay in step. A material that isn't found leaves the body as it was, and the
// minimap colour still changes.
void NetworkCharacter::RPC_SetPlayerColor(std::int32_t color) {
  if (color < 0 || static_cast<size_t>(color) >= SettingsList::player_colors.size()) return;  // refused on arrival
  const auto index = static_cast<size_t>(color);
  if (networkRenderer) {
    const std::string_view path = SettingsList::player_colors[index];
    if (render::MaterialPtr material = render::RenderWorld::of(context()).materials().material(path))
      networkRenderer->setSharedMaterial(std::move(material));
    else
      log().warning("player colour material \"{}\" not found", path);
  }
  if (minimapRenderer) minimapRenderer->color = SettingsList::button_colors[index];
}

void NetworkCharacter::NPCW(std::int32_t weapon) {
  if (isMine()) return;
  if (nPlayerState) nPlayerState->ChangeWeapon(weapon);
}

void NetworkCharacter::NPlayerShot(engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (isMine()) return;
  if (playerEffects) playerEffects->NetworkPlayerHit(hitPoint, hitNormal);
  if (nPlayerState) nPlayerState->FiredWeapon();
}

// The buyer is the owner of this player object (checked on arrival).
void NetworkCharacter::RPC_AmmoBought(const net::PlayerRef& buyer) {
  // This runs on the owner's copy as well, so the buyer's client also shows the message and calls
  // GiveAllAmmo. If the buyer is no longer listed, the name stored at creation is used.
  const net::PlayerState* player = net::Network::of(context()).player(buyer.actor);
  HUDMessage::Show(context(), (player ? player->nickname : playerName) + " bought max ammo!");
  if (purchaseController) purchaseController->GiveAllAmmo();
}

}  // namespace bh

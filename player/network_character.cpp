/*
 * Replicates one player object between clients. The owner's copy sends, and the sending methods
 * return early unless isMine holds. Calls arrive through ownerRpc, which drops wrong senders and
 * arguments before a handler runs. Position and rotation travel apart from the calls, through the
 * view's write and read streams, and onUpdate eases remote copies towards the last values read.
 * onCreate has to find the view first, since the handlers and streams hang on it.
 */
#include "player/network_character.h"

#include <cmath>
#include <utility>
#include <variant>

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
#include "ui/hud_message.h"

namespace bh {

namespace {
// An all-zero quaternion is no valid rotation; here it marks that none is known yet.
bool isZero(const engine::Quat& q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 0.f; }

// The count is compared first and && stops there on a mismatch, so args[I] is never read past the
// end.
template <class... A, size_t... I>
bool argumentsMatch(const std::vector<net::Value>& args, std::index_sequence<I...>) {
  return args.size() == sizeof...(A) && (std::holds_alternative<A>(args[I]) && ...);
}
}  // namespace

bool NetworkCharacter::isMine() const { return view_ && view_->isMine(); }

bool NetworkCharacter::fromOwner(std::int32_t sender, const char* method) const {
  if (view_ && sender == view_->ownerActor()) return true;
  log().warning("{} for the player of another client dropped", method);
  return false;
}

// A handler that runs only for calls from this player's owner, with the
// arguments it expects.
template <class... A, class F>
void NetworkCharacter::ownerRpc(const char* method, F handler) {
  // method is captured as a plain pointer, so it must outlive the subscription; the string
  // literals passed in onCreate do.
  rpcSubs_.push_back(view_->onRpc(method, [this, method, handler](const net::RpcCall& call) {
    if (!fromOwner(call.sender, method)) return;
    if (!argumentsMatch<A...>(call.args, std::index_sequence_for<A...>{})) {
      log().warning("{} with unexpected arguments dropped", method);
      return;
    }
    [&]<size_t... I>(std::index_sequence<I...>) {
      handler(std::get<A>(call.args[I])...);
    }(std::index_sequence_for<A...>{});
  }));
}

// ------------------------------------------------------------ lifecycle

void NetworkCharacter::onCreate() {
  t = &transform();
  view_ = getComponent<net::NetworkView>();
  if (!view_) {
    log().error("NetworkCharacter on \"{}\" has no network view; nothing is replicated", name());
    // Without a view isMine() stays false, so the senders return early and onUpdate does nothing.
    return;
  }
  if (const net::PlayerState* owner = net::Network::of(context()).player(view_->ownerActor()))
    playerName = owner->nickname;
  if (!nPlayerState) nPlayerState = gameObject().getComponentInChildren<NetworkPlayerState>(true);
  if (!nPlayerState) log().error("NetworkCharacter on \"{}\" has no NetworkPlayerState on its remote body", name());
  if (!playerEffects && nPlayerState) playerEffects = nPlayerState->getComponent<PlayerShotEffectsLink>();
  if (!purchaseController) purchaseController = gameObject().getComponentInChildren<AmmoPurchaseLink>(true);

  ownerRpc<std::vector<std::int32_t>>("SWC", [this](const std::vector<std::int32_t>& indexes) { SWC(indexes); });
  ownerRpc<std::int32_t>("RPC_SetPlayerColor", [this](std::int32_t color) { RPC_SetPlayerColor(color); });
  ownerRpc<std::int32_t>("NPCW", [this](std::int32_t weapon) { NPCW(weapon); });
  ownerRpc<engine::Vec3, engine::Vec3>("NPlayerShot", [this](engine::Vec3 p, engine::Vec3 n) { NPlayerShot(p, n); });
  ownerRpc<net::PlayerRef>("RPC_AmmoBought", [this](net::PlayerRef buyer) { RPC_AmmoBought(buyer); });

  // The writer and the reader below must keep the same order, position and then rotation, as the
  // stream is read back in sequence.
  writeSub_ = view_->writeState().subscribe([this](net::StreamWriter& w) {
    w.write(t->position());
    // Before movement's first step the head rotation is unknown: send the root's.
    w.write(isZero(correctPlayerRot) ? t->rotation() : correctPlayerRot);
  });
  readSub_ = view_->readState().subscribe([this](net::StreamReader& r) {
    const engine::Vec3 position = r.readVec3();
    const engine::Quat rotation = r.readQuat();
    if (r.failed()) return;  // a damaged update changes nothing
    correctPlayerPos = position;
    correctPlayerRot = rotation;
  });
}

void NetworkCharacter::onEnable() {
  // Sent again whenever someone enters, so the newcomer gets the camos too; on copies that are not
  // the owner's the call returns at once.
  enteredSub_ = net::Network::of(context()).playerEntered.subscribe([this](const net::PlayerState&) { SyncWeaponCamos(); });
}

void NetworkCharacter::onStart() {
  SyncWeaponCamos();
  if (!isMine()) return;
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { OnSettingsChanged(); });
  // Only the owner's copy subscribes to settings, and this flag remembers it for onDestroy.
  unregEvent = true;
  OnSettingsChanged();
}

// Pairs with onEnable, so a disabled object does not react to players entering. The RPC and stream
// subscriptions stay until onDestroy.
void NetworkCharacter::onDisable() { enteredSub_.reset(); }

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
  // The share of the gap closed this frame: 0.02 s at a smoothing of 10 gives 0.2, so a gap of 1
  // shrinks to 0.8. The clamp stops a long frame from overshooting the target.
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
  // Indexes go out in the order of List::weaponSKUs, without the names, so only its position tells
  // which weapon an index belongs to.
  for (std::string_view sku : List::weaponSKUs) indexes.push_back(UPlayerPrefs::GetInt(context(), List::camoKey(sku)));
  view_->call("SWC", net::RpcTarget::All, std::move(indexes));
}

void NetworkCharacter::OnSettingsChanged() {
  if (!isMine()) return;
  // The handler has no isMine check, so the owner's copy is coloured by the same call.
  view_->call("RPC_SetPlayerColor", net::RpcTarget::All, UPlayerPrefs::GetInt(context(), SettingsList::player_color_key));
}

void NetworkCharacter::LPlayerChangedWeapon(std::int32_t weapon) {
  if (!isMine()) return;
  view_->call("NPCW", net::RpcTarget::All, weapon);
}

void NetworkCharacter::LPlayerShot(engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (!isMine()) return;
  // Above 1 the effect is thinned out: a shot is sent only when the roll is 0. At 1 or less every
  // shot is sent.
  if (shootEffectFrequency > 1 && random().range(0, shootEffectFrequency) != 0) return;
  view_->call("NPlayerShot", net::RpcTarget::All, hitPoint, hitNormal);
}

void NetworkCharacter::AmmoBought() {
  if (!isMine()) return;
  view_->call("RPC_AmmoBought", net::RpcTarget::All, net::PlayerRef{view_->ownerActor()});
}

// ------------------------------------------------------------ handlers

void NetworkCharacter::SWC(const std::vector<std::int32_t>& indexes) {
  // RpcTarget::All reaches the sender too, whose own copy needs no update of its remote body.
  if (isMine()) return;
  if (nPlayerState) nPlayerState->AssignCamos(indexes);
}

void NetworkCharacter::RPC_SetPlayerColor(std::int32_t color) {
  // The colour comes over the network and is used as an index, so it is checked before any lookup.
  if (color < 0 || static_cast<size_t>(color) >= SettingsList::player_colors.size()) {
    log().warning("RPC_SetPlayerColor with unknown colour {} dropped", color);
    return;
  }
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

void NetworkCharacter::RPC_AmmoBought(const net::PlayerRef& buyer) {
  // The buyer is the owner of this player object (checked on arrival).
  if (buyer.actor != view_->ownerActor()) {
    log().warning("RPC_AmmoBought naming another player than the buyer dropped");
    return;
  }
  // The buyer may have left by now; then the name stored in onCreate is shown.
  const net::PlayerState* player = net::Network::of(context()).player(buyer.actor);
  HUDMessage::Show(context(), (player ? player->nickname : playerName) + " bought max ammo!");
  // There is no isMine check: this runs on every client that gets the call, the buyer's included,
  // and each refills its own player.
  if (purchaseController) purchaseController->GiveAllAmmo();
}

}  // namespace bh

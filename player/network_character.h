#pragma once
// On the root of every player object: replicates the root's position and the
// head rotation from the owner to every other copy, smooths the copies
// towards what arrives, and relays the owner's player colour, weapon
// camouflages, weapon changes, shots and max-ammo purchases.
//
// State stream (owner writes, the others read), about ten times a second:
// root world position (x, y, z), then correctPlayerRot (x, y, z, w).
//
// Remote calls, all to everyone (the sender runs its own handler at once),
// accepted only from the client that owns this player object:
//   SWC (int array)            camouflage index per weapon; other copies
//   RPC_SetPlayerColor (int)   every copy: remote body material, minimap colour
//   NPCW (int)                 newly equipped weapon; other copies
//   NPlayerShot (Vec3, Vec3)   a relayed shot; other copies
//   RPC_AmmoBought (player)    "<name> bought max ammo!", then max ammo for all
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "settings/suit_parts.h"

namespace bh::net {
class NetworkView;
struct PlayerRef;
}  // namespace bh::net
namespace bh::render {
class MeshRenderer;
class SpriteRenderer;
}  // namespace bh::render

namespace bh {

class NetworkPlayerState;
class PlayerShotEffectsLink;
class AmmoPurchaseLink;

class NetworkCharacter : public engine::Component {
 public:
  NetworkPlayerState* nPlayerState = nullptr;         // the remote body's state
  PlayerShotEffectsLink* playerEffects = nullptr;     // beside nPlayerState; may be missing
  AmmoPurchaseLink* purchaseController = nullptr;     // on the rig; may be missing
  engine::Transform* t = nullptr;                     // the root, on creation
  engine::Transform* showRotation = nullptr;          // part of the remote body showing the head rotation
  float smoothTimePosition = 5.f;                     // position smoothing rate per second
  float smoothTimeRotation = 7.f;                     // rotation smoothing rate per second
  engine::Vec3 correctPlayerPos{0.f};                 // latest received position (remote copies)
  // Owner: head rotation, written by movement each fixed step. Remote
  // copies: latest received. All zero until first written.
  engine::Quat correctPlayerRot{0.f, 0.f, 0.f, 0.f};
  std::int32_t shootEffectFrequency = 1;              // 1 in N shots is relayed
  std::string playerName;                             // the owner's name
  bool unregEvent = false;                            // subscribed to the settings-saved event
  render::MeshRenderer* networkRenderer = nullptr;    // takes the player colour material
  engine::Ref<engine::GameObject> suitRoot;           // so do its model's suit parts (SuitParts)
  render::SpriteRenderer* minimapRenderer = nullptr;  // takes the player colour

  // Owner's copy: sends SWC with the stored camouflage of every weapon.
  void SyncWeaponCamos();
  // Owner's copy: sends RPC_SetPlayerColor with the stored player colour.
  void OnSettingsChanged();
  void LPlayerChangedWeapon(std::int32_t weapon);
  // Relays one shot in shootEffectFrequency.
  void LPlayerShot(engine::Vec3 hitPoint, engine::Vec3 hitNormal);
  void AmmoBought();

  // The handlers.
  void SWC(const std::vector<std::int32_t>& indexes);
  void RPC_SetPlayerColor(std::int32_t color);
  void NPCW(std::int32_t weapon);
  void NPlayerShot(engine::Vec3 hitPoint, engine::Vec3 hitNormal);
  void RPC_AmmoBought(const net::PlayerRef& buyer);

  bool isMine() const;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  SuitParts suit_;
  net::NetworkView* view_ = nullptr;
  std::vector<engine::Subscription> rpcSubs_;
  engine::Subscription writeSub_, readSub_, settingsSub_, enteredSub_;
};

}  // namespace bh

#pragma once
// On the root of every player object: the downed, revive and bleed-out
// state of that player, shared by remote calls whose progress counters run
// on every client.
//
//   NPD            the owner went down: every copy starts bleeding out,
//                  takes the downed layers (rig 17, body 18) and the tag
//                  "DownedPlayer", and the master checks for the match end
//   NRP (bool)     someone starts (true) or stops (false) reviving this player
//   NPR            the revive finished: standing again (layers 13/14, tag
//                  "Player"); the owner's health is restored
//   NPB            the player bled out: the owner removes its player object
//                  everywhere and watches through the room camera
//
// Each frame every copy advances the revive progress (while someone revives,
// at the local player's revive speed; bleed-out paused) or the bleed-out
// progress; the first client to reach 100 sends NPR or NPB and the others
// follow. NPD is only accepted from the owner; the others come from any
// client and are checked against this copy's state (their handlers
// tolerate repeats): NRP(true) only for a downed player from a standing
// player within kReviveReach of the body, NRP(false) only from that
// reviver; NPR only for a downed player whose revive was started here (each
// client counts at its own local player's speed, so any started revive may
// be the one that finished elsewhere), or from a new master within
// kLatencySlack seconds of the change; NPB only when the bleed-out here is
// within kLatencySlack seconds of done, or the room says "gameover".
// Anything else is refused and logged.
//
// On a change of master the new master alone sends NPR, and only for
// players who are down.
//
// A revive pays the reviver (the client that started it): a revive and
// List::pointsForRevive points on its local score, also when another
// client's counter got to 100 first. Stopping a revive is only sent by the
// client that is reviving, so walking away from a body someone else revives
// does not cancel that revive.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/partners.h"
#include "platform/engine/ref.h"

namespace bh::net {
class NetworkView;
}

namespace bh {

class GameController;
class NetworkPlayerState;
class PlayerHealth;
class PlayerScore;
class PlayersSetup;

class ReviveController : public engine::Component {
 public:
  static constexpr const char* kDownedTag = "DownedPlayer";
  static constexpr const char* kAliveTag = "Player";

  engine::Ref<engine::GameObject> networkPlayer;  // remote body child (layer 14 alive, 18 downed)
  engine::Ref<engine::GameObject> localPlayer;    // local rig child (layer 13 alive, 17 downed)
  NetworkPlayerState* networkPlayerState = nullptr;
  PlayerHealth* localPlayerHealth = nullptr;
  GameController* gameController = nullptr;  // on "Controller", when first active
  // Tagged "PlayerScore": the local score, which may come after this object.
  engine::TaggedPartner<PlayerScore> playerScore{"PlayerScore"};
  PlayersSetup* playersSetup = nullptr;      // on "Controller", when first active
  float reviveSpeedNormal = 20.f;            // revive progress per second
  float reviveSpeedUpgraded = 60.f;          // with the hands perk
  bool gettingRevived = false;
  float reviveProgress = 0.f;                // 0..100
  bool bleedingOut = false;                  // the player is down
  float bleedoutProgress = 0.f;              // 0..100
  float bleedoutSpeed = 3.f;                 // bleed-out progress per second
  bool thisClientRevives = false;            // this client's local player is reviving
  bool hasBledOutOnce = false;               // the bleed-out message was shown

  bool GettingRevived() const { return gettingRevived; }

  // Owner's copy: tells everyone this player went down.
  void Downed();
  // This client's local player starts (true) or stops (false) reviving.
  void RevivePlayer(bool revive);
  // The revive finished on this client's counter (or the master changed).
  void Revived();
  // The bleed-out finished on this client's counter, or the match ended.
  void BledOut();

  // The handlers.
  void NPD();
  void NRP(bool revive);
  void NPR();
  void NPB();
  // Every client, every player object: a new master revives everybody.
  void MasterChanged();

  bool isMine() const;
  // The owner's name as the room knows it.
  std::string ownerName() const;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  // Room in distance (units) from the body to a reviver's player root: the
  // body's revive trigger plus the smoothing of a moving copy.
  static constexpr float kReviveReach = 6.f;
  // Seconds of counter progress by which clients may differ (latency).
  static constexpr float kLatencySlack = 2.f;

  bool standingBeside(std::int32_t actor) const;
  bool fromNewMaster(std::int32_t actor) const;
  bool matchOver() const;
  void setDownedLook(bool isDowned);
  // A revive and its points on this client's score.
  void payReviver();

  net::NetworkView* view_ = nullptr;
  std::int32_t reviverActor_ = 0;   // who started the running revive
  double masterChangedAt_ = -1.0;   // game time of the last change of master
  std::vector<engine::Subscription> rpcSubs_;
  engine::Subscription gameOverSub_, masterSub_;
};

}  // namespace bh

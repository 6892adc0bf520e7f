#pragma once
// A robot's health. A hit is decided on the client of the player who made
// it (TakeDamage): that client pays its own player the hit points (and the
// kill points and a kill for a killing hit) and tells every client with
// RegisterRobotDamage, which lowers the health everywhere, splatters oil,
// slows and sparks a badly hurt robot and, at zero, blows it up, disables it
// and counts the round's kill once per robot on each client.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::net {
class NetworkView;
}

namespace bh {

class PlayerScore;
class RobotSetup;
class RobotEffects;
class RobotAnimations;
class RobotSounds;
class PathFollowing;

class RobotHealth : public engine::Component {
 public:
  // Hits of this much damage or more are ignored (no points, no damage).
  static constexpr float kIgnoredDamage = 1000.f;

  float currentHealth = 0.f;  // set when enabled
  bool dead = false;
  float hurtThresholdInPercent = 20.f;  // of a regular robot's full health
  std::int32_t pointsForHit = 10;
  std::int32_t pointsForBodyKill = 60;
  std::int32_t pointsForHeadKill = 100;
  engine::Vec3 pointOffset{0.f, 1.3f, 0.f};  // where the earned points show
  // The local player's score (tagged "PlayerScore"); may be absent.
  engine::Ref<PlayerScore> playerScore;

  // A hit by this client's player.
  void TakeDamage(float _damage, bool _headshot);
  // Badly hurt: below hurtThresholdInPercent of a regular robot's health.
  bool badlyHurt() const;

  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void RegisterRobotDamage(float damage, bool headshot);
  PlayerScore* localScore();
  void pay(PlayerScore& score, std::int32_t points);

  net::NetworkView* view_ = nullptr;
  RobotSetup* setup_ = nullptr;
  RobotEffects* effects_ = nullptr;
  RobotAnimations* animations_ = nullptr;
  RobotSounds* sounds_ = nullptr;
  PathFollowing* follower_ = nullptr;
  engine::Subscription damageSub_;
};

}  // namespace bh

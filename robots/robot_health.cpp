#include "robots/robot_health.h"

#include <cmath>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "robots/path_following.h"
#include "robots/robot_damage_budget.h"
#include "robots/robot_effects.h"
#include "robots/robot_names.h"
#include "robots/robot_setup.h"
#include "robots/robot_sounds.h"

namespace bh {

namespace {
// The only damage any hit can carry; the same rule guards the remote call,
// so another client cannot heal a robot or kill it outright.
bool acceptable(float damage) { return std::isfinite(damage) && damage >= 0.f && damage < RobotHealth::kIgnoredDamage; }
}  // namespace

void RobotHealth::onCreate() {
  view_ = getComponent<net::NetworkView>();
  setup_ = getComponent<RobotSetup>();
  effects_ = getComponent<RobotEffects>();
  sounds_ = getComponent<RobotSounds>();
  follower_ = getComponent<PathFollowing>();
  localScore();
  if (!view_) {
    log().error("robot '{}' has no network view; its damage cannot be shared", name());
    return;
  }
  // Any client's player may hit a robot; each sender's damage is bounded
  // per second by what the game's strongest weapon can deal.
  damageSub_ = view_->onRpcFromAnyone<float, bool>(
      robot_names::kRegisterRobotDamage,
      [this](const net::RpcCall& call, float damage, bool headshot) {
        // This client's own hits are its own business; others' are bounded.
        const bool own = call.sender == net::Network::of(context()).localActor();
        const float admitted = own ? damage : RobotDamageBudget::Admit(context(), call.sender, damage, clock().time);
        if (admitted > 0.f) RegisterRobotDamage(admitted, headshot);
      },
      net::rpc::floatIn(0.f, std::nextafter(kIgnoredDamage, 0.f)));
}

void RobotHealth::onDestroy() { damageSub_.reset(); }

void RobotHealth::onEnable() {
  const auto& rounds = RobotController::shared(context());
  currentHealth = setup_ && setup_->isBoss ? rounds.BossHealthThisRound : rounds.robotHealthThisRound;
  dead = false;
}

// The score object of this client's player can appear after the robot
// (a player who joins or respawns later), so a missing one is looked up again.
PlayerScore* RobotHealth::localScore() {
  if (PlayerScore* s = playerScore.get()) return s;
  if (engine::GameObject* o = context().scenes().findWithTag(robot_names::kPlayerScore))
    playerScore = engine::makeRef(o->getComponent<PlayerScore>());
  return playerScore.get();
}

void RobotHealth::pay(PlayerScore& score, std::int32_t points) {
  score.ChangePoints(points);
  PlayerScore::ShowPoints(context(), transform().position() + pointOffset, points);
}

void RobotHealth::TakeDamage(float _damage, bool _headshot) {
  if (!acceptable(_damage) || dead) return;
  if (PlayerScore* score = localScore()) {
    const RobotController* director = RobotController::shared(context()).Instance.get();
    const std::int32_t multiplier = director ? director->rules().PointsHitMultiplier : 1;
    pay(*score, pointsForHit * multiplier);
    if (currentHealth - _damage <= 0.f) {
      pay(*score, _headshot ? pointsForHeadKill : pointsForBodyKill);
      score->Kills(score->Kills() + 1);
    }
  }
  if (view_) view_->call(robot_names::kRegisterRobotDamage, net::RpcTarget::All, _damage, _headshot);
}

void RobotHealth::RegisterRobotDamage(float damage, bool /*headshot*/) {
  if (!acceptable(damage)) return;  // refused on arrival
  auto& rounds = RobotController::shared(context());
  if (dead || rounds.joinedThisRound) return;
  if (effects_) effects_->Splatter();
  if (sounds_) sounds_->PlayHitSound();
  currentHealth -= damage;
  if (currentHealth <= 0.f) {
    currentHealth = 0.f;
    dead = true;
    if (sounds_) {
      sounds_->StopSparksSound();
      sounds_->StopBaseSound();
      sounds_->PlayExplosionSound();
    }
    if (effects_) effects_->DeathEffect();
    if (setup_) setup_->DisableComponents();
    RobotController::AddKillsThisRound(context(), 1);
    return;
  }
  if (badlyHurt()) {
    if (effects_) effects_->HurtEffect();
    if (sounds_) sounds_->PlaySparksSound();
    if (follower_) follower_->RobotGotHurt();
  }
}

bool RobotHealth::badlyHurt() const {
  // Measured against the regular robot's health, also for the boss, which
  // therefore sparks only when it is almost destroyed.
  const float regular = RobotController::shared(context()).robotHealthThisRound;
  return regular > 0.f && currentHealth / regular < hurtThresholdInPercent / 100.f;
}

}  // namespace bh

/*
 * Steers the players of a running match: begin starts the clients and waits for full health, then
 * the other methods find a player's object on one client to read, move, hurt or revive with. A
 * single index means that client's own player.
 */
#include "tests/player/health_lab.h"

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "player/player_health.h"
#include "player/revive_controller.h"

namespace bh::test {

void HealthMatch::begin(int clients) {
  start(clients);
  // A fatal failure inside start ends only start, so it has to be checked here before waiting for
  // the players.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runUntil(
      [&] {
        for (int i = 0; i < clients; ++i)
          if (!health(i) || health(i)->currentHealth != health(i)->normalHealth) return false;
        return true;
      },
      1.0));
}

engine::GameObject* HealthMatch::playerOn(int i, int owner) { return copyOf(i, actor(owner)); }

ReviveController* HealthMatch::revive(int i, int owner) {
  engine::GameObject* o = playerOn(i, owner);
  return o ? o->getComponent<ReviveController>() : nullptr;
}

PlayerHealth* HealthMatch::health(int i) {
  engine::GameObject* o = playerOn(i, i);
  return o ? o->getComponentInChildren<PlayerHealth>() : nullptr;
}

void HealthMatch::place(int i, engine::Vec3 p) { playerOn(i, i)->transform().setPosition(p); }

// The closing wait has a condition that is never true, so it runs its full 0.5.
void HealthMatch::standNextTo(int reviver, int downed) {
  const engine::Vec3 at = playerOn(downed, downed)->transform().position();
  place(reviver, at + engine::Vec3{1.f, 0.f, 0.f});
  // The position stream and the trigger both need a few frames.
  runUntil([&] { return false; }, 0.5);
}

void HealthMatch::knockDown(int i) {
  PlayerHealth* h = health(i);
  ASSERT_NE(h, nullptr);
  // Deals one point more than is left, for example 41 at a health of 40.
  h->TakeDamage(h->currentHealth + 1.f);
  step();
}

void HealthMatch::holdRevive(int i, bool hold) {
  Global::SetMouseLocked(ctx(i), true);  // playing, not in a menu
  auto& raw = input::inputState(ctx(i));
  if (hold)
    raw.pressKey(input::Key::F);
  else
    raw.releaseKey(input::Key::F);
}

}  // namespace bh::test

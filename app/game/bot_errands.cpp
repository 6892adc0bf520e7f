// The bot's shopping: which purchase it wants, where it stands to make it,
// and the interact key it presses while looking at the station's control.
// It buys through the same world controls and key a person uses; nothing
// here touches the points or the weapons directly.
#include "app/game/bot_brain.h"

#include <algorithm>
#include <limits>

#include "app/game/bot_geometry.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/pathfinding/path_service.h"
#include "platform/physics/physics.h"
#include "platform/ui/selectable.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#ifdef BH_HAVE_ECONOMY
#include "economy/inventory.h"
#include "economy/upgrade_controller.h"
#include "economy/world_ui_action.h"
#endif
#include "player/revive_controller.h"
#ifdef BH_HAVE_WEAPONS
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_controller.h"
#endif

namespace bh::game {

using namespace bot;

// Rounds held, magazines included, as a share of what the carried guns can hold together. A gun
// with 36 of 150 rounds and an empty one of 120 give 36 / 270, about 13 percent. guns counts only
// objects with a WeaponAmmunition; with nothing to measure the share is 1, so the bot does not
// think it is short of ammo.
float BotBrain::ammoShare(std::size_t& guns) const {
  guns = 0;
#ifdef BH_HAVE_WEAPONS
  if (!weapons_) return 1.f;
  long have = 0, full = 0;
  for (const auto& gun : weapons_->availableWeapons) {
    const engine::GameObject* object = gun.get();
    const auto* ammo = object ? object->getComponent<WeaponAmmunition>() : nullptr;
    if (!ammo) continue;
    ++guns;
    have += ammo->ammoLeft + ammo->bulletsInClip;
    full += ammo->maxAmmo + ammo->clipSize;
  }
  return full > 0 ? static_cast<float>(have) / static_cast<float>(full) : 1.f;
#else
  return 1.f;
#endif
}

// Probes eight directions, 45 degrees apart, and keeps the walkable point nearest to its probe. On
// false, standAt is unchanged. It needs a grid, so no errand starts on a map without one.
bool BotBrain::standPoint(const engine::GameObject& control, engine::Vec3& standAt) const {
  const auto graph = nav::PathService::of(context()).graph();
  if (!graph || !rig_) return false;
  const engine::Vec3 at = control.transform().position();
  const int from = graph->nearestWalkable(rig_->transform().position());
  if (from < 0) return false;
  physics::Physics& physics = physics::Physics::of(context());
  // The open side of the station: the direction in which a point at the
  // stand-off distance is walkable, reachable and not behind the wall the
  // control hangs on.
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (int i = 0; i < 8; ++i) {
    const engine::Vec3 d = turnedAboutUp(engine::kForward, 45.f * static_cast<float>(i));
    const engine::Vec3 probe = at + d * stationStandOff;
    if (physics.raycast(at, d, stationStandOff, sightMask)) continue;
    // Searches 1.5 units below the control, nearer the floor, since a control at hand height could
    // otherwise match a cell on another level.
    const int cell = graph->nearestWalkable({probe.x, at.y - 1.5f, probe.z});
    if (cell < 0 || graph->region(cell) != graph->region(from)) continue;
    const engine::Vec3 point = graph->cellCenter(cell);
    const float off = flatDistance(point, probe);
    // nearestWalkable may answer with a cell far from the probe. With cells of 0.5 units, anything
    // more than 0.75 away is refused.
    if (off > graph->cellSize() * 1.5f) continue;
    if (off < best) {
      best = off;
      standAt = point;
      found = true;
    }
  }
  return found;
}

namespace {

bool isDoor(const std::string& sku) { return sku.find("OBSTACLE") != std::string::npos; }
bool isWallGun(const std::string& sku) {
  return sku.rfind("WEAPON_", 0) == 0 && sku.find("MELEE") == std::string::npos && sku != "WEAPON_UPGRADE";
}

}  // namespace

bool BotBrain::teamMateAt(engine::Vec3 point, float radius) const {
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag(ReviveController::kAliveTag)) {
    const auto* controller = o->getComponent<ReviveController>();
    if (!controller || controller->isMine()) continue;
    if (flatDistance(o->transform().position(), point) < radius) return true;
  }
  return false;
}

std::vector<std::string> BotBrain::wants(float share, std::size_t guns) const {
  std::vector<std::string> wanted;
#ifdef BH_HAVE_ECONOMY
  // Running dry comes first; a wall gun is the cheaper refill while it has room for one.
  if (share < ammoRefillBelow) wanted.push_back("AMMO");
  const std::size_t carry = weapons_ ? static_cast<std::size_t>(std::max(weapons_->carryAmount, 1)) : 1;
  if (guns < carry) {
    // A free hand is filled before anything else is bought.
    wanted.push_back("GUN");
    return wanted;
  }
  // What lasts: the health perk, doors to new stations, the gun in hand's
  // next level, then the other perks a fighter uses. While the guns run low
  // the points are kept for max ammo.
  // Alone, nobody else buys max ammo: it keeps more back.
  const bool team = teamMateAt(rig_->transform().position(), 1e6f);
  if (share >= (team ? 0.4f : 0.5f)) {
    wanted.push_back("UPGRADE_PERK_HEALTH");
    wanted.push_back("DOOR");
    wanted.push_back("BETTER_GUN");
    wanted.push_back("WEAPON_UPGRADE");
    wanted.push_back("UPGRADE_PERK_SPEED");
    wanted.push_back("UPGRADE_PERK_CARRY");
    if (team) wanted.push_back("UPGRADE_PERK_HANDS");
  }
#else
  (void)share, (void)guns;
#endif
  return wanted;
}

bool BotBrain::pickErrand() {
#ifdef BH_HAVE_ECONOMY
  const double now = clock().time;
  if (now < nextErrandTime_) return false;
  nextErrandTime_ = now + 1.0;  // look again in a second
  const Inputs::Shared& in = Inputs::shared(context());
  const std::int32_t points = in.localPlayerPoints;
  std::size_t guns = 0;
  const float share = ammoShare(guns);
  if (guns == 0 || !weapons_) return false;
  const auto* upgrades = rig_->getComponent<UpgradeController>();

  // What the gun in hand is (its next level is worth buying unless it is the starting pistol beside a better one).
  std::string inHand;
  if (const engine::GameObject* active = weapons_->activeWeapon.get())
    if (const auto* builder = active->getComponent<WeaponBuilder>()) inHand = builder->weaponName;

  std::int32_t worstPrice = 0;
  worstGun(worstPrice);

  // The stations stay put while the wants are weighed: look them up once.
  const std::vector<WorldUIAction*> actions = context().scenes().findObjectsOfType<WorldUIAction>(true);
  for (const std::string& want : wants(share, guns)) {
    engine::GameObject* bestControl = nullptr;
    engine::Vec3 bestStand{0.f};
    float bestScore = std::numeric_limits<float>::max();
    std::string bestSku;
    bool bestHold = false;
    for (WorldUIAction* action : actions) {
      const WorldUIAction::Operation op = WorldUIAction::parse(action->operation);
      const bool hold = op == WorldUIAction::Operation::StartUpgrade;
      if (!hold && op != WorldUIAction::Operation::EventRequestPurchase) continue;
      const std::string& sku = action->sku;
      std::int32_t price = Inventory::ReturnPointsPrice(sku);
      std::int32_t keep = 0;  // what must be left after it
      if (want == "AMMO") {
        if (sku != "AMMO") continue;
      } else if (want == "GUN" || want == "BETTER_GUN") {
        if (hold || !isWallGun(sku)) continue;
        // A better gun replaces the worst one carried: worth it for a clearly dearer gun.
        if (want == "BETTER_GUN") {
          if (price < worstPrice + 150) continue;
          keep = spendReserve;
        }
        engine::GameObject* weapon = Inventory::ReturnWeapon(context(), sku);
        if (!weapon) continue;
        const auto& carried = weapons_->availableWeapons;
        if (std::any_of(carried.begin(), carried.end(), [&](const auto& w) { return w.get() == weapon; })) continue;
      } else if (want == "DOOR") {
        if (hold || !isDoor(sku)) continue;
        keep = spendReserve;
      } else if (want == "WEAPON_UPGRADE") {
        if (!hold || sku.find("WEAPON") == std::string::npos || !upgrades || inHand.empty()) continue;
        if (guns > 1 && inHand == "WEAPON_PISTOL_01") continue;
        const int level = std::clamp(in.currentWeaponCurrentUpgradeLevel, 0, 5);
        if (level >= upgrades->weaponMaxUpgradeLevel) continue;
        price = upgrades->weaponUpgradePricesInt[static_cast<std::size_t>(level)];
        keep = spendReserve;
      } else {  // a perk
        if (!hold || sku != want || !upgrades) continue;
        const bool owned = (want.find("HEALTH") != std::string::npos && upgrades->ownHealthPerk) ||
                           (want.find("SPEED") != std::string::npos && upgrades->ownSpeedPerk) ||
                           (want.find("CARRY") != std::string::npos && upgrades->ownCarryPerk) ||
                           (want.find("HANDS") != std::string::npos && upgrades->ownHandsPerk);
        if (owned) continue;
        keep = spendReserve;
      }
      if (price + keep > points) continue;
      if (const auto* control = action->gameObject().getComponent<ui::Selectable>(); control && !control->interactable())
        continue;  // locked
      engine::Vec3 stand{0.f};
      if (!standPoint(action->gameObject(), stand)) continue;
      // A team-mate already at a door is buying it: one of them pays.
      if (isDoor(sku) && teamMateAt(stand, 2.5f)) continue;
      const float distance = flatDistance(rig_->transform().position(), stand);
      // Doors: the cheapest first; guns: the dearest it can pay for; the rest: the nearest.
      float score = distance;
      if (want == "DOOR") score = static_cast<float>(price) + distance * 0.01f;
      if (want == "BETTER_GUN" || (want == "GUN" && share >= gunBuyBelow))
        score = -static_cast<float>(price) + distance * 0.01f;
      if (score < bestScore) {
        bestScore = score;
        bestControl = &action->gameObject();
        bestStand = stand;
        bestSku = sku;
        bestHold = hold;
      }
    }
    if (!bestControl) continue;
    errand_ = std::make_unique<Errand>();
    errand_->sku = bestSku;
    errand_->hold = bestHold;
    errand_->replaceWorst = want == "BETTER_GUN";
    errand_->control = engine::makeRef(bestControl);
    errand_->standAt = bestStand;
    errand_->startedAt = now;
    path_.clear();
    log().info("bot: off to buy {} ({} points, ammo {:.0f}%)", bestSku, points, share * 100.f);
    return true;
  }
#endif
  return false;
}

void BotBrain::endErrand(bool bought, double retryAfter) {
  if (errand_) log().info("bot: {} {}", bought ? "bought" : "gave up on", errand_->sku);
  if (interactHeld_) input::inputState(context()).releaseKey(input::Key::E);
  interactHeld_ = false;
  errand_.reset();
  path_.clear();
  // A purchase is followed by a look at the new state; a failure waits.
  nextErrandTime_ = clock().time + (bought ? 1.0 : retryAfter);
}

bool BotBrain::runErrand() {
  if (!errand_) return false;
  Errand& e = *errand_;
  const double now = clock().time;
  input::InputState& keys = input::inputState(context());
  const Inputs::Shared& in = Inputs::shared(context());
  std::size_t guns = 0;
  ammoShare(guns);
  // Paid (the points went down) or given (a gun more): done. Checked first,
  // since a bought door takes its control away.
  if (e.presses > 0 && (in.localPlayerPoints < e.pointsBefore || guns != e.gunsBefore)) {
    endErrand(true);
    return false;
  }
  engine::GameObject* control = e.control.get();
  if (e.hold && interactHeld_) {
    // A hold-to-buy: E stays down until the bar is full (the price is taken
    // then); a hold that did not start, or takes too long, is let go.
    const bool started = in.buyingUpgrade || now - e.heldSince < 0.3;
    if (control && started && now - e.heldSince < holdTimeout) {
      activity_ = Activity::Shopping;
      setStick(engine::kZero);
      return true;
    }
    keys.releaseKey(input::Key::E);
    interactHeld_ = false;
    e.pressedAt = now;
  } else if (interactHeld_) {
    // A press lasts one frame: down, then up the next.
    keys.releaseKey(input::Key::E);
    interactHeld_ = false;
  }
  if (!control || now - e.startedAt > errandTimeout) {
    endErrand(false);
    return false;
  }
  activity_ = Activity::Shopping;
  if (e.presses > 0 && e.pressedAt >= 0 && now - e.pressedAt < 0.4) {  // waiting to see it take
    setStick(engine::kZero);
    return true;
  }
  if (e.presses >= 3) {
    endErrand(false);
    return false;
  }

  const engine::Vec3 here = rig_->transform().position();
  const engine::Vec3 button = control->transform().position();
  lookAtPoint_ = true;
  lookPoint_ = button;
  if (flatDistance(here, e.standAt) > 0.6f) {
    walkTowards(e.standAt, false);
    if (path_.empty() && now >= nextPathTime_) {  // no way there
      endErrand(false);
      return false;
    }
    return true;
  }
  setStick(engine::kZero);
  path_.clear();
  if (e.replaceWorst) {
    // The gun in hand is the one a new gun replaces: the worst one first.
    std::int32_t price = 0;
    engine::GameObject* worst = worstGun(price);
    if (worst && weapons_->activeWeapon.get() != worst) {
      if (!weapons_->changingWeapons && now >= nextSwitchTime_) {
        Inputs::shared(context()).trySwitchWeapon = true;
        nextSwitchTime_ = now + switchInterval;
      }
      return true;
    }
  }
  const engine::Vec3 forward = camera_ ? camera_->transform().forward() : rig_->transform().forward();
  if (angleBetween(forward, button - eye()) <= pressAimTolerance) {
    keys.pressKey(input::Key::E);
    interactHeld_ = true;
    e.pointsBefore = in.localPlayerPoints;
    e.gunsBefore = guns;
    e.pressedAt = now;
    e.heldSince = now;
    ++e.presses;
  }
  return true;
}

}  // namespace bh::game

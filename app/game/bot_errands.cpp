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
#include "economy/world_ui_action.h"
#endif
#ifdef BH_HAVE_WEAPONS
#include "weapons/weapon_ammunition.h"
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

// Looks for a station at most once a second, and later after a failed errand. Each wish is tried
// in turn, and the nearest station that is affordable, unlocked and reachable becomes the errand.
// A wish without such a station gives way to the next.
bool BotBrain::pickErrand() {
#ifdef BH_HAVE_ECONOMY
  const double now = clock().time;
  if (now < nextErrandTime_) return false;
  nextErrandTime_ = now + 1.0;  // look again in a second
  const std::int32_t points = Inputs::shared(context()).localPlayerPoints;
  std::size_t guns = 0;
  const float share = ammoShare(guns);
  // Also guards weapons_: ammoShare reports no guns when it is null, so the code below may use it
  // freely.
  if (guns == 0) return false;

  // What it wants, most wanted first.
  std::vector<std::string> wanted;
  if (share < ammoRefillBelow) wanted.push_back("AMMO");
  const std::size_t carry = weapons_ ? static_cast<std::size_t>(std::max(weapons_->carryAmount, 1)) : 1;
  // With the defaults, one gun and room for two, a share of 0.2 asks for ammo and then a weapon,
  // while 0.5 asks only for a weapon.
  if (guns < carry && share < gunBuyBelow) wanted.push_back("WEAPON");

  for (const std::string& want : wanted) {
    engine::GameObject* bestControl = nullptr;
    engine::Vec3 bestStand{0.f};
    float bestDistance = std::numeric_limits<float>::max();
    std::string bestSku;
    for (WorldUIAction* action : context().scenes().findObjectsOfType<WorldUIAction>(true)) {
      if (WorldUIAction::parse(action->operation) != WorldUIAction::Operation::EventRequestPurchase) continue;
      const std::string& sku = action->sku;
      if (want == "AMMO" ? sku != "AMMO" : (sku.rfind("WEAPON_", 0) != 0 || sku.find("MELEE") != std::string::npos))
        continue;
      if (Inventory::ReturnPointsPrice(sku) > points) continue;
      if (want == "WEAPON") {
        engine::GameObject* weapon = Inventory::ReturnWeapon(context(), sku);
        if (!weapon) continue;
        const auto& carried = weapons_->availableWeapons;
        // A gun it already carries would not fill the free slot, so that station is passed over.
        if (std::any_of(carried.begin(), carried.end(), [&](const auto& w) { return w.get() == weapon; })) continue;
      }
      if (const auto* control = action->gameObject().getComponent<ui::Selectable>(); control && !control->interactable())
        continue;  // locked
      engine::Vec3 stand{0.f};
      if (!standPoint(action->gameObject(), stand)) continue;
      const float distance = flatDistance(rig_->transform().position(), stand);
      if (distance < bestDistance) {
        bestDistance = distance;
        bestControl = &action->gameObject();
        bestStand = stand;
        bestSku = sku;
      }
    }
    if (!bestControl) continue;
    errand_ = std::make_unique<Errand>();
    errand_->sku = bestSku;
    errand_->control = engine::makeRef(bestControl);
    errand_->standAt = bestStand;
    errand_->startedAt = now;
    // Drops any hunting route, so the first walk plans straight to the station.
    path_.clear();
    log().info("bot: off to buy {} ({} points, ammo {:.0f}%)", bestSku, points, share * 100.f);
    return true;
  }
#endif
  return false;
}

// Destroys the errand, so a caller holding a reference to it must return at once, as runErrand
// does. The key is released here too, because an errand can end between press and release, for
// instance when the player goes down.
void BotBrain::endErrand(bool bought) {
  if (errand_) log().info("bot: {} {}", bought ? "bought" : "gave up on", errand_->sku);
  if (interactHeld_) input::inputState(context()).releaseKey(input::Key::E);
  interactHeld_ = false;
  errand_.reset();
  path_.clear();
  // A purchase is followed by a look at the new state; a failure waits.
  nextErrandTime_ = clock().time + (bought ? 1.0 : 20.0);
}

bool BotBrain::runErrand() {
  if (!errand_) return false;
  Errand& e = *errand_;
  const double now = clock().time;
  input::InputState& keys = input::inputState(context());
  // A press lasts one frame: down, then up the next.
  if (interactHeld_) {
    keys.releaseKey(input::Key::E);
    interactHeld_ = false;
  }
  engine::GameObject* control = e.control.get();
  // The time limit runs from the start of the errand, including any pauses for fights.
  if (!control || now - e.startedAt > errandTimeout) {
    endErrand(false);
    return false;
  }
  const Inputs::Shared& in = Inputs::shared(context());
  std::size_t guns = 0;
  ammoShare(guns);
  // The purchase is judged by its effects: fewer points than before the last press, or a different
  // number of guns. This comes before the wait and the limit of three presses, so a late success
  // of the third press still counts.
  if (e.presses > 0 && (in.localPlayerPoints < e.pointsBefore || guns != e.gunsBefore)) {
    endErrand(true);
    return false;
  }
  if (e.presses > 0 && e.pressedAt >= 0 && now - e.pressedAt < 0.4) {  // waiting to see it take
    setStick(engine::kZero);
    return true;
  }
  if (e.presses >= 3) {
    endErrand(false);
    return false;
  }

  activity_ = Activity::Shopping;
  const engine::Vec3 here = rig_->transform().position();
  const engine::Vec3 button = control->transform().position();
  lookAtPoint_ = true;
  lookPoint_ = button;
  // Looks at the button while still walking, so the aim is often nearly settled on arrival.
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
  const engine::Vec3 forward = camera_ ? camera_->transform().forward() : rig_->transform().forward();
  // The view turns only in onFixedUpdate, so this may take several frames; until then the bot
  // stands still and keeps looking.
  if (angleBetween(forward, button - eye()) <= pressAimTolerance) {
    keys.pressKey(input::Key::E);
    interactHeld_ = true;
    // Taken anew at every press, so the check above compares with the state just before the latest
    // one.
    e.pointsBefore = in.localPlayerPoints;
    e.gunsBefore = guns;
    e.pressedAt = now;
    ++e.presses;
  }
  return true;
}

}  // namespace bh::game

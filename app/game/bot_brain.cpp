/*
 * Plays one client's player by writing into the same shared Inputs that a person's keys and mouse
 * would fill. On a normal frame onUpdate binds the rig, scans the robots, picks one activity from
 * a priority chain, sets the stick and a look point, and finishes with handleWeapon. The view
 * itself turns in onFixedUpdate, which steers towards the look point that the last onUpdate left
 * behind. Walking goes through walkTowards, planPath and followPath, which share path_,
 * nextWaypoint_ and the progress timer. addTo sets a bot up and has to supply the seed before
 * onCreate runs.
 */
#include "app/game/bot_brain.h"

#include <algorithm>
#include <cmath>

#include "app/game/bot_geometry.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/list.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/pathfinding/grid_search.h"
#include "platform/pathfinding/path_service.h"
#include "platform/physics/physics.h"
#include "platform/store/shop_store.h"
#include "player/dmg_pole.h"
#include "player/network_player_state.h"
#include "player/player_movement.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "robots/robot_health.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#ifdef BH_HAVE_WEAPONS
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_controller.h"
#endif
#ifdef BH_HAVE_ECONOMY
#include "economy/inventory.h"
#endif

namespace bh::game {

using namespace bot;

namespace {

// Depth-first search that tests the root itself before its children, so the first match in
// hierarchy order wins; null when nothing below carries the tag.
engine::GameObject* findTagged(engine::Transform& root, std::string_view tag) {
  if (root.gameObject().compareTag(tag)) return &root.gameObject();
  for (engine::Transform* child : root.children())
    if (engine::GameObject* found = findTagged(*child, tag)) return found;
  return nullptr;
}

// What the bot reads of the guns it carries.
struct GunView {
  // False when there is no active gun; handleWeapon then neither fires nor reloads, whatever the
  // counts say.
  bool inHand = false;
  int inClip = 0, reserve = 0, clipSize = 0;
  bool reloading = false;
  bool busy = true;  // switching or meleeing (or no weapons at all)
  std::size_t carried = 0;
};

// Null weapons, or a build without them, give the defaults. Since busy starts as true,
// handleWeapon then holds fire and leaves switching and aiming alone.
GunView viewOf(const WeaponController* weapons) {
  GunView gun;
#ifdef BH_HAVE_WEAPONS
  if (!weapons) return gun;
  gun.busy = weapons->changingWeapons || weapons->meleeing;
  gun.carried = weapons->availableWeapons.size();
  if (const WeaponAmmunition* ammo = weapons->activeWeaponAmmunition) {
    gun.inHand = true;
    gun.inClip = ammo->bulletsInClip;
    gun.reserve = ammo->ammoLeft;
    gun.clipSize = ammo->clipSize;
    gun.reloading = ammo->reloading;
  }
#else
  (void)weapons;
#endif
  return gun;
}

}  // namespace

BotBrain::BotBrain() = default;
BotBrain::~BotBrain() = default;

// A bot plays like a player who has unlocked every weapon in the armory, so
// the wall stations sell it their guns; its balance is left as it was.
void BotBrain::unlockWeapons(engine::GameContext& context) {
  store::ShopStore* shop = clientStores(context).shop();
  if (!shop) return;
  for (std::string_view id : List::weaponSKUs) {
    // An unknown or already owned item is skipped before any currency is added; for the others the
    // exact price goes in first, so that the purchase can be paid for.
    const store::ShopItem* item = shop->item(id);
    if (!item || shop->owns(id)) continue;
    shop->add(List::currencyName, item->price);
    if (!shop->purchase(id).ok) context.log().warning("bot: could not unlock {}", id);
  }
}

BotBrain& BotBrain::addTo(engine::GameContext& context, std::uint64_t seed) {
  // Held until the function returns, so brain.seed is in place before onCreate passes it to
  // random_.
  auto activation = context.deferActivation();
  engine::GameObject& object = context.createObject("Bot");
  object.markPersistent();
  // A client of its own is a fresh installation: its first run stores the
  // default settings (look sensitivity among them) as a person's client does.
  if (!context.scenes().findObjectOfType<SettingsController>(true)) object.addComponent<SettingsController>();
  BotBrain& brain = object.addComponent<BotBrain>();
  brain.seed = seed;
  unlockWeapons(context);
  // A person clicks into the window first: the pointer is locked, so the
  // interact key clicks the world control at the screen centre.
  Global::SetMouseLocked(context, true);
  return brain;
}

void BotBrain::onCreate() {
  // The seed is read here and nowhere later, so changing it on a running bot has no effect. It
  // drives the strafes, gun switches, kiting side and unsticking pushes.
  random_.setSeed(seed);
  search_ = std::make_unique<nav::GridSearch>();
}

// Called when the bot enters the dead or downed state. onUpdate returns early in those states, so
// a stick, trigger or revive key left set here would stay held. Clearing lookAtPoint_ also stops
// onFixedUpdate from turning the view.
void BotBrain::releaseControls() {
  Inputs::Shared& in = Inputs::shared(context());
  in.horizontal = in.vertical = 0.f;
  in.mouseX = in.mouseY = 0.f;
  in.triggerState = false;
  in.meleeState = false;
  ReviveInput::shared(context()).reviveHeld = false;
  lookAtPoint_ = false;
  target_.reset();
  aimError_ = 180.f;
  path_.clear();
}

bool BotBrain::bindRig() {
  engine::GameObject* rig = Inputs::shared(context()).localPlayer.get();
  if (!rig || !rig->activeInHierarchy()) {
    rig_.reset();
    return false;
  }
  // The component lookups and the hazard scan run just when the rig object changes, for instance
  // after a respawn with a new one. Pointers kept from the old rig are replaced here before
  // anything uses them.
  if (rig_.get() != rig) {
    rig_ = engine::makeRef(rig);
    movement_ = rig->getComponent<PlayerMovement>();
#ifdef BH_HAVE_WEAPONS
    weapons_ = rig->getComponent<WeaponController>();
#endif
    engine::GameObject* camera = findTagged(rig->transform(), "PlayerCamera");
    // Without a tagged camera the movement's head stands in for it; if that is missing too, eye()
    // and the look code fall back to the rig's own transform.
    if (!camera && movement_ && movement_->head) camera = &movement_->head->gameObject();
    camera_ = camera ? engine::makeRef(camera) : engine::Ref<engine::GameObject>{};
    path_.clear();
    nextSwitchTime_ = clock().time;
    lastSeenRobot_ = clock().time;
    // The hazard positions are a snapshot for this rig: a pole that appears or moves later is not
    // noticed until another rig is bound.
    hazards_.clear();
    for (const DmgPole* pole : context().scenes().findObjectsOfType<DmgPole>())
      hazards_.push_back(pole->transform().position());
  }
  // A rig without PlayerMovement counts as no rig, and onUpdate treats the bot as dead.
  return movement_ != nullptr;
}

// Horizontal distance, so a hazard on another floor at the same spot also counts.
bool BotBrain::nearHazard(engine::Vec3 point) const {
  return std::any_of(hazards_.begin(), hazards_.end(), [&](engine::Vec3 h) { return flatDistance(h, point) < 1.6f; });
}

engine::Vec3 BotBrain::eye() const {
  if (engine::GameObject* camera = camera_.get()) return camera->transform().position();
  return rig_ ? rig_->transform().position() + engine::Vec3{0.f, 1.6f, 0.f} : engine::kZero;
}

engine::Vec3 BotBrain::aimPoint(const engine::GameObject& robot) const {
  // A robot with a head hit box is shot in the head: a round through the
  // body and the head pays both, the head doubled.
  if (preferHead)
    if (engine::GameObject* head = findTagged(const_cast<engine::GameObject&>(robot).transform(), "RobotHead"))
      return head->transform().position();
  // Used when preferHead is off or the robot has no tagged head: a point aimHeight above its
  // origin.
  return robot.transform().position() + engine::Vec3{0.f, aimHeight, 0.f};
}

bool BotBrain::sees(engine::Vec3 from, engine::Vec3 to) const {
  const engine::Vec3 d = to - from;
  const float length = engine::magnitude(d);
  // Points this close count as seen, which also keeps the division below away from a zero length.
  if (length < 1e-3f) return true;
  physics::Physics& physics = physics::Physics::of(context());
  return !physics.raycast(from, d / length, length, sightMask);
}

// Fills two answers in one pass: nearest is the closest living robot even behind a wall, visible
// the closest within sightRange that has a clear line. Both are measured in 3D from the eye to the
// aim point, and a Sight stays empty when no robot qualifies.
void BotBrain::scanRobots(Sight& visible, Sight& nearest) const {
  const engine::Vec3 from = eye();
  for (engine::GameObject* robot : context().scenes().findGameObjectsWithTag("Robot")) {
    if (!robot->activeInHierarchy()) continue;
    const auto* health = robot->getComponent<RobotHealth>();
    if (!health || health->dead) continue;
    const engine::Vec3 aim = aimPoint(*robot);
    const float distance = engine::distance(from, aim);
    if (!nearest.robot || distance < nearest.distance) nearest = {robot, distance};
    // The cheap tests come before the raycast: with a visible robot at 9 already found, one at 12
    // is dropped without casting a ray.
    if (distance > sightRange || (visible.robot && distance >= visible.distance)) continue;
    if (sees(from, aim)) visible = {robot, distance};
  }
}

// Returns the nearest team-mate bleeding out whom nobody else is reviving. distance is written
// just when a mate is found, so callers must check the result before using it.
engine::GameObject* BotBrain::downedTeamMate(float& distance) const {
  engine::GameObject* best = nullptr;
  const engine::Vec3 here = rig_->transform().position();
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag(ReviveController::kDownedTag)) {
    const auto* controller = o->getComponent<ReviveController>();
    if (!controller || controller->isMine() || !controller->bleedingOut) continue;
    if (controller->gettingRevived && !controller->thisClientRevives) continue;  // someone is at it
    const float d = flatDistance(here, o->transform().position());
    if (!best || d < distance) {
      best = o;
      distance = d;
    }
  }
  return best;
}

void BotBrain::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  if (!bindRig()) {
    if (errand_) endErrand(false);
    // The controls are released on the frame the state is entered, not on the ones that follow;
    // activity_ remembers which case it is.
    if (activity_ != Activity::Dead) releaseControls();
    activity_ = Activity::Dead;
    return;
  }
  if (in.localPlayerDowned) {
    if (errand_) endErrand(false);
    if (activity_ != Activity::Downed) releaseControls();
    activity_ = Activity::Downed;
    return;
  }

  Sight visible, nearest;
  scanRobots(visible, nearest);
  const engine::Vec3 here = rig_->transform().position();
  const engine::Vec3 from = eye();
  const engine::Vec3 forward = camera_ ? camera_->transform().forward() : rig_->transform().forward();

  target_ = visible.robot ? engine::makeRef(visible.robot) : engine::Ref<engine::GameObject>{};
  // Also refreshed while no robot is alive, so the wait before a hunt counts only time in which a
  // robot exists but stays out of sight.
  if (visible.robot || !nearest.robot) lastSeenRobot_ = clock().time;
  // The angle in degrees between the view and the target; 180 stands for no target and keeps the
  // trigger up.
  aimError_ = visible.robot ? angleBetween(forward, aimPoint(*visible.robot) - from) : 180.f;

  // Melee whatever is within reach, seen or not (it is in the bot's face).
  in.meleeState = nearest.robot && flatDistance(here, nearest.robot->transform().position()) <= meleeRange;

  // Alone with every gun empty: the wrench it is. (With team-mates it keeps
  // its distance until someone buys max ammo; in a melee-only round it
  // keeps moving and clubs what comes within reach.)
  const bool brawling = nearest.robot && weapons_ && viewOf(weapons_).carried > 0 && !preferredGun() &&
                        !teamMateAt(here, 1e6f);

  float mateDistance = 0.f;
  engine::GameObject* mate = downedTeamMate(mateDistance);
  // Measured to the nearest robot whether seen or not, so one coming round a corner already makes
  // the bot back off.
  const bool threatened = nearest.robot && flatDistance(here, nearest.robot->transform().position()) < kiteDistance;
  bool reviving = false;

  // The order of these branches is the bot's priority: the first that applies sets the activity,
  // the stick and the look point. A robot within kiteDistance puts off a revive, because reviving
  // means standing still.
  if (mate && !threatened) {
    activity_ = Activity::Reviving;
    const auto* controller = mate->getComponent<ReviveController>();
    const NetworkPlayerState* body = controller ? controller->networkPlayerState : nullptr;
    // Either test is enough: the bot's own reach, or the downed body reporting that the local
    // player is in range. The stick is then zeroed and the revive key is held further down.
    if (mateDistance <= reviveReach || (body && body->localPlayerInRange)) {
      reviving = true;
      setStick(engine::kZero);
      path_.clear();
    } else {
      walkTowards(mate->transform().position(), false);
    }
    lookAtPoint_ = true;
    // A visible robot takes the gaze even during a revive, so handleWeapon can still fire at it;
    // otherwise the bot looks just above the mate on the ground.
    lookPoint_ = target_ ? aimPoint(*target_) : mate->transform().position() + engine::Vec3{0.f, 0.3f, 0.f};
  } else if (brawling && !errand_) {
    // In at the wrench's reach, back a step inside the robot's own.
    activity_ = Activity::Brawling;
    const engine::Vec3 robot = nearest.robot->transform().position();
    const float d = flatDistance(here, robot);
    if (d > meleeRange - 0.2f) {
      walkTowards(robot, false);
    } else {
      path_.clear();
      // Between brawlBackOff and the melee edge it stands still; nearer than that it steps
      // straight away from the robot.
      setStick(d < brawlBackOff ? here - robot : engine::kZero);
    }
    lookAtPoint_ = true;
    lookPoint_ = aimPoint(*nearest.robot);
  } else if (threatened) {
    // An errand already begun is not ended here, so it can go on once the robot is far enough off.
    // The gun keeps firing while backing away, as handleWeapon does not ask for a particular
    // activity to shoot.
    activity_ = Activity::Kiting;
    walkTowards(kiteGoal(nearest.robot->transform().position()), false);
    lookAtPoint_ = true;
    lookPoint_ = aimPoint(target_ ? *target_ : *nearest.robot);
  } else if ((errand_ || pickErrand()) &&
             (!visible.robot || visible.distance > shoppingFightRange) && runErrand()) {
    // Shopping: runErrand walks, looks and presses.
  } else if (target_) {
    // Reached with an errand in hand too, when the target is within shoppingFightRange or
    // runErrand returned false.
    activity_ = Activity::Fighting;
    path_.clear();
    strafe();
    lookAtPoint_ = true;
    lookPoint_ = aimPoint(*target_);
  } else if (engine::GameObject* lead = leader();
             lead && flatDistance(here, lead->transform().position()) >
                         (activity_ == Activity::Following ? followDistance * 0.5f : followDistance)) {
    // Back to the team: robots go for the nearest player, so a team that
    // keeps together meets them together.
    activity_ = Activity::Following;
    // The test above starts at followDistance but keeps going until half of it. With a distance of
    // 8 the bot sets off beyond 8 and stops at 4, instead of twitching at the limit.
    walkTowards(lead->transform().position(), false);
    lookAtPoint_ = !path_.empty() && nextWaypoint_ < path_.size();
    // The waypoint is raised by the eye's height above the rig, so on flat ground the view stays
    // level instead of dropping to the floor.
    if (lookAtPoint_) lookPoint_ = path_[nextWaypoint_] + engine::Vec3{0.f, from.y - here.y, 0.f};
  } else if (nearest.robot && (teamMateAt(here, 1e6f) || clock().time - lastSeenRobot_ > huntAfter)) {
    // Nothing has come for a while: one is stuck somewhere, go and find it.
    activity_ = Activity::Hunting;
    walkTowards(nearest.robot->transform().position(), false);
    lookAtPoint_ = !path_.empty() && nextWaypoint_ < path_.size();
    if (lookAtPoint_) lookPoint_ = path_[nextWaypoint_] + engine::Vec3{0.f, from.y - here.y, 0.f};
  } else if (nearest.robot) {
    // Robots walk to the players: wait for them where it stands, looking
    // the way the nearest one will come.
    activity_ = Activity::Holding;
    path_.clear();
    setStick(engine::kZero);
    lookAtPoint_ = true;
    lookPoint_ = watchPoint(*nearest.robot);
  } else {
    activity_ = Activity::Resting;
    path_.clear();
    setStick(engine::kZero);
    lookAtPoint_ = true;  // level the view where it looks
    // A point 10 ahead at eye height asks for no yaw and a pitch of zero.
    lookPoint_ = from + flat(forward) * 10.f;
  }
  // Written on each frame that gets this far, so the key is let go as soon as another branch wins.
  ReviveInput::shared(context()).reviveHeld = reviving;
  // A hold at a station is let go the moment something else needs the bot.
  if (interactHeld_ && activity_ != Activity::Shopping) {
    input::inputState(context()).releaseKey(input::Key::E);
    interactHeld_ = false;
  }

  // Runs last because it reads the activity, aim error and melee state settled above.
  handleWeapon(target_ != nullptr);
}

void BotBrain::handleWeapon(bool hasTarget) {
  Inputs::Shared& in = Inputs::shared(context());
  const GunView gun = viewOf(weapons_);
  const bool loaded = gun.inHand && gun.inClip > 0 && !gun.reloading;

  float cone = fireCone;
  bool inRange = false;
  if (hasTarget) {
    const float distance = engine::distance(eye(), aimPoint(*target_));
    // The allowed error is the angle that aimTolerance spans at this distance, but never less than
    // fireCone. A tolerance of 0.3 gives about 5.7 degrees at 3 and about 0.57 at 30, so close
    // robots need less exact aim. The 0.1 floor keeps the distance off zero.
    cone = std::max(fireCone, std::atan2(aimTolerance, std::max(distance, 0.1f)) * kDegrees);
    // Far off, a hip-fired round mostly misses: it waits for the robot to come.
    inRange = distance <= fireRange;
  }
  const RobotController* rounds = RobotController::shared(context()).Instance.get();
  // Without a RobotController there are no round rules, and shooting is allowed.
  const bool mayShoot = !rounds || rounds->rules().AllowedToShoot;
  // Assigned outright each time, so the trigger drops as soon as one condition fails, a melee
  // swing included.
  in.triggerState = mayShoot && hasTarget && inRange && aimError_ <= cone && loaded && !gun.busy && !in.meleeState;

  if (gun.inHand && !gun.reloading && gun.reserve > 0) {
    // An empty magazine now; a partly used one while there is a lull.
    if (gun.inClip == 0 || (activity_ == Activity::Resting && gun.inClip < gun.clipSize)) in.tryReload = true;
  }

  // Another gun when the one in hand is empty, and now and then out of a
  // fight; not while it takes the worst gun in hand to trade it at a wall.
  const double now = clock().time;
  const bool dry = gun.inHand && gun.inClip == 0 && gun.reserve == 0;
  const bool swappingOut = errand_ && errand_->replaceWorst && activity_ == Activity::Shopping;
  // An empty gun is swapped at once, even in a fight; a timed change waits until there is no
  // target. Both need a second gun and hands that are not busy.
  if (gun.carried > 1 && !gun.busy && !swappingOut && (dry || (now >= nextSwitchTime_ && !hasTarget))) {
    in.trySwitchWeapon = true;
    nextSwitchTime_ = now + random_.range(switchIntervalMin, switchIntervalMax);
  }

  // Aim down the sights at far targets, from the hip otherwise.
  const bool wantAim = hasTarget && activity_ == Activity::Fighting &&
                       engine::distance(eye(), aimPoint(*target_)) > aimDownSightsBeyond;
  // tryAiming is a toggle, so it is pressed just when the wanted and actual states differ and no
  // earlier press is pending. The half-second gap keeps a second press from undoing the first
  // before it shows.
  if (movement_ && wantAim != movement_->aiming && !in.tryAiming && !gun.busy && now >= nextAimToggleTime_) {
    in.tryAiming = true;
    nextAimToggleTime_ = now + 0.5;
  }
}

// The highest priced gun that still has a round in its clip or reserve. Null means all are empty,
// which onUpdate takes as the sign to brawl.
engine::GameObject* BotBrain::preferredGun() const {
  engine::GameObject* best = nullptr;
#if defined(BH_HAVE_WEAPONS) && defined(BH_HAVE_ECONOMY)
  if (!weapons_) return nullptr;
  // Starts below zero so that a gun priced at 0 can still be chosen.
  std::int32_t bestWorth = -1;
  for (const auto& ref : weapons_->availableWeapons) {
    engine::GameObject* gun = ref.get();
    const auto* ammo = gun ? gun->getComponent<WeaponAmmunition>() : nullptr;
    const auto* builder = gun ? gun->getComponent<WeaponBuilder>() : nullptr;
    if (!ammo || !builder || ammo->ammoLeft + ammo->bulletsInClip <= 0) continue;
    const std::int32_t worth = Inventory::ReturnPointsPrice(builder->weaponName);
    if (worth > bestWorth) {
      bestWorth = worth;
      best = gun;
    }
  }
#endif
  return best;
}

// The cheapest carried gun, loaded or not; on a tie the earlier one stays. With no gun, price is 0
// and the result null.
engine::GameObject* BotBrain::worstGun(std::int32_t& price) const {
  engine::GameObject* worst = nullptr;
  price = 0;
#if defined(BH_HAVE_WEAPONS) && defined(BH_HAVE_ECONOMY)
  if (!weapons_) return nullptr;
  for (const auto& ref : weapons_->availableWeapons) {
    engine::GameObject* gun = ref.get();
    const auto* builder = gun ? gun->getComponent<WeaponBuilder>() : nullptr;
    if (!builder) continue;
    const std::int32_t worth = Inventory::ReturnPointsPrice(builder->weaponName);
    if (!worst || worth < price) {
      worst = gun;
      price = worth;
    }
  }
#endif
  return worst;
}

// The master client's living body, found by matching its owner to the master's actor. Null when
// this client is the master itself, so the master's bot follows nobody.
engine::GameObject* BotBrain::leader() const {
  net::Network& network = net::Network::of(context());
  const net::PlayerState* master = network.masterClient();
  if (!master || network.isMasterClient()) return nullptr;
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag(ReviveController::kAliveTag)) {
    const auto* view = o->getComponent<net::NetworkView>();
    const auto* controller = o->getComponent<ReviveController>();
    if (!view || !controller || controller->isMine() || !o->activeInHierarchy()) continue;
    if (view->ownerActor() == master->actor) return o;
  }
  return nullptr;
}

engine::Vec3 BotBrain::watchPoint(const engine::GameObject& robot) {
  const double now = clock().time;
  // The path search and its raycasts run at most once a second; between them the stored point is
  // returned.
  if (now >= nextWatchTime_) {
    nextWatchTime_ = now + 1.0;
    const engine::Vec3 here = rig_->transform().position();
    const engine::Vec3 there = robot.transform().position();
    // The fallback when no path joins the two: look straight towards the robot.
    watch_ = there;
    const auto graph = nav::PathService::of(context()).graph();
    const int start = graph ? graph->nearestWalkable(here) : -1;
    const int end = graph ? graph->nearestWalkable(there) : -1;
    // Different regions are not connected, so the comparison saves a search that must fail. cells_
    // is shared with planPath, which copies what it needs into path_, so overwriting it here does
    // not disturb a walk.
    if (start >= 0 && end >= 0 && graph->region(start) == graph->region(end) &&
        search_->findPath(*graph, start, end, cells_)) {
      // The first point of the path that the bot cannot see past: where the
      // robot will turn into view.
      const engine::Vec3 from = eye();
      for (std::size_t i = 1; i < cells_.size(); ++i) {
        const engine::Vec3 point = graph->cellCenter(cells_[i]) + engine::Vec3{0.f, 1.2f, 0.f};
        watch_ = point;
        if (!sees(from, point)) break;
      }
    }
  }
  // Levelled to the eye, so the bot looks along the horizon whatever the point's height.
  return {watch_.x, eye().y, watch_.z};
}

void BotBrain::onFixedUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  // Cleared before the early returns, so a turn from the previous step is not applied again once
  // there is nothing to look at.
  in.mouseX = in.mouseY = 0.f;
  if (!lookAtPoint_ || !rig_ || !movement_ || in.localPlayerDowned) return;
  const float sensitivity = movement_->currentSensitivity;
  // The sensitivity is a divisor below.
  if (sensitivity <= 1e-4f) return;
  const engine::Vec3 forward = camera_ ? camera_->transform().forward() : rig_->transform().forward();
  const engine::Vec3 wanted = lookPoint_ - eye();
  if (engine::magnitude(wanted) < 1e-3f) return;
  // A point straight above or below has no heading, so yaw stays 0. wrap180 takes the short way
  // round: from 170 to -170 the difference of -340 becomes 20.
  float yaw = engine::magnitude(flat(wanted)) > 1e-3f ? wrap180(yawOf(wanted) - yawOf(forward)) : 0.f;
  float pitch = pitchOf(wanted) - pitchOf(forward);
  // Large turns are spread over several steps; with a limit of 5, a turn of 12 goes as 5, 5 and 2.
  yaw = std::clamp(yaw, -maxTurnPerStep, maxTurnPerStep);
  pitch = std::clamp(pitch, -maxTurnPerStep, maxTurnPerStep);
  // Dividing cancels the player's sensitivity: a turn of 6 degrees at sensitivity 2 needs a mouse
  // movement of 3.
  in.mouseX = yaw / sensitivity;
  in.mouseY = -pitch / sensitivity;  // the movement pitches by -mouseY
}

void BotBrain::walkTowards(engine::Vec3 goal, bool force) {
  const double now = clock().time;
  // pathGoal_ changes only when a path is planned, so small drifts add up: a goal moving 0.3 a
  // frame counts as moved on the fourth frame, at 1.2.
  const bool goalMoved = flatDistance(goal, pathGoal_) > 1.f;
  if (force || path_.empty() || nextWaypoint_ >= path_.size() || (goalMoved && now >= nextPathTime_)) {
    // Even with no path left, planning waits for repathInterval unless forced, so an unreachable
    // goal does not start a search on every frame. Until then followPath finds an empty path and
    // stands still.
    if (now >= nextPathTime_ || force) {
      nextPathTime_ = now + repathInterval;
      if (!planPath(goal)) path_.clear();
    }
  }
  followPath();
}

engine::Vec3 BotBrain::kiteGoal(engine::Vec3 threat) {
  const engine::Vec3 here = rig_->transform().position();
  engine::Vec3 away = flat(here - threat);
  // Standing right on the threat gives no direction away, so a random one is taken.
  away = engine::magnitude(away) > 1e-3f ? glm::normalize(away) : turnedAboutUp(engine::kForward, random_.range(0.f, 360.f));
  const auto graph = nav::PathService::of(context()).graph();
  const float now = flatDistance(here, threat);
  const float side = random_.value() < 0.5f ? 1.f : -1.f;
  // Straight away is tried first, then ever wider turns. The random side swaps left and right, so
  // the bot does not always break the same way.
  for (float turn : {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f}) {
    const engine::Vec3 candidate = here + turnedAboutUp(away, turn * side) * kiteStep;
    if (!graph) return candidate;
    const int from = graph->nearestWalkable(here);
    const int cell = graph->nearestWalkable(candidate);
    if (from < 0 || cell < 0 || graph->region(from) != graph->region(cell)) continue;
    const engine::Vec3 point = graph->cellCenter(cell);
    if (nearHazard(point) || nearHazard((here + point) * 0.5f)) continue;
    // The point must gain more than one unit: with the robot at 3, it has to lie beyond 4 from it.
    // A snapped cell can be much nearer than the candidate was.
    if (flatDistance(point, threat) > now + 1.f) return point;
  }
  // No direction helps, so the goal is the bot's own position.
  return here;
}

bool BotBrain::planPath(engine::Vec3 goal) {
  const engine::Vec3 here = rig_->transform().position();
  pathGoal_ = goal;
  path_.clear();
  nextWaypoint_ = 0;
  // Restarts the stuck timer, so time spent on the old path does not count against the new one.
  progressAnchor_ = here;
  progressTime_ = clock().time;
  const auto graph = nav::PathService::of(context()).graph();
  if (!graph) {  // no grid on this map: straight there
    path_.push_back(goal);
    return true;
  }
  const int start = graph->nearestWalkable(here);
  const int end = graph->nearestWalkable(goal);
  // On failure path_ is already empty and pathGoal_ holds the new goal, so the old route is not
  // walked on.
  if (start < 0 || end < 0 || graph->region(start) != graph->region(end)) return false;
  if (!search_->findPath(*graph, start, end, cells_)) return false;
  // Starts at 1 because cell 0 is the one the bot stands in; going back to its centre would cost a
  // step.
  for (std::size_t i = 1; i < cells_.size(); ++i) path_.push_back(graph->cellCenter(cells_[i]));
  // Start and goal share a cell, so the one waypoint is the point of that cell closest to the
  // goal.
  if (path_.empty()) path_.push_back(graph->closestPointOnCell(end, goal));
  return true;
}

void BotBrain::followPath() {
  const engine::Vec3 here = rig_->transform().position();
  while (nextWaypoint_ < path_.size() && flatDistance(here, path_[nextWaypoint_]) < waypointReach) ++nextWaypoint_;
  // Covers both a finished and an empty path; the stick must be zeroed or the last push would
  // carry on.
  if (nextWaypoint_ >= path_.size()) {
    setStick(engine::kZero);
    return;
  }
  // Stuck against something (a team-mate, a robot, a ledge): plan again soon.
  const double now = clock().time;
  if (flatDistance(here, progressAnchor_) > 0.5f) {
    progressAnchor_ = here;
    progressTime_ = now;
  } else if (now - progressTime_ > stuckSeconds) {
    // Clearing the path and the wait together lets the next walkTowards plan at once; the random
    // push lasts until then.
    path_.clear();
    nextPathTime_ = now;
    setStick(turnedAboutUp(engine::kForward, random_.range(0.f, 360.f)));
    progressAnchor_ = here;
    progressTime_ = now;
    return;
  }
  setStick(path_[nextWaypoint_] - here);
}

// Turns a world direction into stick axes relative to the player's facing, x to horizontal and z
// to vertical. A zero direction or a missing player releases the stick.
void BotBrain::setStick(engine::Vec3 worldDirection) {
  Inputs::Shared& in = Inputs::shared(context());
  engine::Vec3 d = flat(worldDirection);
  if (engine::magnitude(d) < 1e-3f || !movement_ || !movement_->player) {
    in.horizontal = in.vertical = 0.f;
    return;
  }
  const engine::Vec3 local = movement_->player->inverseTransformDirection(glm::normalize(d));
  const engine::Vec3 stick = flat(local);
  const float length = engine::magnitude(stick);
  // Scaled to length 1 again after flattening, so a tilted player transform does not weaken the
  // push.
  in.horizontal = length > 1e-3f ? stick.x / length : 0.f;
  in.vertical = length > 1e-3f ? stick.z / length : 0.f;
}

void BotBrain::strafe() {
  Inputs::Shared& in = Inputs::shared(context());
  const double now = clock().time;
  if (now >= nextStrafeTime_) {
    nextStrafeTime_ = now + random_.range(strafeIntervalMin, strafeIntervalMax);
    const float roll = random_.value();
    // A roll of 0.2 goes left, 0.45 right and 0.8 stands still, so the odds are 30, 30 and 40
    // percent.
    strafeSign_ = roll < 0.3f ? -1.f : roll < 0.6f ? 1.f : 0.f;  // mostly standing still
  }
  // A strafe that would walk off the walkable grid stands still instead.
  if (strafeSign_ != 0.f && movement_ && movement_->player) {
    const engine::Vec3 side = movement_->player->right() * strafeSign_;
    const auto graph = nav::PathService::of(context()).graph();
    const engine::Vec3 ahead = rig_->transform().position() + side * 1.f;
    if (graph) {
      const int cell = graph->nearestWalkable(ahead);
      // nearestWalkable also answers for points off the grid, so the distance to the cell's centre
      // decides: more than one cell size away means there is no floor there. The zeroed sign holds
      // until the next roll.
      if (cell < 0 || flatDistance(graph->cellCenter(cell), ahead) > graph->cellSize() || nearHazard(ahead))
        strafeSign_ = 0.f;
    }
  }
  in.horizontal = strafeSign_;
  in.vertical = 0.f;
}

}  // namespace bh::game

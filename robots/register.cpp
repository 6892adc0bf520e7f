/*
 * Binds robot component class names to their C++ types and JSON keys to members, so that robot
 * templates can be filled from data. registerRobotsComponents is the entry point; the helpers
 * above it handle layer masks, members inherited from PathFollowing and the list of components to
 * disable on death. Registration itself reads no values: the setters run later, each given the
 * component instance, the JSON value and the context that collects errors. References to other
 * objects are deferred through that same context.
 */
#include "robots/register.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "robots/ai_target.h"
#include "robots/path_follower.h"
#include "robots/robot_animations.h"
#include "robots/robot_attack.h"
#include "robots/robot_effects.h"
#include "robots/robot_health.h"
#include "robots/robot_motor.h"
#include "robots/robot_movement_effects.h"
#include "robots/robot_network_sync.h"
#include "robots/robot_path.h"
#include "robots/robot_pusher.h"
#include "robots/robot_setup.h"
#include "robots/robot_sounds.h"
#include "robots/robot_target.h"

namespace bh {

namespace {

using content::ComponentRegistry;
using content::FieldContext;
using content::Json;

// A layer mask is written as a number (the bits) or as a list of layers.
bool readLayerMask(const Json& v, physics::LayerMask& out, FieldContext& ctx) {
  // nlohmann::json parses non-negative whole numbers as unsigned; the signed test admits the same
  // values when the JSON was built in code from a signed int. Negative numbers and fractions, even
  // 13.0, fall through to the error at the end.
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
    out = static_cast<physics::LayerMask>(v.get<unsigned long long>());
    return true;
  }
  if (v.is_array()) {
    // Collected in a local and stored only after the whole list has passed, so one bad entry
    // leaves the component's previous mask untouched. The list [0, 3] gives 1 | 8 = 9, a repeated
    // layer changes nothing, and an empty list gives 0.
    physics::LayerMask mask = 0;
    for (const Json& layer : v) {
      if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() >= physics::kLayerCount) {
        ctx.fieldError("a layer is a whole number from 0 to 31");
        return false;
      }
      mask |= physics::layerBit(layer.get<int>());
    }
    out = mask;
    return true;
  }
  ctx.fieldError("expected a layer mask (a number) or a list of layers");
  return false;
}

// Binds a mask through readLayerMask so that the key accepts both the number and the list form.
// The returned bool can be dropped because a failed read has already reported its error and left
// the member alone.
template <class T>
void maskField(ComponentRegistry::TypeBuilder<T>& b, const char* name, physics::LayerMask T::*member) {
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) { readLayerMask(v, c.*member, ctx); });
}

// Fields declared on a base class of the registered type.
template <class T, class B, class F>
void baseField(ComponentRegistry::TypeBuilder<T>& b, const char* name, F B::*member) {
  // T and B are deduced separately because &PathFollower::speed, for an inherited member, has the
  // type of a pointer into PathFollowing. Applying it to c works as long as T derives from B.
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) { content::readField(v, c.*member, ctx); });
}

// Shared by PathFollower and RobotPath, so both accept the same keys; a key added here reaches
// both.
template <class T>
void pathFollowingFields(ComponentRegistry::TypeBuilder<T>& b) {
  baseField(b, "repathRate", &PathFollowing::repathRate);
  baseField(b, "canSearch", &PathFollowing::canSearch);
  baseField(b, "canMove", &PathFollowing::canMove);
  baseField(b, "speed", &PathFollowing::speed);
  baseField(b, "speedWhenHurt", &PathFollowing::speedWhenHurt);
  baseField(b, "slowdownDistance", &PathFollowing::slowdownDistance);
  baseField(b, "pickNextWaypointDist", &PathFollowing::pickNextWaypointDist);
  baseField(b, "forwardLook", &PathFollowing::forwardLook);
  baseField(b, "endReachedDistance", &PathFollowing::endReachedDistance);
  baseField(b, "closestOnPathCheck", &PathFollowing::closestOnPathCheck);
  baseField(b, "minMoveScale", &PathFollowing::minMoveScale);
}

// componentsToDisableOnDeath: each entry names a component by class name,
// on the robot itself ("AITarget") or on an object of the template
// ({"object": "@Body", "component": "ParticleSystem"}).
void readComponentList(const ComponentRegistry& registry, RobotSetup& setup, const Json& v, FieldContext& ctx) {
  if (!content::expectArray(v, ctx)) return;
  // Data replaces the list instead of adding to it. A value that is not an array returns before
  // this point and keeps the old entries.
  setup.componentsToDisableOnDeath.clear();
  for (const Json& entry : v) {
    // Used when the entry is a bare class name or an object without an "object" key: it refers to
    // the robot itself.
    Json object = "@.";
    std::string type;
    if (entry.is_string()) {
      type = entry.get<std::string>();
    } else if (entry.is_object() && entry.contains("component") && entry["component"].is_string()) {
      type = entry["component"].get<std::string>();
      if (entry.contains("object")) object = entry["object"];
    } else {
      ctx.fieldError("an entry is a component class name or {\"object\": \"@path\", \"component\": \"Class\"}");
      continue;
    }
    // The class is looked up while the entry is being read, so an unknown name is reported against
    // this field. The loop then goes on, and one bad entry does not cost the others.
    const ComponentRegistry::TypeInfo* info = registry.find(type);
    if (!info) {
      ctx.fieldError("unknown component class '" + type + "'");
      continue;
    }
    // The object is resolved later, so the callback must not touch the loop's locals: it holds a
    // reference to setup and a copy of the info pointer, and both targets must still exist when it
    // runs. If the object is missing or lacks that component, nothing is added.
    ctx.deferReference(object, [&setup, info](engine::GameObject* o) {
      if (engine::Component* c = o ? info->find(*o) : nullptr) setup.componentsToDisableOnDeath.push_back(engine::makeRef(c));
    });
  }
}

}  // namespace

void registerRobotsComponents(ComponentRegistry& registry) {
  // The setter keeps a reference to the registry, which must therefore outlive it. Since class
  // names are looked up when a template is read, the list may name classes registered after
  // RobotSetup.
  registry.type<RobotSetup>("RobotSetup")
      .setter("componentsToDisableOnDeath",
              [&registry](RobotSetup& s, const Json& v, FieldContext& ctx) { readComponentList(registry, s, v, ctx); })
      .field("robotComponentsParent", &RobotSetup::robotComponentsParent)
      .field("hurtSparks", &RobotSetup::hurtSparks)
      .field("isBoss", &RobotSetup::isBoss);

  // Registered without fields, which still makes the class name known to registry.find, as an
  // entry "AITarget" in componentsToDisableOnDeath requires.
  registry.type<AITarget>("AITarget");
  registry.type<RobotTarget>("RobotTarget");

  // Kept in a named variable because the field helpers take a non-const reference, which cannot
  // bind to a temporary.
  auto follower = registry.type<PathFollower>("PathFollower");
  pathFollowingFields(follower);
  follower.field("turningSpeed", &PathFollower::turningSpeed);

  auto path = registry.type<RobotPath>("RobotPath");
  pathFollowingFields(path);

  registry.type<RobotMotor>("RobotMotor")
      .field("turningSpeed", &RobotMotor::turningSpeed)
      .field("forceChange", &RobotMotor::forceChange)
      .field("robotSpeed", &RobotMotor::robotSpeed);

  registry.type<RobotPusher>("RobotPusher").field("pushSpeed", &RobotPusher::pushSpeed);

  auto attack = registry.type<RobotAttack>("RobotAttack");
  // Layer 13, the member's default, can be written as [13] or as 8192.
  maskField(attack, "playerMask", &RobotAttack::playerMask);
  // Keys are matched as text, so "rangeCheckRaduis" must be spelled this way in the data too. The
  // rate is an interval in seconds: a smaller value checks more often.
  attack.field("rangeCheckRate", &RobotAttack::rangeCheckRate)
      .field("rangeCheckRaduis", &RobotAttack::rangeCheckRaduis)
      .field("rangeCheckDist", &RobotAttack::rangeCheckDist)
      .field("rangeCheckOffsetZ", &RobotAttack::rangeCheckOffsetZ)
      .field("rangeCheckOffsetY", &RobotAttack::rangeCheckOffsetY)
      .field("attackDamage", &RobotAttack::attackDamage)
      .field("attackDelay", &RobotAttack::attackDelay)
      .field("initialInRangeAttackDelay", &RobotAttack::initialInRangeAttackDelay);

  // Kill points come on top of the hit points: with the defaults and a multiplier of 1, a killing
  // body hit pays 10 + 60 = 70. The threshold is a percentage of a regular robot's health, even
  // for a boss: 20 with a regular health of 150 means below 30.
  registry.type<RobotHealth>("RobotHealth")
      .field("hurtThresholdInPercent", &RobotHealth::hurtThresholdInPercent)
      .field("pointsForHit", &RobotHealth::pointsForHit)
      .field("pointsForBodyKill", &RobotHealth::pointsForBodyKill)
      .field("pointsForHeadKill", &RobotHealth::pointsForHeadKill)
      .field("pointOffset", &RobotHealth::pointOffset);

  auto effects = registry.type<RobotEffects>("RobotEffects");
  maskField(effects, "oilMask", &RobotEffects::oilMask);
  effects.field("sparks", &RobotEffects::sparks)
      .field("deathSparks", &RobotEffects::deathSparks)
      .field("fireball", &RobotEffects::fireball)
      .field("pieces", &RobotEffects::pieces)
      .field("deathSparksAmount", &RobotEffects::deathSparksAmount)
      .field("fireballAmount", &RobotEffects::fireballAmount)
      .field("hurtPieces", &RobotEffects::hurtPieces)
      .field("deathPieces", &RobotEffects::deathPieces)
      .field("oilSplatterAmount", &RobotEffects::oilSplatterAmount)
      .field("oilSplatterRaycastDistance", &RobotEffects::oilSplatterRaycastDistance)
      .field("oilSplatterDecalOffset", &RobotEffects::oilSplatterDecalOffset);

  registry.type<RobotSounds>("RobotSounds");

  // robotAnim, robotAttack and flashRoot may be left out: RobotAnimations::onCreate looks up the
  // first two, and the flash falls back to robotAnim's object. Empty clip lists play nothing.
  registry.type<RobotAnimations>("RobotAnimations")
      .field("robotAnim", &RobotAnimations::robotAnim)
      .field("attackAnimations", &RobotAnimations::attackAnimations)
      .field("randomAnimations", &RobotAnimations::randomAnimations)
      .field("minRandomAnimationTime", &RobotAnimations::minRandomAnimationTime)
      .field("maxRandomAnimationTime", &RobotAnimations::maxRandomAnimationTime)
      .field("robotAttack", &RobotAnimations::robotAttack)
      .field("hitAnimation", &RobotAnimations::hitAnimation)
      .field("deathAnimation", &RobotAnimations::deathAnimation)
      .field("hitFlashTime", &RobotAnimations::hitFlashTime)
      .field("hitFlashEmission", &RobotAnimations::hitFlashEmission)
      .field("flashRoot", &RobotAnimations::flashRoot);

  auto movement = registry.type<RobotMovementEffects>("RobotMovementEffects");
  maskField(movement, "trackMask", &RobotMovementEffects::trackMask);
  // trackRenderer matters beyond this component: RobotAnimations::flash reads it to leave the
  // tracks out of the hit flash.
  movement.field("trackRenderer", &RobotMovementEffects::trackRenderer)
      .field("scrollSpeed", &RobotMovementEffects::scrollSpeed)
      .field("movSpeedThreshold", &RobotMovementEffects::movSpeedThreshold)
      .field("updateTime", &RobotMovementEffects::updateTime)
      .field("raycastLength", &RobotMovementEffects::raycastLength)
      .field("originOffset", &RobotMovementEffects::originOffset)
      .field("turnSpeed", &RobotMovementEffects::turnSpeed)
      .field("feet", &RobotMovementEffects::feet);

  registry.type<RobotNetworkSync>("RobotNetworkSync")
      .field("snapDistance", &RobotNetworkSync::snapDistance)
      .field("positionBlend", &RobotNetworkSync::positionBlend)
      .field("rotationBlend", &RobotNetworkSync::rotationBlend)
      .field("maxExtrapolation", &RobotNetworkSync::maxExtrapolation);

}

}  // namespace bh

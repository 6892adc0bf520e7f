/*
 * Makes the core components known to the content registry: each gets a text name, and the values
 * that content may set are tied to their members by name. Members that are not listed keep their
 * defaults or are worked out at run time.
 */
#include "core/register.h"

#include "content/loader/component_registry.h"
#include "core/game_controller.h"
#include "core/local_object_pooler.h"
#include "core/map_controller.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/scores_manager.h"
#include "core/spawner.h"

namespace bh {

// The spawnDelay of a RobotController is its base value: a special round may change it while in
// force, and ClearCurrentEvent puts it back. An empty enemyAmountEachRound is replaced by the
// default table when a round starts.
void registerCoreComponents(content::ComponentRegistry& registry) {
  // Partners these find themselves (by tag or on their own object) are not fields.
  registry.type<RobotController>("RobotController")
      .field("spawnDelay", &RobotController::spawnDelay)
      .field("timeBetweenRounds", &RobotController::timeBetweenRounds)
      .field("maxRobotsAmount", &RobotController::maxRobotsAmount)
      .field("enemyAmountEachRound", &RobotController::enemyAmountEachRound)
      .field("absoluteRobotHealth", &RobotController::absoluteRobotHealth)
      .field("absoluteRobotSpeed", &RobotController::absoluteRobotSpeed);
  registry.type<MapController>("MapController");
  registry.type<Spawner>("Spawner")
      .field("spawnArea", &Spawner::spawnArea)
      .field("spawnDelay", &Spawner::spawnDelay);
  registry.type<GameController>("GameController")
      .field("updateRate", &GameController::updateRate)
      .field("gameOverDelay", &GameController::gameOverDelay);
  // points and totalPoints are not fields because onCreate overwrites both with startingPoints.
  registry.type<PlayerScore>("PlayerScore")
      .field("startingPoints", &PlayerScore::startingPoints)
      .field("updaterRate", &PlayerScore::updaterRate);
  registry.type<ScoresManager>("ScoresManager");
  // Five kinds of pooled object take three fields each: the object, its pooled amount and its
  // will-grow flag. A new kind needs an entry in all three groups.
  registry.type<LocalObjectPooler>("LocalObjectPooler")
      .field("bulletHole", &LocalObjectPooler::bulletHole)
      .field("hitEffect", &LocalObjectPooler::hitEffect)
      .field("cartridge", &LocalObjectPooler::cartridge)
      .field("oilSplatter", &LocalObjectPooler::oilSplatter)
      .field("point", &LocalObjectPooler::point)
      .field("pooledBulletHolesAmount", &LocalObjectPooler::pooledBulletHolesAmount)
      .field("pooledHitEffectAmount", &LocalObjectPooler::pooledHitEffectAmount)
      .field("pooledCartridgesAmount", &LocalObjectPooler::pooledCartridgesAmount)
      .field("pooledOilSplatterAmount", &LocalObjectPooler::pooledOilSplatterAmount)
      .field("pooledPointsAmount", &LocalObjectPooler::pooledPointsAmount)
      .field("bulletHolesWillGrow", &LocalObjectPooler::bulletHolesWillGrow)
      .field("hitEffectWillGrow", &LocalObjectPooler::hitEffectWillGrow)
      .field("cartridgesWillGrow", &LocalObjectPooler::cartridgesWillGrow)
      .field("oilSplatterWillGrow", &LocalObjectPooler::oilSplatterWillGrow)
      .field("pointsWillGrow", &LocalObjectPooler::pointsWillGrow);
}

}  // namespace bh

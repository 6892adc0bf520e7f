/*
 * Drains the queue from one endless routine begun in onStart, so robots queued between two looks
 * wait their turn. The count goes down on every client, while SpawnEnemy returns early unless this
 * client is the master.
 */
#include "core/spawner.h"

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh {

void Spawner::Queue(std::int32_t added) {
  queue += added;
  if (queue < 0) queue = 0;
}

void Spawner::SpawnEnemy() {
  net::Network& net = net::Network::of(context());
  if (!net.isMasterClient()) return;
  const engine::Transform& at = tr ? *tr : transform();
  net.instantiateRoomObject("Robot", at.position(), at.rotation());
}

void Spawner::onStart() {
  tr = &transform();
  engine::GameObject* controller = context().scenes().findWithTag("Controller");
  RobotController* director = controller ? controller->getComponent<RobotController>() : nullptr;
  if (!director) log().error("Controller not found by spawner!");
  robotController = engine::makeRef(director);
  startRoutine(spawnLoop());
}

engine::Routine Spawner::spawnLoop() {
  for (;;) {
    co_await engine::waitSeconds(spawnDelay);
    if (queue > 0) {
      SpawnEnemy();
      // Taken off on other clients too, so their queue does not pile up and burst out should one
      // of them become master.
      queue -= 1;
    }
  }
}

}  // namespace bh

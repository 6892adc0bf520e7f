#pragma once
// A spawn point of robots, on a scene object tagged "SpawnPoint". It owns a
// queue of robots waiting to be created here and looks at it every
// `spawnDelay` seconds, creating at most one robot per look. Only the
// master client creates robots; elsewhere the same queue fills and drains
// without effect.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class Transform;
}

namespace bh {

class RobotController;

class Spawner : public engine::Component {
 public:
  // Area 1 to 6 this spawn point belongs to; any other number keeps it unused.
  std::int32_t spawnArea = 0;
  // Seconds between two looks at the queue.
  float spawnDelay = 1.f;
  // Robots waiting to be created here.
  std::int32_t queue = 0;
  // Placement given to the robots (the own one).
  engine::Transform* tr = nullptr;
  engine::Ref<RobotController> robotController;

  std::int32_t Queue() const { return queue; }
  // Adds `added` (negative to take robots away; the queue never goes below 0).
  void Queue(std::int32_t added);
  std::int32_t SpawnArea() const { return spawnArea; }
  // Master: a "Robot" owned by the room at this spawn point.
  void SpawnEnemy();

  void onStart() override;

 private:
  engine::Routine spawnLoop();
};

}  // namespace bh

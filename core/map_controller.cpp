/*
 * Sorts the scene's tagged spawn points into six area lists, then releases them area by area into
 * the available list, starting with area 1.
 */
#include "core/map_controller.h"

#include "core/spawner.h"
#include "platform/engine/context.h"

namespace bh {

MapController::SpawnerList* MapController::areaList(std::int32_t areaIndex) {
  switch (areaIndex) {
    case 1: return &area01Spawners;
    case 2: return &area02Spawners;
    case 3: return &area03Spawners;
    case 4: return &area04Spawners;
    case 5: return &area05Spawners;
    case 6: return &area06Spawners;
    default: return nullptr;
  }
}

void MapController::onStart() {
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag("SpawnPoint"))
    if (Spawner* s = o->getComponent<Spawner>()) allSpawners.push_back(engine::makeRef(s));
  // A spawner whose area is outside 1 to 6 joins no area list, so NewAreaOpened cannot release it.
  for (const auto& s : allSpawners)
    if (SpawnerList* list = areaList(s->SpawnArea())) list->push_back(s);
  // Must follow the grouping above: before it, area 1 would be empty and add nothing.
  NewAreaOpened(1);
}

void MapController::NewAreaOpened(std::int32_t areaIndex) {
  const SpawnerList* area = areaList(areaIndex);
  if (!area) return;
  for (const auto& s : *area) {
    for (const auto& known : availableSpawners)
      if (known == s) return;  // this area was opened before
    availableSpawners.push_back(s);
  }
}

}  // namespace bh

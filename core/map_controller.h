#pragma once
// The spawn-area bookkeeping of a map, on the "Controller" object beside the
// round director: the map's spawn points grouped by area 1 to 6, and the
// list of those whose areas the players have opened so far. The round
// director hands queued robots to that list in turn; opening a door opens
// further areas and so adds spawn points.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh {

class Spawner;

class MapController : public engine::Component {
 public:
  using SpawnerList = std::vector<engine::Ref<Spawner>>;

  // Every spawn point of the map, in scene order.
  SpawnerList allSpawners;
  // The spawn points of areas 1 to 6, each in the order of allSpawners.
  SpawnerList area01Spawners, area02Spawners, area03Spawners, area04Spawners, area05Spawners, area06Spawners;
  // The spawn points of the areas opened so far, in the order they were
  // added; it never shrinks.
  SpawnerList availableSpawners;

  const SpawnerList& AvailableSpawners() const { return availableSpawners; }
  // Makes the spawn points of area `areaIndex` (1 to 6) available; an area
  // already opened adds nothing, other numbers add nothing.
  void NewAreaOpened(std::int32_t areaIndex);

  void onStart() override;

 private:
  SpawnerList* areaList(std::int32_t areaIndex);
};

}  // namespace bh

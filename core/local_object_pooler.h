#pragma once
// The match scene's pools of short-lived effect objects: bullet holes, hit
// sparks, cartridges, oil splatters and floating point numbers. Filled once
// when the pooler is first active; an object is free while it is inactive
// and goes back to its pool by deactivating itself. A pool that is empty
// either grows by one copy or yields nothing, as its type says.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

enum class ObjectType { Bullethole = 0, HitEffect = 1, Cartridge = 2, OilSplatter = 3, Point = 4 };
inline constexpr int kObjectTypeCount = 5;

class LocalObjectPooler : public engine::Component {
 public:
  // The pooler of this client's scene, or null.
  static LocalObjectPooler* singleton(engine::GameContext& context);

  // Templates by resource path; an empty or unknown path gives an empty pool.
  std::string bulletHole, hitEffect, cartridge, oilSplatter, point;
  int pooledBulletHolesAmount = 30;
  int pooledHitEffectAmount = 10;
  int pooledCartridgesAmount = 10;
  int pooledOilSplatterAmount = 15;
  int pooledPointsAmount = 30;
  bool bulletHolesWillGrow = false;
  bool hitEffectWillGrow = true;
  bool cartridgesWillGrow = true;
  bool oilSplatterWillGrow = false;
  bool pointsWillGrow = true;

  using Pool = std::vector<engine::Ref<engine::GameObject>>;
  Pool pooledBulletHoles, pooledHitEffect, pooledCartridges, pooledOilSplatter, pooledPoints;
  // By type value.
  std::vector<std::string> objectsToPool;
  std::vector<Pool*> pooledObjectsList;
  std::vector<int> pooledObjectsAmount;
  std::vector<bool> objectsWillGrow;

  // A free object of the type (inactive: the caller places and activates
  // it), or null when all are in use and the pool may not grow.
  engine::GameObject* GetPooledObject(ObjectType type);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  engine::GameObject* makeCopy(int type);
  bool filled_ = false;
};

}  // namespace bh

/*
 * Prefills one pool per effect type with inactive copies and lends them out by scanning for one
 * that is not active. onStart gathers the per-type settings into lists indexed by ObjectType,
 * which makeCopy and GetPooledObject then read, so the fill must come before a lookup. Nothing
 * marks a copy as taken except its active state.
 */
#include "core/local_object_pooler.h"

#include "platform/engine/context.h"

namespace bh {

LocalObjectPooler* LocalObjectPooler::singleton(engine::GameContext& context) {
  return context.singleton<LocalObjectPooler>();
}

void LocalObjectPooler::onCreate() { context().singleton<LocalObjectPooler>() = this; }

void LocalObjectPooler::onDestroy() {
  LocalObjectPooler*& slot = context().singleton<LocalObjectPooler>();
  if (slot == this) slot = nullptr;
}

void LocalObjectPooler::onStart() {
  // An early GetPooledObject may already have filled the pools; a second pass would double them.
  if (filled_) return;
  filled_ = true;
  // The order here and in the three lists below must match the ObjectType values, or a request
  // would reach another type's pool.
  objectsToPool = {bulletHole, hitEffect, cartridge, oilSplatter, point};
  pooledObjectsList = {&pooledBulletHoles, &pooledHitEffect, &pooledCartridges, &pooledOilSplatter, &pooledPoints};
  pooledObjectsAmount = {pooledBulletHolesAmount, pooledHitEffectAmount, pooledCartridgesAmount,
                         pooledOilSplatterAmount, pooledPointsAmount};
  objectsWillGrow = {bulletHolesWillGrow, hitEffectWillGrow, cartridgesWillGrow, oilSplatterWillGrow, pointsWillGrow};
  for (int type = 0; type < kObjectTypeCount; ++type)
    for (int i = 0; i < pooledObjectsAmount[static_cast<size_t>(type)]; ++i)
      if (!makeCopy(type)) break;
}

engine::GameObject* LocalObjectPooler::makeCopy(int type) {
  const std::string& path = objectsToPool[static_cast<size_t>(type)];
  if (path.empty() || !context().templates().has(path)) return nullptr;
  engine::GameObject* copy = context().templates().instantiate(path);
  if (!copy) return nullptr;
  copy->setActive(false);
  pooledObjectsList[static_cast<size_t>(type)]->push_back(engine::makeRef(copy));
  return copy;
}

engine::GameObject* LocalObjectPooler::GetPooledObject(ObjectType type) {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= kObjectTypeCount) return nullptr;
  if (!filled_) onStart();  // asked before its first frame: fill now
  // Until the caller activates the returned copy, another request for this type gets the same one.
  for (const auto& object : *pooledObjectsList[static_cast<size_t>(t)])
    if (object && !object->activeInHierarchy()) return object.get();
  return objectsWillGrow[static_cast<size_t>(t)] ? makeCopy(t) : nullptr;
}

}  // namespace bh

#pragma once
// The physics of one game context: its Bullet world, the layer collision
// matrix, the queries, and the fixed-step simulation with trigger
// notifications. Physics::of(context) creates it on first use and registers
// it as a system of the context:
//   - after each fixed step's onFixedUpdate calls: transforms moved by game
//     code are pushed to the world, the world steps, dynamic bodies write
//     their poses back, then trigger notifications go out;
//   - queries first push transforms that moved since the last push (once per
//     frame and fixed step; syncTransforms() forces it).

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/system.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collision_matrix.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/world.h"

namespace bh::engine {
class GameContext;
}

namespace bh::physics {

class Collider;
class Rigidbody;
class CharacterController;

class Physics final : public engine::System {
 public:
  static Physics& of(engine::GameContext& context);

  explicit Physics(engine::GameContext& context);
  ~Physics() override;

  engine::GameContext& context() const { return context_; }
  PhysicsWorld& world() { return world_; }
  CollisionMatrix& collisionMatrix() { return world_.matrix(); }
  void setGravity(engine::Vec3 gravity) { world_.setGravity(gravity); }
  engine::Vec3 gravity() const { return world_.gravity(); }

  // Queries, against the layers in `mask`; triggers only with QueryTriggers::Collide.
  bool raycast(engine::Vec3 origin, engine::Vec3 direction, RaycastHit& hit, float maxDistance = engine::kInfinity,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  bool raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance = engine::kInfinity,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider along the ray, once each, unsorted (see sortByDistance).
  std::vector<RaycastHit> raycastAll(engine::Vec3 origin, engine::Vec3 direction,
                                     float maxDistance = engine::kInfinity, LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider a swept sphere touches, unsorted; those it starts in have
  // distance 0, the deepest contact on their surface as point and the
  // direction out of them as normal.
  std::vector<RaycastHit> sphereCastAll(engine::Vec3 origin, float radius, engine::Vec3 direction,
                                        float maxDistance = engine::kInfinity, LayerMask mask = kAllLayers,
                                        QueryTriggers triggers = QueryTriggers::Ignore);
  std::vector<Collider*> overlapSphere(engine::Vec3 center, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
  std::vector<Collider*> overlapBox(engine::Vec3 center, engine::Vec3 halfExtents,
                                    engine::Quat rotation = engine::identityRotation(), LayerMask mask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore);
  bool checkBox(engine::Vec3 center, engine::Vec3 halfExtents, engine::Quat rotation = engine::identityRotation(),
                LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

  // Pushes every moved transform to the world now.
  void syncTransforms();
  // The same, unless done already in this frame / fixed step.
  void syncIfStale();

  // Change journal for services that mirror the world (the path-finding
  // grid): every collider on a watched layer that appears, disappears,
  // moves, turns, scales, changes layer or trigger flag leaves the world
  // boxes it covered before and after. Character movers are not journaled.
  void watchLayers(LayerMask layers) { watched_ |= layers; }
  LayerMask watchedLayers() const { return watched_; }
  // The id the next change will get.
  uint64_t changeCounter() const { return journalNextId_; }
  // The boxes of every change with an id >= `since`; false when some of
  // them are no longer kept (the journal holds the last kJournalLimit).
  bool changesSince(uint64_t since, std::vector<Bounds>& out) const;
  static constexpr size_t kJournalLimit = 4096;

  size_t colliderCount() const { return colliders_.size(); }
  size_t triggerPairCount() const { return pairs_.size(); }

  void afterFixedStep() override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  struct Pair {
    engine::Ref<Collider> trigger;
    engine::Ref<Collider> other;
    uint64_t seenStep = 0;
  };
  enum class TriggerEvent { Enter, Stay, Exit };
  struct PendingEvent {
    TriggerEvent kind;
    uint64_t key;
    engine::Ref<Collider> trigger;
    engine::Ref<Collider> other;
  };

  void addCollider(Collider& collider);
  // notifyExits is false from a collider's destructor: its object may be half gone.
  void removeCollider(Collider& collider, bool notifyExits = true);
  void refreshShape(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);

  void syncCollider(Collider& collider);
  void syncBodyBefore(Rigidbody& body);
  void rebuildAttachments();
  void rebuildBodyParts(Rigidbody& body);
  void findTriggerPairs();
  void dispatch(std::vector<PendingEvent>& events);
  void notify(Collider& self, Collider& other, TriggerEvent kind);
  void toHits(const std::vector<PhysicsWorld::Hit>& raw, std::vector<RaycastHit>& out) const;
  static bool moves(const Collider& collider);
  // Journals `collider`'s current world box if it is on a watched layer.
  void journal(const Collider& collider, int layer);
  void journalBox(engine::Vec3 min, engine::Vec3 max);
  template <class T>
  static void unregisterFrom(std::vector<T*>& list, T& item) {
    const size_t i = item.registryIndex_;
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
  }

  engine::GameContext& context_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<PendingEvent> events_;
  std::vector<PhysicsWorld::Hit> rawHits_;
  std::vector<PhysicsWorld::Object*> found_;
  LayerMask watched_ = 0;
  std::deque<Bounds> journal_;
  uint64_t journalFirstId_ = 1;  // id of journal_.front()
  uint64_t journalNextId_ = 1;
  uint32_t nextSerial_ = 1;
  uint64_t stepCounter_ = 0;
  bool attachmentsDirty_ = true;
  uint64_t syncedFrame_ = ~0ull;
  uint64_t syncedFixedStep_ = ~0ull;
};

}  // namespace bh::physics

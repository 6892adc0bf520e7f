/*
 * Mirrors registered colliders and rigid bodies into a PhysicsWorld, steps it, and turns its
 * results into transforms, trigger callbacks and query hits. On each fixed step, transforms are
 * pushed to the world, the world advances, dynamic bodies are read back, and overlaps are compared
 * with the remembered pairs to make events. Queries go through syncIfStale() first, so they share
 * the same push. Adding or removing something mostly sets dirty flags, which the next sync
 * resolves in a fixed order: attachments, colliders, then body parts and poses. Registries hold
 * raw pointers, so an object must be removed before it dies; pairs and events hold refs that are
 * checked before use.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <memory>

#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_listener.h"

namespace bh::physics {

using engine::Quat;
using engine::Vec3;

namespace {

// Starts empty because Physics needs the context to be constructed; of() fills it on first use.
struct PhysicsSlot {
  std::unique_ptr<Physics> physics;
};

// Only for objects made by addCollider(), whose user pointer is a Collider. addBody() stores a
// Rigidbody there, and the cast cannot tell the two apart.
Collider* colliderOf(const PhysicsWorld::Object& object) { return static_cast<Collider*>(PhysicsWorld::user(object)); }

// The trigger's serial fills the high 32 bits and the other's the low 32, so (3, 7) gives 3 * 2^32
// + 7 = 12884901895 and differs from (7, 3).
uint64_t pairKey(uint32_t triggerSerial, uint32_t otherSerial) {
  return (static_cast<uint64_t>(triggerSerial) << 32) | otherSerial;
}


}  // namespace

Physics& Physics::of(engine::GameContext& context) {
  auto& slot = context.state<PhysicsSlot>();
  if (!slot.physics) slot.physics = std::make_unique<Physics>(context);
  return *slot.physics;
}

Physics::Physics(engine::GameContext& context) : context_(context) { context_.addSystem(this); }

// Colliders and bodies may outlive the world. Clearing their pointers makes them look
// unregistered, so nothing reaches back into freed memory through them.
Physics::~Physics() {
  context_.removeSystem(this);
  for (Collider* c : colliders_) {
    c->physics_ = nullptr;
    c->object_ = nullptr;
    c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    b->physics_ = nullptr;
    b->object_ = nullptr;
  }
}

// ---------------------------------------------------------------- registry

void Physics::addCollider(Collider& c) {
  // A non-null object_ doubles as the mark of being registered, so a second add does nothing.
  if (c.object_) return;
  const engine::Transform& t = c.transform();
  const Vec3 scale = t.lossyScale();
  const Quat rot = t.rotation();
  PhysicsWorld::ObjectDesc desc;
  desc.shape = c.shapeAt(scale);
  // The offset is scaled first and then rotated: centre (0, 1, 0) at scale 2, turned 90 degrees
  // about z, lands at (-2, 0, 0) from the origin.
  desc.position = t.position() + rot * (c.center_ * scale);
  desc.rotation = c.rotatesWithObject() ? rot : engine::identityRotation();
  desc.layer = c.gameObject().layer();
  desc.trigger = c.trigger_;
  desc.role = c.role();
  desc.user = &c;
  c.physics_ = this;
  // Each registration takes a new serial. It identifies the collider in pair keys and decides
  // which of two overlapping triggers owns their pair.
  c.serial_ = nextSerial_++;
  c.object_ = world_.createObject(desc);
  c.syncedPosition_ = desc.position;
  c.syncedRotation_ = desc.rotation;
  c.syncedScale_ = scale;
  c.syncedLayer_ = desc.layer;
  // The pose did not come through syncCollider(), so the next sync must compare real values
  // instead of relying on the stamp.
  c.syncedStamp_ = Collider::kNotSynced;
  c.registryIndex_ = colliders_.size();
  colliders_.push_back(&c);
  attachmentsDirty_ = true;
  // Must follow createObject(): the journal reads the box from the world object and skips
  // colliders without one.
  journal(c, c.syncedLayer_);
}

void Physics::removeCollider(Collider& c, bool notifyExits) {
  if (!c.object_) return;
  // Pairs the collider is in end now, while it still exists.
  std::vector<PendingEvent> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Collider* trigger = it->second.trigger.get();
    const Collider* other = it->second.other.get();
    // Pairs whose trigger or other collider is already gone are swept out here too; dispatch()
    // drops their events because a ref no longer resolves.
    if (trigger == &c || other == &c || !trigger || !other) {
      exits.push_back({TriggerEvent::Exit, it->first, it->second.trigger, it->second.other});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Records the space being vacated, which has to happen while the world object still exists.
  journal(c, c.syncedLayer_);
  world_.destroyObject(c.object_);
  c.object_ = nullptr;
  // The body's compound shape still includes this collider, so it is marked for a rebuild before
  // the link is cut.
  if (c.body_) c.body_->partsDirty_ = true;
  c.body_ = nullptr;
  unregisterFrom(colliders_, c);
  attachmentsDirty_ = true;
  // Comes last, when the pairs are erased and the registry is consistent, because callbacks may
  // add or remove colliders themselves. Without notifyExits the pairs end silently.
  if (notifyExits) dispatch(exits);
}

void Physics::refreshShape(Collider& c) {
  if (!c.object_) return;
  // Journalled before and after the change, so that both the old and the new box count as changed.
  journal(c, c.syncedLayer_);
  const Vec3 scale = c.transform().lossyScale();
  world_.setShape(c.object_, c.shapeAt(scale));
  c.syncedScale_ = scale;
  // The centre may have moved with it.
  const engine::Transform& t = c.transform();
  const Quat rot = t.rotation();
  c.syncedPosition_ = t.position() + rot * (c.center_ * scale);
  c.syncedRotation_ = c.rotatesWithObject() ? rot : engine::identityRotation();
  world_.setPose(c.object_, c.syncedPosition_, c.syncedRotation_);
  c.syncedStamp_ = Collider::kNotSynced;
  if (c.body_) c.body_->partsDirty_ = true;
  journal(c, c.syncedLayer_);
}

void Physics::addBody(Rigidbody& b) {
  if (b.object_) return;
  const engine::Transform& t = b.transform();
  PhysicsWorld::BodyDesc desc;
  desc.position = t.position();
  desc.rotation = t.rotation();
  desc.mass = b.mass_;
  desc.kinematic = b.kinematic_;
  desc.layer = b.gameObject().layer();
  desc.user = &b;
  b.physics_ = this;
  b.object_ = world_.createBody(desc);
  b.syncedPosition_ = desc.position;
  b.syncedRotation_ = desc.rotation;
  // The body is created without shapes; the next sync attaches colliders to it and then builds its
  // parts.
  b.partsDirty_ = true;
  b.registryIndex_ = bodies_.size();
  bodies_.push_back(&b);
  b.applySettings();
  attachmentsDirty_ = true;
}

void Physics::removeBody(Rigidbody& b) {
  if (!b.object_) return;
  for (Collider* c : colliders_) {
    if (c->body_ == &b) c->body_ = nullptr;  // re-attached (or made static) at the next sync
  }
  world_.destroyObject(b.object_);
  b.object_ = nullptr;
  unregisterFrom(bodies_, b);
  attachmentsDirty_ = true;
}

// ---------------------------------------------------------------- journal

void Physics::journalBox(Vec3 min, Vec3 max) {
  // Stored as centre and half size: 2 to 6 on an axis becomes centre 4, extent 2.
  journal_.push_back(Bounds{(min + max) * 0.5f, (max - min) * 0.5f});
  ++journalNextId_;
  // Ids run from journalFirstId_ up to, not including, journalNextId_, one per stored box.
  // Dropping the oldest box must advance the first id, or changesSince() would index the wrong
  // entries.
  if (journal_.size() > kJournalLimit) {
    journal_.pop_front();
    ++journalFirstId_;
  }
}

void Physics::journal(const Collider& c, int layer) {
  // Character capsules and layers outside watched_ leave no trace in the journal.
  if (!c.object_ || c.role() == Role::Character || !maskHas(watched_, layer)) return;
  Vec3 lo, hi;
  world_.bounds(*c.object_, lo, hi);
  journalBox(lo, hi);
}

bool Physics::changesSince(uint64_t since, std::vector<Bounds>& out) const {
  out.clear();
  // False means that boxes after `since` have been dropped, so the caller cannot rely on a partial
  // list. With first id 10 and next id 13, since 11 returns the last two boxes, 13 returns true
  // with none, and 9 returns false.
  if (since < journalFirstId_) return false;
  for (uint64_t id = since; id < journalNextId_; ++id) out.push_back(journal_[static_cast<size_t>(id - journalFirstId_)]);
  return true;
}

// ---------------------------------------------------------------- sync

bool Physics::moves(const Collider& c) { return c.body_ != nullptr || c.role() == Role::Character; }

void Physics::syncCollider(Collider& c) {
  const engine::Transform& t = c.transform();
  const int layer = c.gameObject().layer();
  // Unmoved since the last sync (the stamp changes with every move of the
  // transform or an ancestor) and on the same layer: nothing to push.
  if (c.syncedStamp_ == t.moveStamp() && layer == c.syncedLayer_) return;
  t.localToWorld();  // keeps a cached value, so the next move changes the stamp
  c.syncedStamp_ = t.moveStamp();
  const Vec3 scale = t.lossyScale();
  const Quat rot = t.rotation();
  const Vec3 at = t.position() + rot * (c.center_ * scale);
  const Quat turn = c.rotatesWithObject() ? rot : engine::identityRotation();
  const bool moved = at != c.syncedPosition_ || turn != c.syncedRotation_;
  const bool rescaled = scale != c.syncedScale_;
  const bool relayered = layer != c.syncedLayer_;
  // The stamp can change while the result does not, for example when an object moves away and back
  // between syncs.
  if (!moved && !rescaled && !relayered) return;
  journal(c, c.syncedLayer_);  // where it was
  if (rescaled) {
    world_.setShape(c.object_, c.shapeAt(scale));
    c.syncedScale_ = scale;
    // Part shapes are baked at the collider's world scale, so a new scale makes the body's
    // compound shape outdated.
    if (c.body_) c.body_->partsDirty_ = true;
  }
  if (relayered) {
    world_.setLayer(c.object_, layer);
    c.syncedLayer_ = layer;
  }
  if (moved || rescaled) {
    world_.setPose(c.object_, at, turn);
    c.syncedPosition_ = at;
    c.syncedRotation_ = turn;
  }
  // Uses the new layer, while the first entry used the old one, so a move between a watched and an
  // unwatched layer is still recorded on the watched side.
  journal(c, layer);  // where it is
}

void Physics::rebuildAttachments() {
  attachmentsDirty_ = false;
  for (Collider* c : colliders_) {
    Rigidbody* found = nullptr;
    // Characters move themselves and never attach to a body.
    if (c->role() == Role::Collider) {
      for (engine::Transform* t = &c->transform(); t && !found; t = t->parent()) {
        Rigidbody* rb = t->gameObject().getComponent<Rigidbody>();
        // A Rigidbody that is not in the world is passed over and the walk goes on to the parents,
        // so the nearest registered one wins.
        if (rb && rb->object_) found = rb;
      }
    }
    if (found == c->body_) continue;
    if (c->body_) c->body_->partsDirty_ = true;
    if (found) found->partsDirty_ = true;
    c->body_ = found;
    world_.setAttachedBody(c->object_, found ? found->object_ : nullptr);
  }
  // Bodies whose colliders kept their attachment are rebuilt as well.
  for (Rigidbody* b : bodies_) b->partsDirty_ = true;
}

void Physics::rebuildBodyParts(Rigidbody& b) {
  b.partsDirty_ = false;
  const engine::Transform& bt = b.transform();
  const Vec3 bodyPos = bt.position();
  const Quat toLocal = glm::inverse(bt.rotation());
  std::vector<PhysicsWorld::BodyPart> parts;
  for (Collider* c : colliders_) {
    // Triggers stay attached to the body but add no solid shape to it.
    if (c->body_ != &b || c->trigger_) continue;
    const engine::Transform& t = c->transform();
    const Vec3 scale = t.lossyScale();
    const Quat rot = t.rotation();
    ShapeDesc shape = c->shapeAt(scale);
    // The warning is repeated at each rebuild for as long as the mesh stays on a dynamic body.
    if (shape.kind == ShapeDesc::Kind::Mesh && !b.kinematic_) {
      context_.log().warning("mesh collider '{}' cannot be part of a dynamic rigid body; it is left out",
                             c->gameObject().name());
      continue;
    }
    PhysicsWorld::BodyPart part;
    part.shape = shape;
    // World offset turned into the body's frame: an unrotated body at (10, 0, 0) with a shape at
    // (12, 1, 0) gives (2, 1, 0). The body's scale is not divided out, because shape and offset
    // are already in world units.
    part.position = toLocal * (t.position() + rot * (c->center_ * scale) - bodyPos);
    part.rotation = toLocal * rot;
    parts.push_back(part);
  }
  world_.rebuildBody(b.object_, parts);
}

void Physics::syncBodyBefore(Rigidbody& b) {
  const engine::Transform& t = b.transform();
  const int layer = b.gameObject().layer();
  world_.setBodyLayer(b.object_, layer);
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  // A kinematic body follows its transform on each sync. A dynamic one is left to the simulation
  // unless its transform differs from the pose last synced, meaning that something else moved it.
  if (b.kinematic_ || pos != b.syncedPosition_ || rot != b.syncedRotation_) {
    world_.setBodyPose(b.object_, pos, rot);
    b.syncedPosition_ = pos;
    b.syncedRotation_ = rot;
  }
}

void Physics::syncTransforms() {
  // Must come first, since part rebuilding picks colliders by body_. Colliders go before bodies
  // because a rescale found there marks the body's parts dirty.
  if (attachmentsDirty_) rebuildAttachments();
  for (Collider* c : colliders_) syncCollider(*c);
  for (Rigidbody* b : bodies_) {
    if (b->partsDirty_) rebuildBodyParts(*b);
    syncBodyBefore(*b);
  }
  syncedFrame_ = context_.clock().frameCount;
  syncedFixedStep_ = context_.clock().fixedStepCount;
}

void Physics::syncIfStale() {
  const auto& clock = context_.clock();
  // Repeated queries within one frame and fixed step share a single sync. A transform moved after
  // it is not seen by them until a later sync.
  if (attachmentsDirty_ || syncedFrame_ != clock.frameCount || syncedFixedStep_ != clock.fixedStepCount) {
    syncTransforms();
  }
}

// ---------------------------------------------------------------- step

void Physics::afterFixedStep() {
  // Pairs are stamped with this number, so it has to advance before overlaps are searched.
  ++stepCounter_;
  syncTransforms();
  world_.step(context_.clock().fixedDeltaTime);
  for (Rigidbody* b : bodies_) {
    // Kinematic bodies take their pose from the transform, so there is nothing to read back.
    if (b->kinematic_) continue;
    engine::Transform& t = b->transform();
    t.setPosition(world_.position(*b->object_));
    t.setRotation(world_.rotation(*b->object_));
    // Read back through the hierarchy, so only game code's moves look new.
    b->syncedPosition_ = t.position();
    b->syncedRotation_ = t.rotation();
  }
  // Colliders on bodies have just moved with them; pushing them now lets the trigger search see
  // the poses after the step.
  for (Collider* c : colliders_) {
    if (c->body_) syncCollider(*c);
  }
  findTriggerPairs();
  // Callbacks run over a local list, leaving events_ free while game code executes.
  std::vector<PendingEvent> events;
  events.swap(events_);
  dispatch(events);
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void Physics::findTriggerPairs() {
  // Overlaps found now get the current step number; remembered pairs still carrying an older
  // number have ended.
  std::vector<PendingEvent> enters, stays;
  events_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& trigger = *colliders_[i];
    if (!trigger.trigger_) continue;
    world_.overlapObject(*trigger.object_, world_.matrix().row(trigger.syncedLayer_), QueryTriggers::Collide, found_);
    for (PhysicsWorld::Object* o : found_) {
      Collider* other = colliderOf(*o);
      if (!other || other == &trigger) continue;
      // Parts of the same body do not trigger each other.
      if (trigger.body_ && other->body_ == trigger.body_) continue;
      // At least one side must be a character or belong to a body; two static colliders never form
      // a pair.
      if (!moves(trigger) && !moves(*other)) continue;
      // Two overlapping triggers find each other. With serials 4 and 9 only the search from 4 goes
      // on, so the pair is stored once, under (4, 9).
      if (other->trigger_ && other->serial_ < trigger.serial_) continue;  // found from its side
      const uint64_t key = pairKey(trigger.serial_, other->serial_);
      auto it = pairs_.find(key);
      if (it == pairs_.end()) {
        // Stamped with the current step, so a new pair gets no Stay in the step of its Enter, even
        // if the world lists the object twice.
        Pair pair{engine::makeRef(trigger), engine::makeRef(*other), stepCounter_};
        enters.push_back({TriggerEvent::Enter, key, pair.trigger, pair.other});
        pairs_.emplace(key, std::move(pair));
      } else if (it->second.seenStep != stepCounter_) {
        it->second.seenStep = stepCounter_;
        stays.push_back({TriggerEvent::Stay, key, it->second.trigger, it->second.other});
      }
    }
  }
  // Exits first, then enters, then stays.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seenStep != stepCounter_) {
      events_.push_back({TriggerEvent::Exit, it->first, it->second.trigger, it->second.other});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  events_.insert(events_.end(), enters.begin(), enters.end());
  events_.insert(events_.end(), stays.begin(), stays.end());
}

void Physics::dispatch(std::vector<PendingEvent>& events) {
  for (size_t i = 0; i < events.size(); ++i) {
    const PendingEvent& e = events[i];
    // Refs are resolved for each event, because callbacks of earlier events may have destroyed
    // either collider.
    Collider* trigger = e.trigger.get();
    Collider* other = e.other.get();
    if (!trigger || !other) continue;
    // An earlier callback may have ended the pair (its exit went out then).
    auto live = [&] { return e.kind == TriggerEvent::Exit || pairs_.count(e.key) != 0; };
    if (!live()) continue;
    notify(*trigger, *other, e.kind);
    // The first side's callback may have removed or destroyed one of the two, so everything is
    // checked again before the second side is told.
    if (!live() || !e.trigger.get() || !e.other.get()) continue;
    notify(*other, *trigger, e.kind);
  }
}

void Physics::notify(Collider& self, Collider& other, TriggerEvent kind) {
  engine::GameObject* targets[2] = {&self.gameObject(), nullptr};
  // Listeners on the rigid body's object also hear about its child colliders; when both are the
  // same object it is notified only once.
  if (self.body_ && &self.body_->gameObject() != targets[0]) targets[1] = &self.body_->gameObject();
  for (engine::GameObject* target : targets) {
    if (!target) continue;
    const auto listeners = target->getComponents<TriggerListener>();
    for (TriggerListener* listener : listeners) {
      // TriggerListener is reached as an interface, so a cross-cast finds its component. State is
      // checked right before each call, since an earlier listener may have disabled or destroyed
      // this one.
      auto* component = dynamic_cast<engine::Component*>(listener);
      if (!component || component->destroyed() || !component->isActiveAndEnabled()) continue;
      switch (kind) {
        case TriggerEvent::Enter: listener->onTriggerEnter(other); break;
        case TriggerEvent::Stay: listener->onTriggerStay(other); break;
        case TriggerEvent::Exit: listener->onTriggerExit(other); break;
      }
    }
  }
}

// ---------------------------------------------------------------- queries

void Physics::toHits(const std::vector<PhysicsWorld::Hit>& raw, std::vector<RaycastHit>& out) const {
  out.clear();
  out.reserve(raw.size());
  for (const auto& h : raw) out.push_back(RaycastHit{colliderOf(*h.object), h.point, h.normal, h.distance});
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
  syncIfStale();
  PhysicsWorld::Hit raw;
  // On a miss `hit` keeps whatever the caller had in it.
  if (!world_.raycast(origin, direction, maxDistance, mask, triggers, raw)) return false;
  hit = RaycastHit{colliderOf(*raw.object), raw.point, raw.normal, raw.distance};
  return true;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
  syncIfStale();
  // rawHits_ is a scratch buffer reused between queries; the hits are copied out so the next query
  // cannot disturb a returned result.
  world_.raycastAll(origin, direction, maxDistance, mask, triggers, rawHits_);
  std::vector<RaycastHit> hits;
  toHits(rawHits_, hits);
  return hits;
}

std::vector<RaycastHit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               LayerMask mask, QueryTriggers triggers) {
  syncIfStale();
  world_.sphereCastAll(origin, radius, direction, maxDistance, mask, triggers, rawHits_);
  std::vector<RaycastHit> hits;
  toHits(rawHits_, hits);
  return hits;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  syncIfStale();
  // found_ is shared with the trigger search and the box queries, so its content lasts only until
  // the next of these runs.
  world_.overlapSphere(center, radius, mask, triggers, found_);
  std::vector<Collider*> out;
  for (auto* o : found_) out.push_back(colliderOf(*o));
  return out;
}

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                           QueryTriggers triggers) {
  syncIfStale();
  // Takes half sizes: a box 2 units wide is passed as 1.
  world_.overlapBox(center, halfExtents, rotation, mask, triggers, found_);
  std::vector<Collider*> out;
  for (auto* o : found_) out.push_back(colliderOf(*o));
  return out;
}

bool Physics::checkBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, QueryTriggers triggers) {
  syncIfStale();
  // Collects all overlaps just to test for one, so it costs about as much as overlapBox() without
  // the copied result.
  world_.overlapBox(center, halfExtents, rotation, mask, triggers, found_);
  return !found_.empty();
}

}  // namespace bh::physics

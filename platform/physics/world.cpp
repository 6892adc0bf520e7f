/*
 * Wraps a Bullet dynamics world so that simulation and queries share one broadphase but see
 * different objects. Colliders, including those of a body, are plain collision objects that
 * queries report; a body is a separate rigid body with a compound shape that the simulation uses
 * and queries pass over. Ray, overlap and capsule sweep queries collect candidates by their
 * broadphase boxes, filter them, test simple shapes analytically or with GJK and leave the rest to
 * Bullet. Since the boxes decide who is a candidate, a changed pose has to reach them before the
 * next query.
 */
#include "platform/physics/world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace bh::physics {
namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 glmv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat glmq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform pose(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }

// The BVH of one triangle mesh, shared by every object that uses the mesh.
struct MeshData {
  // Holding the source keeps its address from being reused by another mesh while this data lives;
  // the cache in Impl is keyed by that address.
  std::shared_ptr<const TriangleMesh> source;
  std::vector<int> indices;
  std::vector<btScalar> vertices;
  // The array points into the two vectors above and the shape points at the array, so the vectors
  // must not be resized afterwards. Declared in this order, the shape is destroyed first and its
  // data last.
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}  // namespace

ShapeDesc ShapeDesc::box(Vec3 halfExtents) {
  ShapeDesc s;
  s.kind = Kind::Box;
  s.halfExtents = halfExtents;
  return s;
}
ShapeDesc ShapeDesc::sphere(float radius) {
  ShapeDesc s;
  s.kind = Kind::Sphere;
  s.radius = radius;
  return s;
}
// The height is the total one with both caps; axis is 0 for X, 2 for Z and otherwise Y.
ShapeDesc ShapeDesc::capsule(float radius, float height, int axis) {
  ShapeDesc s;
  s.kind = Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  return s;
}
ShapeDesc ShapeDesc::triangles(std::shared_ptr<const TriangleMesh> mesh, Vec3 scale) {
  ShapeDesc s;
  s.kind = Kind::Mesh;
  s.mesh = std::move(mesh);
  s.meshScale = scale;
  return s;
}

// One entry of the world: a collider, a character mover or a body, with the Bullet objects it
// owns. Bullet holds raw pointers to these, and the collision object's user pointer leads back
// here, so an Object stays at one heap address and must leave the Bullet world before it is
// destroyed.
struct PhysicsWorld::Object {
  Role role = Role::Collider;
  bool trigger = false;
  bool kinematic = false;
  int layer = 0;
  // Keeps the mass asked for even while the body is kinematic and Bullet is given 0, so that
  // leaving kinematic mode restores it.
  float mass = 0.f;
  void* user = nullptr;
  Object* body = nullptr;
  size_t slot = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound
  std::vector<std::shared_ptr<MeshData>> meshes;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> co;  // a btRigidBody for Role::Body

  // The cast relies on the role alone, so Role::Body must go with a btRigidBody in co;
  // createObject and createBody see to that.
  btRigidBody* rigid() const { return role == Role::Body ? static_cast<btRigidBody*>(co.get()) : nullptr; }
  bool dynamicBody() const { return role == Role::Body && !kinematic && mass > 0.f; }
  // Takes part in the simulation's contact pairs.
  bool simulated() const {
    // A collider attached to a body stays out, as the body's compound stands for it in the
    // simulation. Triggers stay out too and are found by queries.
    return role == Role::Body || role == Role::Character || (role == Role::Collider && !trigger && body == nullptr);
  }
};

namespace {

PhysicsWorld::Object* objectOf(const btCollisionObject* co) {
  return co ? static_cast<PhysicsWorld::Object*>(co->getUserPointer()) : nullptr;
}
PhysicsWorld::Object* objectOf(const btBroadphaseProxy* proxy) {
  return proxy ? objectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// Pairs for the simulation: only where a dynamic body is involved, on layers
// that collide; queries never use this (they filter for themselves).
struct SimulationFilter : btOverlapFilterCallback {
  const CollisionMatrix* matrix = nullptr;
  // Bullet asks this when it makes a pair and keeps the pair while the boxes overlap. A change of
  // layer, trigger flag, attached body, mass or kinematic state therefore has to re-add the
  // object, which refilter() and setBodyMass() do. A kinematic body against a static wall makes no
  // pair, because neither side is dynamic.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = objectOf(p0);
    const auto* b = objectOf(p1);
    if (!a || !b || a == b) return false;
    if (!a->simulated() || !b->simulated()) return false;
    if (!a->dynamicBody() && !b->dynamicBody()) return false;
    return matrix->collides(a->layer, b->layer);
  }
};

// Decides which objects a query may report. Bodies are turned down so that a hit names a collider
// and not the compound. exclude may be null or empty and is called last, after the cheap tests;
// self leaves out the object a query is made for.
struct QueryFilter {
  LayerMask mask;
  QueryTriggers triggers;
  const PhysicsWorld::Exclude* exclude;
  const btCollisionObject* self = nullptr;

  bool accepts(const btBroadphaseProxy* proxy) const {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (co == self) return false;
    const auto* o = objectOf(co);
    if (!o || o->role == Role::Body) return false;
    if (o->trigger && triggers == QueryTriggers::Ignore) return false;
    if (!maskHas(mask, o->layer)) return false;
    if (exclude && *exclude && (*exclude)(*o)) return false;
    return true;
  }
};

// A mesh can report several triangles on one ray or sweep; this keeps the nearest hit per object,
// and the first of equals.
void keepNearest(std::vector<PhysicsWorld::Hit>& hits, const PhysicsWorld::Hit& hit) {
  for (auto& h : hits) {
    if (h.object == hit.object) {
      if (hit.distance < h.distance) h = hit;
      return;
    }
  }
  hits.push_back(hit);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  float length;
  bool all;
  std::vector<PhysicsWorld::Hit>* hits;
  PhysicsWorld::Hit best;
  bool found = false;

  RayCollector(const QueryFilter& f, btVector3 a, btVector3 b, float len, bool collectAll,
               std::vector<PhysicsWorld::Hit>* out)
      : filter(f), from(a), to(b), length(len), all(collectAll), hits(out) {
    // Meshes are one-sided for rays, as solid map geometry expects.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray from inside a solid reports it at fraction 0: not a hit.
    if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
    PhysicsWorld::Hit hit;
    hit.object = objectOf(r.m_collisionObject);
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = glmv(normal.normalized());
    hit.point = glmv(from.lerp(to, r.m_hitFraction));
    hit.distance = r.m_hitFraction * length;
    m_collisionObject = r.m_collisionObject;
    if (all) {
      keepNearest(*hits, hit);
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    if (!found || hit.distance < best.distance) best = hit;
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Takes Bullet's sweep results in one of two ways. With all set it keeps the nearest hit of each
// object in hits, which must be pointed at a list beforehand; otherwise it keeps the earliest hit
// in best and lowers m_closestHitFraction so that Bullet can skip later ones.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 direction;  // full sweep vector
  bool all;
  bool ignoreReceding;
  float length;
  std::vector<PhysicsWorld::Hit>* hits = nullptr;
  PhysicsWorld::SweepHit best;
  bool found = false;

  SweepCollector(const QueryFilter& f, btVector3 dir, float len, bool collectAll, bool receding)
      : filter(f), direction(dir), all(collectAll), ignoreReceding(receding), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (normal.length2() > btScalar(0)) normal.normalize();
    // direction is the full sweep vector, not a unit one: a sweep of (0, -2, 0) onto a floor with
    // normal (0, 1, 0) gives -2 and counts, while (3, 0, 0) along the floor gives 0 and is
    // dropped.
    if (ignoreReceding && normal.dot(direction) >= btScalar(-1e-5)) return m_closestHitFraction;
    if (all) {
      PhysicsWorld::Hit hit;
      hit.object = objectOf(r.m_hitCollisionObject);
      hit.point = glmv(r.m_hitPointLocal);
      hit.normal = glmv(normal);
      hit.distance = r.m_hitFraction * length;
      keepNearest(*hits, hit);
      return m_closestHitFraction;
    }
    if (!found || r.m_hitFraction < best.fraction) {
      best.object = objectOf(r.m_hitCollisionObject);
      best.fraction = r.m_hitFraction;
      best.point = glmv(r.m_hitPointLocal);
      best.normal = glmv(normal);
      found = true;
      m_closestHitFraction = r.m_hitFraction;
    }
    return r.m_hitFraction;
  }
};

// Gathers contacts between a probe and other objects, as a list of distinct objects (found) or as
// the deepest contact per object (penetrations); an output left null is skipped. Bullet may pass
// the probe as either side of a contact, so self tells which side is the other object.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self;
  std::vector<PhysicsWorld::Object*>* found = nullptr;
  std::vector<PhysicsWorld::Penetration>* penetrations = nullptr;

  ContactCollector(const QueryFilter& f, const btCollisionObject* me) : filter(f), self(me) {
    filter.self = me;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are close but still apart, with a positive distance; zero is
    // touching and passes.
    if (cp.getDistance() > btScalar(0)) return 0;
    const bool selfIsA = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    PhysicsWorld::Object* o = objectOf(other);
    if (!o) return 0;
    if (found && std::find(found->begin(), found->end(), o) == found->end()) found->push_back(o);
    if (penetrations) {
      // m_normalWorldOnB points from B to A: it pushes A out of B.
      const Vec3 normal = glmv(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      const float depth = -cp.getDistance();
      const Vec3 point = glmv(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
      auto it = std::find_if(penetrations->begin(), penetrations->end(),
                             [&](const PhysicsWorld::Penetration& p) { return p.object == o; });
      if (it == penetrations->end()) {
        penetrations->push_back({o, normal, depth, point});
      } else if (depth > it->depth) {
        it->normal = normal;
        it->depth = depth;
        it->point = point;
      }
    }
    return 0;
  }
};

// Broadphase candidates along a ray, set up as Bullet's own ray walk does.
struct CandidateRay : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out;
  // Bullet's tree walk reads the inverse direction, its signs and the ray length from the
  // callback. from and to must differ, or the direction cannot be normalized; castRay refuses a
  // zero direction or distance for that reason.
  CandidateRay(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>* o) : out(o) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Exact ray tests for the simple shapes (Bullet's generic convex cast costs
// several times more). A ray that starts inside a shape does not hit it.
// `p`, `d` are in the shape's frame, |d| = 1; returns the entry distance.
bool rayBox(const btVector3& p, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
  // Slab test: each axis gives the distances at which the ray enters and leaves the space between
  // two faces; tmin keeps the latest entry and tmax the earliest exit. With h (1, 1, 1), p (-5, 0,
  // 0) and d (1, 0, 0), x gives 4 and 6 while y and z only check that p lies between their faces,
  // so t is 4 and n is (-1, 0, 0).
  btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - p[i]) / d[i], t2 = (h[i] - p[i]) / d[i];
    btScalar s = -1;
    // A ray towards negative values meets the positive face first, so the distances swap and the
    // normal's sign turns.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      side = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // A tmin at or below zero means the ray starts inside the box, on its surface or past it.
  if (axis < 0 || tmin <= 0) return false;
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = side;
  return true;
}

// Solves t*t + 2*b*t + cc = 0, which needs d of length 1, and takes the smaller root. From (-5, 0,
// 0) along (1, 0, 0) to a sphere of radius 1 at the origin, b is -5, cc is 24 and disc is 1, so t
// is 5 - 1 = 4. A sphere behind the ray gives a negative t and no hit.
bool raySphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = p - c;
  const btScalar b = m.dot(d), cc = m.dot(m) - r * r;
  if (cc <= 0) return false;  // inside
  const btScalar disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - btSqrt(disc);
  return t >= 0;
}

// Tests the side and both rounded ends and keeps the nearest entry. half is half the distance
// between the cap centres, so the capsule reaches half + r from its middle along axis.
bool rayCapsule(const btVector3& p, const btVector3& d, int axis, btScalar half, btScalar r, btScalar& t,
                btVector3& n) {
  btVector3 onAxis(0, 0, 0);
  onAxis[axis] = btClamped(p[axis], -half, half);
  if ((p - onAxis).length2() <= r * r) return false;  // inside
  bool found = false;
  btScalar best = BT_LARGE_FLOAT;
  // Dropping the axis component turns the side into a circle in a plane. The projected direction
  // need not have length 1, so the quadratic keeps its factor A; a ray along the axis has A near 0
  // and can only enter through an end.
  btVector3 pp = p, dp = d;
  pp[axis] = 0;
  dp[axis] = 0;
  const btScalar A = dp.dot(dp);
  if (A > btScalar(1e-12)) {
    const btScalar B = pp.dot(dp), C = pp.dot(pp) - r * r;
    const btScalar disc = B * B - A * C;
    if (disc >= 0) {
      const btScalar tc = (-B - btSqrt(disc)) / A;
      if (tc >= 0 && btFabs(p[axis] + tc * d[axis]) <= half) {
        best = tc;
        n = pp + dp * tc;
        n /= r;
        found = true;
      }
    }
  }
  for (btScalar end : {half, -half}) {
    btVector3 c(0, 0, 0);
    c[axis] = end;
    btScalar ts;
    if (!raySphere(p, d, c, r, ts) || ts >= best) continue;
    const btScalar along = p[axis] + ts * d[axis];
    // Only the outer half of each end sphere is surface; the inner half lies within the cylinder.
    // With half at 0 neither condition applies and the ends act as one full sphere.
    if ((end > 0 && along < half) || (end < 0 && along > -half)) continue;
    best = ts;
    n = (p + d * ts - c) / r;
    found = true;
  }
  if (found) t = best;
  return found;
}

// Analytic hit of a simple shape; `handled` false for shapes left to Bullet.
bool rayShape(const btCollisionObject* co, const btVector3& from, const btVector3& dir, btScalar& t,
              btVector3& normalWorld, bool& handled) {
  // Moving the ray into the shape's frame keeps lengths, as the transform has no scale, so t is a
  // world distance as well. On a false result, handled tells a definite miss (true) from a shape
  // that needs Bullet's own test (false).
  const btCollisionShape* shape = co->getCollisionShape();
  const btTransform& x = co->getWorldTransform();
  const btVector3 p = x.invXform(from);
  const btVector3 d = x.getBasis().transpose() * dir;
  btVector3 n;
  handled = true;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      if (!rayBox(p, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n)) return false;
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      if (!raySphere(p, d, btVector3(0, 0, 0), r, t)) return false;
      n = (p + d * t) / r;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* cap = static_cast<const btCapsuleShape*>(shape);
      if (!rayCapsule(p, d, cap->getUpAxis(), cap->getHalfHeight(), cap->getRadius(), t, n)) return false;
      break;
    }
    default:
      handled = false;
      return false;
  }
  normalWorld = (x.getBasis() * n).normalized();
  return true;
}

}  // namespace

// The Bullet pieces are declared before the world that points to them, so they outlive it. objects
// comes after the world and is destroyed before it, which is why ~PhysicsWorld() takes each object
// out of the world first.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  SimulationFilter filter;
  std::vector<std::unique_ptr<Object>> objects;
  std::unordered_map<const TriangleMesh*, std::weak_ptr<MeshData>> meshes;

  // Returns the shared BVH of a mesh, building it on first use or after the earlier one expired.
  // Bullet reads the copied buffers in place: 4 vertices and 6 indices become 12 scalars and 2
  // triangles.
  std::shared_ptr<MeshData> meshFor(const std::shared_ptr<const TriangleMesh>& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
      if (auto data = it->second.lock()) return data;
    }
    auto data = std::make_shared<MeshData>();
    data->source = mesh;
    data->indices.assign(mesh->indices.begin(), mesh->indices.end());
    data->vertices.reserve(mesh->vertices.size() * 3);
    for (const Vec3& v : mesh->vertices) {
      data->vertices.push_back(v.x);
      data->vertices.push_back(v.y);
      data->vertices.push_back(v.z);
    }
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->vertices.size()), data->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    meshes[mesh.get()] = data;
    return data;
  }

  // A Bullet shape for the description; meshes need at least one triangle.
  std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s, std::vector<std::shared_ptr<MeshData>>& keep) {
    switch (s.kind) {
      case ShapeDesc::Kind::Box: {
        const Vec3 h = glm::max(glm::abs(s.halfExtents), Vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(bt(h));
        // Keep the rounding margin inside small boxes.
        box->setMargin(std::min(btScalar(0.04), btScalar(0.25f * std::min({h.x, h.y, h.z}))));
        return box;
      }
      case ShapeDesc::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(s.radius)));
      case ShapeDesc::Kind::Capsule: {
        const float r = std::max(1e-4f, std::abs(s.radius));
        // Bullet measures a capsule between its cap centres: height 2 with radius 0.5 leaves 1,
        // and a height below the diameter leaves 0, which is a sphere.
        const float core = std::max(0.f, std::abs(s.height) - 2.f * r);
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, core);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, core);
        return std::make_unique<btCapsuleShape>(r, core);
      }
      case ShapeDesc::Kind::Mesh: {
        if (!s.mesh || s.mesh->indices.size() < 3 || s.mesh->vertices.empty()) {
          return std::make_unique<btEmptyShape>();
        }
        auto data = meshFor(s.mesh);
        keep.push_back(data);
        // The scale sits in a thin wrapper, so objects with different scales share one BVH.
        return std::make_unique<btScaledBvhTriangleMeshShape>(data->shape.get(), bt(s.meshScale));
      }
    }
    return std::make_unique<btEmptyShape>();
  }

  // All objects go in with the same group and mask in place of the groups Bullet would choose for
  // static and moving ones, which leaves the choice of pairs to SimulationFilter.
  void add(Object* o) {
    if (o->role == Role::Body) {
      world.addRigidBody(o->rigid(), 1, -1);
    } else {
      world.addCollisionObject(o->co.get(), 1, -1);
    }
  }
  void remove(Object* o) {
    if (o->role == Role::Body) {
      world.removeRigidBody(o->rigid());
    } else {
      world.removeCollisionObject(o->co.get());
    }
  }
  // Pairs are filtered when they are made: re-adding makes them anew.
  void refilter(Object* o) {
    remove(o);
    add(o);
  }
  void store(std::unique_ptr<Object> o) {
    o->slot = objects.size();
    objects.push_back(std::move(o));
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // The filter reads the live matrix through this pointer and has to be in place before the first
  // object is added, or pairs could be made without it.
  impl_->filter.matrix = &matrix_;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // A step then refreshes the boxes of active objects only. Static ones are marked sleeping, so
  // whoever moves them has to update the box, as setPose() does.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& o : impl_->objects) impl_->remove(o.get());
}

void PhysicsWorld::setGravity(Vec3 gravity) { impl_->world.setGravity(bt(gravity)); }
Vec3 PhysicsWorld::gravity() const { return glmv(impl_->world.getGravity()); }

// Makes a collider or a character mover. Role::Body is turned into Role::Collider because the
// object built here is no btRigidBody and rigid() would cast it to one. The world owns the result;
// the pointer is valid until destroyObject().
PhysicsWorld::Object* PhysicsWorld::createObject(const ObjectDesc& desc) {
  auto o = std::make_unique<Object>();
  o->role = desc.role == Role::Body ? Role::Collider : desc.role;
  o->trigger = desc.trigger;
  o->layer = desc.layer;
  o->user = desc.user;
  o->body = desc.body;
  o->shape = impl_->makeShape(desc.shape, o->meshes);
  o->co = std::make_unique<btCollisionObject>();
  o->co->setCollisionShape(o->shape.get());
  o->co->setWorldTransform(pose(desc.position, desc.rotation));
  o->co->setUserPointer(o.get());
  int flags = o->co->getCollisionFlags();
  // A mover or a collider of a body is kinematic and does not sleep, so each step keeps its box
  // current; a collider without a body is static and asleep, which saves that work.
  if (o->role == Role::Character || desc.body != nullptr) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->co->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->co->setActivationState(ISLAND_SLEEPING);
  }
  if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->co->setCollisionFlags(flags);
  Object* raw = o.get();
  impl_->add(raw);
  impl_->store(std::move(o));
  return raw;
}

// Null is ignored. The last entry takes the freed slot: removing slot 1 of 4 moves the object in
// slot 3 to slot 1 and corrects its index before the list shrinks. The order of objects can thus
// change with a removal.
void PhysicsWorld::destroyObject(Object* object) {
  if (!object) return;
  if (object->role == Role::Body) {
    // Its colliders become static obstacles: their pairs are made anew.
    for (auto& other : impl_->objects) {
      if (other->body != object) continue;
      other->body = nullptr;
      impl_->refilter(other.get());
    }
  }
  impl_->remove(object);
  const size_t slot = object->slot;
  auto& objects = impl_->objects;
  std::swap(objects[slot], objects.back());
  objects[slot]->slot = slot;
  objects.pop_back();
}

// A collider or mover gets its new pose and box at once, so the next query sees it there; a body
// goes through setBodyPose(), which treats kinematic ones differently.
void PhysicsWorld::setPose(Object* object, Vec3 position, Quat rotation) {
  const btTransform t = pose(position, rotation);
  if (object->role == Role::Body) {
    setBodyPose(object, position, rotation);
    return;
  }
  object->co->setWorldTransform(t);
  object->co->setInterpolationWorldTransform(t);
  impl_->world.updateSingleAabb(object->co.get());
}

void PhysicsWorld::setShape(Object* object, const ShapeDesc& shape) {
  std::vector<std::shared_ptr<MeshData>> keep;
  // The new shape is built while the object still holds its old mesh data, so a mere change of
  // scale finds the BVH alive in the cache. The old shape is freed only after the collision object
  // points to the new one.
  auto fresh = impl_->makeShape(shape, keep);
  impl_->remove(object);
  object->co->setCollisionShape(fresh.get());
  object->shape = std::move(fresh);
  object->meshes = std::move(keep);
  impl_->add(object);
}

void PhysicsWorld::setLayer(Object* object, int layer) {
  if (object->layer == layer) return;
  object->layer = layer;
  impl_->refilter(object);
}

void PhysicsWorld::setTrigger(Object* object, bool trigger) {
  if (object->trigger == trigger) return;
  object->trigger = trigger;
  int flags = object->co->getCollisionFlags();
  flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE) : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  object->co->setCollisionFlags(flags);
  // The flag alone is not enough: simulated() depends on trigger too, so the pairs have to be made
  // anew.
  impl_->refilter(object);
}

void PhysicsWorld::setAttachedBody(Object* object, Object* body) {
  if (object->body == body) return;
  object->body = body;
  // A solid collider is simulated only while it has no body, so attaching or releasing it changes
  // which pairs it may have.
  impl_->refilter(object);
}

void* PhysicsWorld::user(const Object& object) { return object.user; }
int PhysicsWorld::layer(const Object& object) { return object.layer; }
bool PhysicsWorld::isTrigger(const Object& object) { return object.trigger; }
Role PhysicsWorld::role(const Object& object) { return object.role; }
PhysicsWorld::Object* PhysicsWorld::attachedBody(const Object& object) { return object.body; }

Vec3 PhysicsWorld::position(const Object& object) const { return glmv(object.co->getWorldTransform().getOrigin()); }
Quat PhysicsWorld::rotation(const Object& object) const { return glmq(object.co->getWorldTransform().getRotation()); }

void PhysicsWorld::bounds(const Object& object, Vec3& min, Vec3& max) const {
  btVector3 lo, hi;
  object.co->getCollisionShape()->getAabb(object.co->getWorldTransform(), lo, hi);
  min = glmv(lo);
  max = glmv(hi);
}

// Builds a compound from the parts, whose poses are relative to the body. The compound only points
// at its child shapes, so o->parts has to own them while the body uses them.
PhysicsWorld::Object* PhysicsWorld::createBody(const BodyDesc& desc) {
  auto o = std::make_unique<Object>();
  o->role = Role::Body;
  o->layer = desc.layer;
  o->user = desc.user;
  o->mass = std::max(0.f, desc.mass);
  o->kinematic = desc.kinematic;
  auto compound = std::make_unique<btCompoundShape>();
  for (const BodyPart& part : desc.parts) {
    o->parts.push_back(impl_->makeShape(part.shape, o->meshes));
    compound->addChildShape(pose(part.position, part.rotation), o->parts.back().get());
  }
  btVector3 inertia(0, 0, 0);
  const float mass = o->kinematic ? 0.f : o->mass;
  // A body without parts has nothing to take an inertia from and keeps zero, which Bullet treats
  // as a body that torque cannot turn.
  if (mass > 0.f && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
  o->motion = std::make_unique<btDefaultMotionState>(pose(desc.position, desc.rotation));
  btRigidBody::btRigidBodyConstructionInfo info(mass, o->motion.get(), compound.get(), inertia);
  o->shape = std::move(compound);
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(o.get());
  body->setActivationState(DISABLE_DEACTIVATION);
  if (o->kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  o->co = std::move(body);
  Object* raw = o.get();
  impl_->add(raw);
  impl_->store(std::move(o));
  return raw;
}

// Swaps the parts in place, so pointers to the body stay valid. The body is out of the world while
// its shape changes, and the new shapes are made before the old mesh data is released, so that
// unchanged meshes reuse their BVH.
void PhysicsWorld::rebuildBody(Object* body, const std::vector<BodyPart>& parts) {
  btRigidBody* rb = body->rigid();
  if (!rb) return;
  impl_->remove(body);
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::shared_ptr<MeshData>> keep;
  for (const BodyPart& part : parts) {
    shapes.push_back(impl_->makeShape(part.shape, keep));
    compound->addChildShape(pose(part.position, part.rotation), shapes.back().get());
  }
  rb->setCollisionShape(compound.get());
  body->shape = std::move(compound);
  body->parts = std::move(shapes);
  body->meshes = std::move(keep);
  setBodyMass(body, body->mass);  // inertia of the new shape; re-adds it
}

// Bullet sorts bodies into static and moving ones by mass when they are added, and dynamicBody()
// decides on pairs by mass too, so the body leaves the world for the change. Negative mass counts
// as 0. Inertia depends on mass and shape, which is why rebuildBody ends here as well.
void PhysicsWorld::setBodyMass(Object* body, float mass) {
  btRigidBody* rb = body->rigid();
  if (!rb) return;
  body->mass = std::max(0.f, mass);
  impl_->remove(body);
  const float effective = body->kinematic ? 0.f : body->mass;
  btVector3 inertia(0, 0, 0);
  auto* compound = static_cast<btCompoundShape*>(body->shape.get());
  if (effective > 0.f && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(effective, inertia);
  rb->setMassProps(effective, inertia);
  rb->updateInertiaTensor();
  impl_->add(body);
}

void PhysicsWorld::setBodyKinematic(Object* body, bool kinematic) {
  btRigidBody* rb = body->rigid();
  if (!rb || body->kinematic == kinematic) return;
  body->kinematic = kinematic;
  int flags = rb->getCollisionFlags();
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  rb->setCollisionFlags(flags);
  // Speed left from the simulation must not stay on a body that now follows its transform. Bullet
  // is called directly because setLinearVelocity() turns kinematic bodies down.
  if (kinematic) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  // Has to run after body->kinematic is set, since it picks the effective mass by it: 0 for a
  // kinematic body, the stored mass when it becomes dynamic again.
  setBodyMass(body, body->mass);
}

// A dynamic body is placed at once, with its box, and keeps its velocity. A kinematic one only
// gets the pose in its motion state: Bullet reads that in the next step and derives from the
// movement the velocity with which it pushes others. Until then position() returns the old pose.
void PhysicsWorld::setBodyPose(Object* body, Vec3 position, Quat rotation) {
  btRigidBody* rb = body->rigid();
  if (!rb) return;
  const btTransform t = pose(position, rotation);
  body->motion->setWorldTransform(t);
  if (!body->kinematic) {
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(rb);
  }
}

Vec3 PhysicsWorld::linearVelocity(const Object& body) const {
  return body.rigid() ? glmv(body.rigid()->getLinearVelocity()) : Vec3(0.f);
}
void PhysicsWorld::setLinearVelocity(Object* body, Vec3 velocity) {
  if (body->rigid() && !body->kinematic) body->rigid()->setLinearVelocity(bt(velocity));
}
Vec3 PhysicsWorld::angularVelocity(const Object& body) const {
  return body.rigid() ? glmv(body.rigid()->getAngularVelocity()) : Vec3(0.f);
}
void PhysicsWorld::setAngularVelocity(Object* body, Vec3 velocity) {
  if (body->rigid() && !body->kinematic) body->rigid()->setAngularVelocity(bt(velocity));
}
// A force adds up until a step has used it and Bullet clears it; an impulse changes the velocity
// at once. Both act at the centre of mass, so neither turns the body.
void PhysicsWorld::applyForce(Object* body, Vec3 force) {
  if (body->rigid() && body->dynamicBody()) body->rigid()->applyCentralForce(bt(force));
}
void PhysicsWorld::applyImpulse(Object* body, Vec3 impulse) {
  if (body->rigid() && body->dynamicBody()) body->rigid()->applyCentralImpulse(bt(impulse));
}
void PhysicsWorld::setLinearFactor(Object* body, Vec3 factor) {
  if (body->rigid()) body->rigid()->setLinearFactor(bt(factor));
}
void PhysicsWorld::setAngularFactor(Object* body, Vec3 factor) {
  if (body->rigid()) body->rigid()->setAngularFactor(bt(factor));
}
// The flag stops Bullet from giving the body the world's gravity when it is re-added or when that
// gravity changes; setGravity() changes the value in use now.
void PhysicsWorld::setUseGravity(Object* body, bool use) {
  btRigidBody* rb = body->rigid();
  if (!rb) return;
  int flags = rb->getFlags();
  flags = use ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
  rb->setFlags(flags);
  rb->setGravity(use ? impl_->world.getGravity() : btVector3(0, 0, 0));
}
void PhysicsWorld::setDamping(Object* body, float linear, float angular) {
  if (body->rigid()) body->rigid()->setDamping(linear, angular);
}
void PhysicsWorld::setBodyLayer(Object* body, int layer) { setLayer(body, layer); }
void PhysicsWorld::wake(Object* body) {
  if (body->rigid()) body->rigid()->activate(true);
}

void PhysicsWorld::optimizeBroadphase() { impl_->broadphase.optimize(); }

// With 0 substeps Bullet advances by dt in one go, without its own fixed-step clock, so steady
// steps are up to the caller. Zero, negative and NaN values are refused.
void PhysicsWorld::step(float dt) {
  if (!(dt > 0.f)) return;
  impl_->world.stepSimulation(dt, 0);
}

namespace {

// One ray through the world: broadphase candidates, exact tests for simple
// shapes, Bullet's per-object test for the rest (meshes). Collects the
// nearest hit of every object (all) or the nearest overall.
void castRay(btBroadphaseInterface& broadphase, Vec3 origin, Vec3 direction,
             float maxDistance, const QueryFilter& filter, bool all, std::vector<PhysicsWorld::Hit>& hits,
             PhysicsWorld::Hit& best, bool& found) {
  // The direction may have any length above zero: dividing by it makes t a distance in world
  // units. The negated comparisons also refuse NaN.
  const float len = glm::length(direction);
  if (!(len > 0.f) || !(maxDistance > 0.f)) return;
  // An infinite reach would turn the zero components of dir into NaN at the end point, so it is
  // cut to 1e6.
  const float distance = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  const btVector3 from = bt(origin), dir = bt(direction / len), to = from + dir * distance;
  // Kept per thread to save allocations. An exclude function must not start another ray query,
  // which would refill the list while it is walked here.
  thread_local std::vector<const btCollisionObject*> candidates;
  candidates.clear();
  CandidateRay walk(from, to, &candidates);
  broadphase.rayTest(from, to, walk);
  const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  for (const btCollisionObject* co : candidates) {
    if (!co->getBroadphaseHandle() || !filter.accepts(co->getBroadphaseHandle())) continue;
    btScalar t;
    btVector3 n;
    bool handled;
    PhysicsWorld::Hit hit;
    // There are three outcomes: an exact hit, a certain miss, and a shape rayShape() does not
    // handle. The last goes to Bullet for this one object, and keepNearest() cuts its triangle
    // hits down to one.
    if (rayShape(co, from, dir, t, n, handled)) {
      // Candidates are chosen by their boxes and rayShape() knows no end of the ray, so a hit
      // beyond the reach is dropped here.
      if (t > distance) continue;
      hit = PhysicsWorld::Hit{objectOf(co), glmv(from + dir * t), glmv(n), static_cast<float>(t)};
    } else if (handled) {
      continue;
    } else {
      std::vector<PhysicsWorld::Hit> one;
      RayCollector cb(filter, from, to, distance, true, &one);
      btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(co), co->getCollisionShape(),
                                      co->getWorldTransform(), cb);
      if (one.empty()) continue;
      hit = one.front();
    }
    if (all) {
      hits.push_back(hit);
    } else if (!found || hit.distance < best.distance) {
      best = hit;
      found = true;
    }
  }
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                           Hit& hit, const Exclude& exclude) const {
  std::vector<Hit> unused;
  bool found = false;
  castRay(impl_->broadphase, origin, direction, maxDistance, QueryFilter{mask, triggers, &exclude},
          false, unused, hit, found);
  return found;
}

void PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                              std::vector<Hit>& hits, const Exclude& exclude) const {
  hits.clear();
  Hit unused;
  bool found = false;
  castRay(impl_->broadphase, origin, direction, maxDistance, QueryFilter{mask, triggers, &exclude},
          true, hits, unused, found);
}

// Works in two passes. The first reports what the sphere starts in from the deepest contact, with
// distance 0; the second sweeps on and skips those objects, so each appears once. With maxDistance
// 0 only the first pass runs, and a zero direction or a radius that is not positive gives an empty
// list.
void PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                 QueryTriggers triggers, std::vector<Hit>& hits, const Exclude& exclude) const {
  hits.clear();
  const float len = glm::length(direction);
  if (!(len > 0.f) || !(radius > 0.f) || maxDistance < 0.f) return;
  const Vec3 dir = direction / len;
  // What the sphere starts in: the contact on each surface, pushed out of it.
  std::vector<Object*> overlapping;
  {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(pose(origin, Quat(1, 0, 0, 0)));
    std::vector<Penetration> pens;
    ContactCollector cb(QueryFilter{mask, triggers, &exclude}, &probe);
    cb.penetrations = &pens;
    impl_->world.contactTest(&probe, cb);
    for (const Penetration& p : pens) {
      overlapping.push_back(p.object);
      // A contact normal has length 1, so a squared length under 0.5 means there was none; the hit
      // then faces back along the sweep.
      const bool usable = glm::dot(p.normal, p.normal) > 0.5f;
      hits.push_back(Hit{p.object, p.point, usable ? p.normal : -dir, 0.f});
    }
  }
  if (!(maxDistance > 0.f)) return;
  const float distance = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  Exclude skipOverlapping = [&](const Object& o) {
    if (exclude && exclude(o)) return true;
    return std::find(overlapping.begin(), overlapping.end(), &o) != overlapping.end();
  };
  btSphereShape sphere(radius);
  SweepCollector cb(QueryFilter{mask, triggers, &skipOverlapping}, bt(dir * distance), distance, true, false);
  cb.hits = &hits;
  const btTransform from = pose(origin, Quat(1, 0, 0, 0)), to = pose(origin + dir * distance, Quat(1, 0, 0, 0));
  impl_->world.convexSweepTest(&sphere, from, to, cb);
}

namespace {

// Exact overlap tests for the simple shape pairs a probe meets most (boxes
// and spheres against boxes and spheres); other pairs go to Bullet's
// narrow phase. Touching counts as overlapping.
struct Probe {
  bool isBox;
  btTransform at;
  btVector3 half;  // box
  btScalar radius;  // sphere
};

// Separating axis test: the boxes are apart when their projections on one of 15 axes are, so the
// first gap found ends it. The axes are three per box and the nine cross products between them.
// Two aligned cubes with half extents 1 and centres 2 apart compare 2 with 1 + 1 and count as
// touching; at 2.1 they are apart.
bool boxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
  const btMatrix3x3& A = a.getBasis();
  const btMatrix3x3& B = b.getBasis();
  // b's axes in a's frame, and the centre offset in a's frame.
  btScalar R[3][3], AbsR[3][3];
  const btVector3 tWorld = b.getOrigin() - a.getOrigin();
  btScalar t[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 ai = A.getColumn(i);
    t[i] = ai.dot(tWorld);
    for (int j = 0; j < 3; ++j) {
      R[i][j] = ai.dot(B.getColumn(j));
      // Parallel edges have a cross product near zero, where rounding could show a gap that is not
      // there; the small addition prevents that.
      AbsR[i][j] = btFabs(R[i][j]) + btScalar(1e-6);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
    if (btFabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
    if (btFabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is a's axis i crossed with b's axis j. Each box reaches along it only through its
      // other two axes, hence i1, i2 and j1, j2.
      const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
      const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
      if (btFabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool boxSphereOverlap(const btTransform& box, const btVector3& h, const btVector3& center, btScalar r) {
  // In the box's frame, its nearest point is the centre clamped to the extents. A centre inside is
  // its own nearest point, at distance 0, and overlaps.
  const btVector3 p = box.invXform(center);
  const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
  return (p - q).length2() <= r * r;
}

// 1 overlap, 0 apart, -1 not a pair handled here.
int probeOverlaps(const Probe& probe, const btCollisionObject* co) {
  const btCollisionShape* shape = co->getCollisionShape();
  const btTransform& x = co->getWorldTransform();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return probe.isBox ? boxesOverlap(probe.at, probe.half, x, h)
                         : boxSphereOverlap(x, h, probe.at.getOrigin(), probe.radius);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      if (probe.isBox) return boxSphereOverlap(probe.at, probe.half, x.getOrigin(), r);
      const btScalar sum = r + probe.radius;
      return (x.getOrigin() - probe.at.getOrigin()).length2() <= sum * sum;
    }
    default:
      return -1;
  }
}

// Overlap of two convex shapes by GJK distance alone (no penetration depth
// is needed): the cores are closer than the two margins, or penetrate.
// -1 when either shape is not convex.
int convexOverlap(const btCollisionShape* a, const btTransform& at, const btCollisionShape* b, const btTransform& bt) {
  if (!a->isConvex() || !b->isConvex()) return -1;
  const auto* ca = static_cast<const btConvexShape*>(a);
  const auto* cb = static_cast<const btConvexShape*>(b);
  btGjkEpaSolver2::sResults result;
  // Distance() measures between the cores without margins and fails when these penetrate, which is
  // an overlap already. The margin of a sphere or capsule is its radius: radii 0.5 and 0.3 overlap
  // when the cores are 0.8 apart or less. The parameter bt is a transform and hides the conversion
  // function.
  if (!btGjkEpaSolver2::Distance(ca, at, cb, bt, bt.getOrigin() - at.getOrigin(), result)) return 1;
  return result.distance <= ca->getMargin() + cb->getMargin() ? 1 : 0;
}

struct CandidateBox : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out;
  explicit CandidateBox(std::vector<const btCollisionObject*>* o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Goes from cheap to costly for each candidate: exact formulas, GJK distance, then Bullet's
// contact test for shapes that are not convex. The probe object is set up only when that last test
// needs it and is not added to the world.
void overlapWithProbe(btCollisionWorld& world, btCollisionShape& shape, const Probe& probe, const QueryFilter& filter,
                      std::vector<PhysicsWorld::Object*>& found) {
  btVector3 lo, hi;
  shape.getAabb(probe.at, lo, hi);
  // An exclude function must not call overlapSphere or overlapBox, as both refill this list.
  thread_local std::vector<const btCollisionObject*> candidates;
  candidates.clear();
  CandidateBox walk(&candidates);
  world.getBroadphase()->aabbTest(lo, hi, walk);
  btCollisionObject probeObject;
  bool probeReady = false;
  for (const btCollisionObject* co : candidates) {
    if (!co->getBroadphaseHandle() || !filter.accepts(co->getBroadphaseHandle())) continue;
    const int exact = probeOverlaps(probe, co);
    if (exact == 1) {
      found.push_back(objectOf(co));
      continue;
    }
    if (exact == 0) continue;
    const int convex = convexOverlap(&shape, probe.at, co->getCollisionShape(), co->getWorldTransform());
    if (convex == 1) found.push_back(objectOf(co));
    if (convex != -1) continue;
    if (!probeReady) {
      probeObject.setCollisionShape(&shape);
      probeObject.setWorldTransform(probe.at);
      probeReady = true;
    }
    std::vector<PhysicsWorld::Object*> one;
    ContactCollector cb(filter, &probeObject);
    cb.found = &one;
    world.contactPairTest(&probeObject, const_cast<btCollisionObject*>(co), cb);
    if (!one.empty()) found.push_back(one.front());
  }
}

}  // namespace

void PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers,
                                 std::vector<Object*>& found, const Exclude& exclude) const {
  found.clear();
  if (!(radius > 0.f)) return;
  btSphereShape sphere(radius);
  const Probe probe{false, pose(center, Quat(1, 0, 0, 0)), btVector3(0, 0, 0), radius};
  overlapWithProbe(impl_->world, sphere, probe, QueryFilter{mask, triggers, &exclude}, found);
}

void PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, QueryTriggers triggers,
                              std::vector<Object*>& found, const Exclude& exclude) const {
  found.clear();
  // The same floor and margin as in makeShape, so a probe box behaves like a collider box of that
  // size.
  const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(bt(h));
  box.setMargin(std::min(btScalar(0.04), btScalar(0.25f * std::min({h.x, h.y, h.z}))));
  const Probe probe{true, pose(center, rotation), bt(h), 0};
  overlapWithProbe(impl_->world, box, probe, QueryFilter{mask, triggers, &exclude}, found);
}

// Tests the object with its own shape at its current pose; filter.self keeps it from finding
// itself. It may be a mesh, so GJK takes the convex pairs and Bullet's contact test the others.
void PhysicsWorld::overlapObject(const Object& object, LayerMask mask, QueryTriggers triggers,
                                 std::vector<Object*>& found, const Exclude& exclude) const {
  found.clear();
  const btCollisionObject* self = object.co.get();
  QueryFilter filter{mask, triggers, &exclude};
  filter.self = self;
  btVector3 lo, hi;
  self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
  thread_local std::vector<const btCollisionObject*> candidates;
  candidates.clear();
  CandidateBox walk(&candidates);
  impl_->broadphase.aabbTest(lo, hi, walk);
  for (const btCollisionObject* co : candidates) {
    if (!co->getBroadphaseHandle() || !filter.accepts(co->getBroadphaseHandle())) continue;
    const int convex = convexOverlap(self->getCollisionShape(), self->getWorldTransform(), co->getCollisionShape(),
                                     co->getWorldTransform());
    if (convex == 1) {
      found.push_back(objectOf(co));
    } else if (convex == -1) {
      std::vector<Object*> one;
      ContactCollector cb(filter, self);
      cb.found = &one;
      impl_->world.contactPairTest(const_cast<btCollisionObject*>(self), const_cast<btCollisionObject*>(co), cb);
      if (!one.empty()) found.push_back(one.front());
    }
  }
}

namespace {

// Time of first contact of a convex shape translated by `delta` from `from`
// against a convex object, by conservative advancement on GJK distances.
// Contacts the shape moves away from (or slides along) are not hits.
bool sweepConvexPair(const btConvexShape& cast, const btVector3& from, const btVector3& delta,
                     const btCollisionObject& other, btScalar& fraction, btVector3& normal, btVector3& point) {
  // The caller must have checked that the other shape is convex, as sweepCapsule does.
  const auto* target = static_cast<const btConvexShape*>(other.getCollisionShape());
  const btTransform& otherAt = other.getWorldTransform();
  const btScalar margins = cast.getMargin() + target->getMargin();
  const btScalar tolerance = btScalar(1e-3);
  // t is the share of delta covered so far, safe the last share known to be clear.
  btScalar t = 0, safe = 0;
  for (int i = 0; i < 32; ++i) {
    const btTransform at(btQuaternion::getIdentity(), from + delta * t);
    btGjkEpaSolver2::sResults r;
    const bool apart = btGjkEpaSolver2::Distance(&cast, at, target, otherAt, otherAt.getOrigin() - at.getOrigin(), r);
    if (!apart) {
      if (t == 0) {
        // Started with the cores inside each other: a hit only when going deeper.
        btGjkEpaSolver2::sResults p;
        if (!btGjkEpaSolver2::Penetration(&cast, at, target, otherAt, otherAt.getOrigin() - at.getOrigin(), p)) {
          return false;
        }
        const btVector3 out = -p.normal;  // from the other shape towards the cast shape
        if (out.dot(delta) >= 0) return false;
        fraction = 0;
        normal = out;
        point = p.witnesses[1];
        return true;
      }
      // Stepped past the contact: halve back towards the last clear point.
      btScalar lo = safe, hi = t;
      for (int k = 0; k < 8; ++k) {
        const btScalar mid = (lo + hi) * btScalar(0.5);
        btGjkEpaSolver2::sResults m;
        const btTransform atMid(btQuaternion::getIdentity(), from + delta * mid);
        if (btGjkEpaSolver2::Distance(&cast, atMid, target, otherAt, otherAt.getOrigin() - atMid.getOrigin(), m)) {
          lo = mid;
          r = m;
        } else {
          hi = mid;
        }
      }
      t = lo;
      if (r.normal.length2() < btScalar(0.5)) return false;
      fraction = t;
      normal = r.normal;
      // The witness lies on the core of the other shape; adding its margin along the normal moves
      // it out to the real surface.
      point = r.witnesses[1] + r.normal * target->getMargin();
      return true;
    }
    const btScalar gap = r.distance - margins;
    // r.normal points from the other shape's witness to the cast shape's.
    const btScalar closing = -r.normal.dot(delta);
    if (gap <= tolerance) {
      if (closing <= btScalar(1e-7)) return false;  // touching, but not moving into it
      fraction = t;
      normal = r.normal;
      point = r.witnesses[1] + r.normal * target->getMargin();
      return true;
    }
    // Still apart and not closing in: for convex shapes on a straight path the distance does not
    // shrink later either.
    if (closing <= btScalar(1e-7)) return false;
    safe = t;
    // The gap cannot close before gap / closing, so the step stays short of the contact, and
    // aiming half the tolerance short lets the next round accept it. Towards a flat wall with a
    // gap of 2 and a closing of 4, t becomes (2 - 0.0005) / 4 = 0.499875, and the remaining 0.0005
    // is within the tolerance of 0.001.
    t += (gap - tolerance * btScalar(0.5)) / closing;
    if (t > 1) return false;
  }
  return false;
}

struct SweepCandidates : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out;
  explicit SweepCandidates(std::vector<const btCollisionObject*>* o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Sweeps an upright capsule (along Y, height with caps) and reports the earliest contact;
// hit.fraction is the share of the way from from to to. hit stays untouched when nothing is found.
// Triggers are ignored, a zero move returns false, and on equal fractions the first candidate
// stays.
bool PhysicsWorld::sweepCapsule(float radius, float height, Vec3 from, Vec3 to, LayerMask mask, SweepHit& hit,
                                const Exclude& exclude) const {
  const Vec3 delta = to - from;
  if (glm::dot(delta, delta) <= 0.f) return false;
  btCapsuleShape capsule(radius, std::max(0.f, height - 2.f * radius));
  const btVector3 start = bt(from), move = bt(delta);
  btVector3 lo0, hi0, lo1, hi1;
  capsule.getAabb(btTransform(btQuaternion::getIdentity(), start), lo0, hi0);
  capsule.getAabb(btTransform(btQuaternion::getIdentity(), start + move), lo1, hi1);
  // One box around start and end covers the whole path, so objects in between become candidates
  // too.
  lo0.setMin(lo1);
  hi0.setMax(hi1);
  thread_local std::vector<const btCollisionObject*> candidates;
  candidates.clear();
  SweepCandidates walk(&candidates);
  impl_->broadphase.aabbTest(lo0, hi0, walk);
  const QueryFilter filter{mask, QueryTriggers::Ignore, &exclude};
  bool found = false;
  for (const btCollisionObject* co : candidates) {
    if (!co->getBroadphaseHandle() || !filter.accepts(co->getBroadphaseHandle())) continue;
    if (co->getCollisionShape()->isConvex()) {
      btScalar fraction;
      btVector3 normal, point;
      if (!sweepConvexPair(capsule, start, move, *co, fraction, normal, point)) continue;
      if (found && fraction >= hit.fraction) continue;
      hit = SweepHit{objectOf(co), static_cast<float>(fraction), glmv(point), glmv(normal.normalized())};
      found = true;
    } else {
      // Meshes and other concave shapes: Bullet's own sweep for this object.
      SweepCollector cb(filter, move, glm::length(delta), false, true);
      btCollisionWorld::objectQuerySingle(&capsule, btTransform(btQuaternion::getIdentity(), start),
                                          btTransform(btQuaternion::getIdentity(), start + move),
                                          const_cast<btCollisionObject*>(co), co->getCollisionShape(),
                                          co->getWorldTransform(), cb, 0);
      if (!cb.found || (found && cb.best.fraction >= hit.fraction)) continue;
      hit = cb.best;
      found = true;
    }
  }
  return found;
}

// Reports the deepest contact per object for an upright capsule centred at position. The normal
// points out of the object, and depth is how far the capsule reaches into it there. Touching
// contacts come with depth 0, and triggers are ignored.
void PhysicsWorld::capsulePenetrations(float radius, float height, Vec3 position, LayerMask mask,
                                       std::vector<Penetration>& out, const Exclude& exclude) const {
  out.clear();
  btCapsuleShape capsule(radius, std::max(0.f, height - 2.f * radius));
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(pose(position, Quat(1, 0, 0, 0)));
  ContactCollector cb(QueryFilter{mask, QueryTriggers::Ignore, &exclude}, &probe);
  cb.penetrations = &out;
  impl_->world.contactTest(&probe, cb);
}

// A body and each of its colliders count separately.
size_t PhysicsWorld::objectCount() const { return impl_->objects.size(); }

}  // namespace bh::physics

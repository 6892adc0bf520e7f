// Colliders, rigid bodies and the character mover for data.
#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "content/platform/register_parts.h"
#include "content/platform/render_assets.h"
#include "platform/engine/component.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bh::content {

namespace {

using physics::Collider;

// Adds the fields the collider types have in common. Values are read into a local and passed on
// through the component's setter only if they fit, so a rejected value leaves the collider as it
// was.
template <class T>
void colliderFields(ComponentRegistry::TypeBuilder<T>& b) {
  b.setter("center", [](T& c, const Json& v, FieldContext& ctx) {
    engine::Vec3 center(0.f);
    if (readField(v, center, ctx)) c.setCenter(center);
  });
  b.setter("isTrigger", [](T& c, const Json& v, FieldContext& ctx) {
    bool trigger = false;
    if (readField(v, trigger, ctx)) c.setTrigger(trigger);
  });
}

// S is deduced apart from T because a pointer to an inherited setter has the base class in its
// type. `name` is kept as a bare pointer for later error messages, so it must outlive the
// registry; string literals do.
template <class T, class S>
void floatSetter(ComponentRegistry::TypeBuilder<T>& b, const char* name, S set) {
  b.setter(name, [set, name](T& c, const Json& v, FieldContext& ctx) {
    float value = 0.f;
    if (!readField(v, value, ctx)) return;
    // The negated test turns away NaN along with zero and negative numbers.
    if (!(value > 0.f)) return ctx.fieldError(std::string(name) + " must be above 0");
    (c.*set)(value);
  });
}

// A triangle mesh: {"vertices": [[x, y, z], ...], "indices": [i, ...]} or a
// render mesh description (a primitive kind), taken as triangles.
std::shared_ptr<const physics::TriangleMesh> readTriangles(engine::GameContext& context, const Json& v,
                                                           FieldContext& ctx) {
  // Filled privately and returned as const only after all checks pass; a null result tells the
  // caller to keep the mesh it has.
  auto mesh = std::make_shared<physics::TriangleMesh>();
  if (v.is_object() && v.contains("vertices")) {
    if (!readField(v["vertices"], mesh->vertices, ctx)) return nullptr;
    std::vector<int> indices;
    if (!v.contains("indices") || !readField(v["indices"], indices, ctx)) {
      ctx.fieldError("a triangle mesh needs \"indices\"");
      return nullptr;
    }
    // Indices are read as signed so that a negative one is caught before the cast to unsigned.
    // With 4 vertices, 0 to 3 pass and 4 is refused.
    for (int i : indices) {
      if (i < 0 || static_cast<size_t>(i) >= mesh->vertices.size()) {
        ctx.fieldError("a triangle index is outside the vertex list");
        return nullptr;
      }
      mesh->indices.push_back(static_cast<uint32_t>(i));
    }
  } else {
    render::MeshPtr shape = readMesh(context, v, ctx);
    if (!shape) return nullptr;
    mesh->vertices = shape->positions;
    mesh->indices = shape->indices;
  }
  // Covers both sources: 6 indices make two triangles, while 7 or none are refused.
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
    ctx.fieldError("a triangle mesh needs three indices per triangle");
    return nullptr;
  }
  return mesh;
}

// Returns ~0u for an unknown name, so that "None" can return its own value without looking like a
// failure.
uint32_t constraintBit(std::string_view name) {
  using namespace physics;
  static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
      {"FreezePositionX", FreezePositionX}, {"FreezePositionY", FreezePositionY},
      {"FreezePositionZ", FreezePositionZ}, {"FreezeRotationX", FreezeRotationX},
      {"FreezeRotationY", FreezeRotationY}, {"FreezeRotationZ", FreezeRotationZ},
      {"FreezePosition", FreezePosition},   {"FreezeRotation", FreezeRotation},
      {"FreezeAll", FreezeAll},             {"None", FreezeNone}};
  for (const auto& [n, bit] : kNames)
    if (n == name) return bit;
  return ~0u;
}

}  // namespace

// Each type() call returns a small builder that points at the registry's own entry, so fields
// added through the local variables below land in the registry and stay there after the locals are
// gone.
void registerPhysicsComponents(ComponentRegistry& registry) {
  auto box = registry.type<physics::BoxCollider>("BoxCollider");
  colliderFields(box);
  box.setter("size", [](physics::BoxCollider& c, const Json& v, FieldContext& ctx) {
    engine::Vec3 size(1.f);
    // A single number makes a cube: 2 becomes (2, 2, 2).
    if (v.is_number()) size = engine::Vec3(v.get<float>());
    else if (!readField(v, size, ctx)) return;
    // Zero is accepted here, unlike for the radius and height setters, so a box may be flat along
    // an axis.
    if (size.x < 0.f || size.y < 0.f || size.z < 0.f) return ctx.fieldError("a box size cannot be negative");
    c.setSize(size);
  });

  auto sphere = registry.type<physics::SphereCollider>("SphereCollider");
  colliderFields(sphere);
  floatSetter(sphere, "radius", &physics::SphereCollider::setRadius);

  auto capsule = registry.type<physics::CapsuleCollider>("CapsuleCollider");
  colliderFields(capsule);
  floatSetter(capsule, "radius", &physics::CapsuleCollider::setRadius);
  floatSetter(capsule, "height", &physics::CapsuleCollider::setHeight);
  capsule.setter("direction", [](physics::CapsuleCollider& c, const Json& v, FieldContext& ctx) {
    // The axis is a plain int, so the data may give "X", "Y", "Z" or the matching 0, 1, 2; a 3 is
    // refused because only three names are listed.
    int axis = 1;
    if (readEnumNamed(v, axis, ctx, {{"X", 0}, {"Y", 1}, {"Z", 2}})) c.setDirection(axis);
  });

  auto mesh = registry.type<physics::MeshCollider>("MeshCollider");
  colliderFields(mesh);
  mesh.setter("mesh", [](physics::MeshCollider& c, const Json& v, FieldContext& ctx) {
    // On failure the collider keeps its current mesh.
    if (auto triangles = readTriangles(c.context(), v, ctx)) c.setMesh(std::move(triangles));
  });

  auto character = registry.type<physics::CharacterController>("CharacterController");
  colliderFields(character);
  floatSetter(character, "radius", &physics::CharacterController::setRadius);
  floatSetter(character, "height", &physics::CharacterController::setHeight);
  // These are written straight into the members with no range check, while radius and height go
  // through setters that demand a positive value.
  character.field("stepOffset", &physics::CharacterController::stepOffset)
      .field("slopeLimit", &physics::CharacterController::slopeLimit)
      .field("skinWidth", &physics::CharacterController::skinWidth)
      .field("minMoveDistance", &physics::CharacterController::minMoveDistance);

  auto body = registry.type<physics::Rigidbody>("Rigidbody");
  floatSetter(body, "mass", &physics::Rigidbody::setMass);
  // The outer lambda borrows `body` and is used only within this function. The inner one is stored
  // in the registry, so it copies `set` instead of referring to it.
  auto flag = [&body](const char* name, void (physics::Rigidbody::*set)(bool)) {
    body.setter(name, [set](physics::Rigidbody& c, const Json& v, FieldContext& ctx) {
      bool value = false;
      if (readField(v, value, ctx)) (c.*set)(value);
    });
  };
  flag("isKinematic", &physics::Rigidbody::setKinematic);
  flag("useGravity", &physics::Rigidbody::setUseGravity);
  flag("freezeRotation", &physics::Rigidbody::setFreezeRotation);
  auto drag = [&body](const char* name, void (physics::Rigidbody::*set)(float)) {
    body.setter(name, [set, name](physics::Rigidbody& c, const Json& v, FieldContext& ctx) {
      float value = 0.f;
      if (!readField(v, value, ctx)) return;
      // Zero drag is valid, so only negatives are refused, in contrast to mass, which must be
      // above 0.
      if (value < 0.f) return ctx.fieldError(std::string(name) + " cannot be negative");
      (c.*set)(value);
    });
  };
  drag("drag", &physics::Rigidbody::setDrag);
  drag("angularDrag", &physics::Rigidbody::setAngularDrag);
  // Constraints: a number of bits or a list of names ("FreezeRotation", ...).
  body.setter("constraints", [](physics::Rigidbody& c, const Json& v, FieldContext& ctx) {
    // The parser stores non-negative whole numbers as unsigned, so -1 does not match here and is
    // reported by expectArray as not being a list.
    if (v.is_number_unsigned()) return c.setConstraints(v.get<uint32_t>());
    if (!expectArray(v, ctx)) return;
    uint32_t bits = 0;
    // Names combine by OR, so ["FreezePositionX", "FreezeRotationY"] sets both, and an empty list
    // passes 0. One unknown or non-text entry returns before setConstraints, leaving the body's
    // constraints alone.
    for (const Json& n : v) {
      const uint32_t bit = n.is_string() ? constraintBit(n.get<std::string>()) : ~0u;
      if (bit == ~0u) return ctx.fieldError("unknown constraint " + n.dump());
      bits |= bit;
    }
    c.setConstraints(bits);
  });
}

}  // namespace bh::content

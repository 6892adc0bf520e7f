/*
 * Turns JSON values into component field values and looks up registered component types by name.
 * Each reader checks the shape of the value first, and on a mismatch reports through the
 * FieldContext and returns false with the target untouched. Vector and rotation readers share one
 * helper for lists of numbers. Readers of object references store nothing themselves: they hand
 * the context a callback that fills the field later.
 */
#include "content/loader/component_registry.h"

#include <nlohmann/json.hpp>

namespace bh::content {

namespace {

// Every element is checked before the first write, so a list such as [1, "a", 3] leaves `out` as
// it was.
bool readFloats(const Json& v, float* out, size_t n, FieldContext& ctx) {
  if (!v.is_array() || v.size() != n) {
    ctx.fieldError("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (size_t i = 0; i < n; ++i)
    if (!v[i].is_number()) {
      ctx.fieldError("expected numbers");
      return false;
    }
  for (size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
  return true;
}

}  // namespace

bool readField(const Json& v, bool& out, FieldContext& ctx) {
  if (!v.is_boolean()) {
    ctx.fieldError("expected true or false");
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool readField(const Json& v, int& out, FieldContext& ctx) {
  if (!v.is_number_integer()) {
    ctx.fieldError("expected a whole number");
    return false;
  }
  out = v.get<int>();
  return true;
}

bool readField(const Json& v, float& out, FieldContext& ctx) {
  if (!v.is_number()) {
    ctx.fieldError("expected a number");
    return false;
  }
  out = v.get<float>();
  return true;
}

bool readField(const Json& v, double& out, FieldContext& ctx) {
  if (!v.is_number()) {
    ctx.fieldError("expected a number");
    return false;
  }
  out = v.get<double>();
  return true;
}

bool readField(const Json& v, std::string& out, FieldContext& ctx) {
  if (!v.is_string()) {
    ctx.fieldError("expected a text");
    return false;
  }
  out = v.get<std::string>();
  return true;
}

bool readField(const Json& v, engine::Vec2& out, FieldContext& ctx) {
  float f[2];
  if (!readFloats(v, f, 2, ctx)) return false;
  out = {f[0], f[1]};
  return true;
}

bool readField(const Json& v, engine::Vec3& out, FieldContext& ctx) {
  float f[3];
  if (!readFloats(v, f, 3, ctx)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool readField(const Json& v, engine::Vec4& out, FieldContext& ctx) {
  float f[4];
  if (!readFloats(v, f, 4, ctx)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool readField(const Json& v, engine::Quat& out, FieldContext& ctx) {
  if (v.is_array() && v.size() == 4) {
    float f[4];
    if (!readFloats(v, f, 4, ctx)) return false;
    // The data lists x, y, z, w but the constructor takes w first, hence f[3] in front.
    // Normalizing lets [0, 0, 0, 2] stand for the identity rotation.
    out = glm::normalize(engine::Quat{f[3], f[0], f[1], f[2]});
    return true;
  }
  // Anything but a four-element list is read as Euler angles, so a list of two is reported as
  // needing 3 numbers.
  engine::Vec3 degrees;
  if (!readField(v, degrees, ctx)) return false;
  out = engine::euler(degrees);
  return true;
}

bool readField(const Json& v, engine::GameObject*& out, FieldContext& ctx) {
  // The callback keeps a reference to the field, which must stay at its address until references
  // are resolved. True means only that the lookup was queued.
  ctx.deferReference(v, [&out](engine::GameObject* o) { out = o; });
  return true;
}

bool readField(const Json& v, engine::Transform*& out, FieldContext& ctx) {
  ctx.deferReference(v, [&out](engine::GameObject* o) { out = o ? &o->transform() : nullptr; });
  return true;
}

bool readField(const Json& v, engine::Ref<engine::GameObject>& out, FieldContext& ctx) {
  ctx.deferReference(v, [&out](engine::GameObject* o) { out = engine::makeRef(o); });
  return true;
}

bool expectArray(const Json& v, FieldContext& ctx) {
  if (v.is_array()) return true;
  ctx.fieldError("expected a list");
  return false;
}

// The header sees Json only as a forward declaration, so its list templates reach size and items
// through these two functions.
size_t arraySize(const Json& v) { return v.size(); }
const Json& arrayItem(const Json& v, size_t index) { return v[index]; }

// The pointer stays valid while further types are registered, because std::map does not move its
// entries.
const ComponentRegistry::TypeInfo* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace bh::content

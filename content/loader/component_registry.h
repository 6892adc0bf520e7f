#pragma once
// Component types by class name, with their tunable fields by field name, so
// that maps and templates written as data can add components and override
// the defaults their constructors set.
//
//   registry.type<Spawner>("Spawner")
//       .field("spawnArea", &Spawner::spawnArea)
//       .field("spawnDelay", &Spawner::spawnDelay);
//
// Field values come from JSON. References to other objects are written as
// "@path" (see FieldContext) and resolved after every object of the map or
// template exists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::content {

using Json = nlohmann::json;

// What a field reader may ask of the loader while it reads one value.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Runs `resolve` with the object a reference names, once every object of
  // the blueprint exists. The object is null (and an error logged) when the
  // path names nothing, or when the value is JSON null.
  virtual void deferReference(const Json& value, std::function<void(engine::GameObject*)> resolve) = 0;
  // Reports a value of the wrong shape; the field keeps its default.
  virtual void fieldError(const std::string& message) = 0;
};

// Readers of one field value; false (after fieldError) when the value does
// not fit, leaving the field as it was.
bool readField(const Json& v, bool& out, FieldContext& ctx);
bool readField(const Json& v, int& out, FieldContext& ctx);
bool readField(const Json& v, float& out, FieldContext& ctx);
bool readField(const Json& v, double& out, FieldContext& ctx);
bool readField(const Json& v, std::string& out, FieldContext& ctx);
bool readField(const Json& v, engine::Vec2& out, FieldContext& ctx);
bool readField(const Json& v, engine::Vec3& out, FieldContext& ctx);
bool readField(const Json& v, engine::Vec4& out, FieldContext& ctx);
// A rotation: Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
bool readField(const Json& v, engine::Quat& out, FieldContext& ctx);
bool readField(const Json& v, engine::GameObject*& out, FieldContext& ctx);
bool readField(const Json& v, engine::Transform*& out, FieldContext& ctx);
bool readField(const Json& v, engine::Ref<engine::GameObject>& out, FieldContext& ctx);
// True when v is an array; reports the error otherwise.
bool expectArray(const Json& v, FieldContext& ctx);
size_t arraySize(const Json& v);
const Json& arrayItem(const Json& v, size_t index);

// A reference to a component: the object named by the path, then its first
// component of type T.
template <class T>
  requires std::is_base_of_v<engine::Component, T>
bool readField(const Json& v, T*& out, FieldContext& ctx) {
  ctx.deferReference(v, [&out](engine::GameObject* o) { out = o ? o->getComponent<T>() : nullptr; });
  return true;
}
template <class T>
  requires std::is_base_of_v<engine::Component, T>
bool readField(const Json& v, engine::Ref<T>& out, FieldContext& ctx) {
  ctx.deferReference(v, [&out](engine::GameObject* o) { out = engine::makeRef(o ? o->getComponent<T>() : nullptr); });
  return true;
}
template <class E>
  requires std::is_enum_v<E>
bool readField(const Json& v, E& out, FieldContext& ctx) {
  int raw = static_cast<int>(out);
  if (!readField(v, raw, ctx)) return false;
  out = static_cast<E>(raw);
  return true;
}
template <class T>
bool readField(const Json& v, std::vector<T>& out, FieldContext& ctx) {
  if (!expectArray(v, ctx)) return false;
  const size_t n = arraySize(v);
  out.clear();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) readField(arrayItem(v, i), out[i], ctx);
  return true;
}
template <class T, size_t N>
bool readField(const Json& v, T (&out)[N], FieldContext& ctx) {
  if (!expectArray(v, ctx)) return false;
  const size_t n = arraySize(v) < N ? arraySize(v) : N;
  for (size_t i = 0; i < n; ++i) readField(arrayItem(v, i), out[i], ctx);
  return true;
}

class ComponentRegistry {
 public:
  using Setter = std::function<void(engine::Component&, const Json&, FieldContext&)>;
  struct TypeInfo {
    std::string name;
    std::function<engine::Component&(engine::GameObject&)> create;
    // Finds the first component of this type on an object (for "components"
    // entries that configure a component the object already has).
    std::function<engine::Component*(engine::GameObject&)> find;
    std::map<std::string, Setter, std::less<>> fields;
  };

  template <class T>
  class TypeBuilder {
   public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}
    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
      info_->fields[std::move(name)] = [member](engine::Component& c, const Json& v, FieldContext& ctx) {
        readField(v, static_cast<T&>(c).*member, ctx);
      };
      return *this;
    }
    // A field with its own reader, for values that are not plain members.
    TypeBuilder& setter(std::string name, std::function<void(T&, const Json&, FieldContext&)> set) {
      info_->fields[std::move(name)] = [set = std::move(set)](engine::Component& c, const Json& v, FieldContext& ctx) {
        set(static_cast<T&>(c), v, ctx);
      };
      return *this;
    }

   private:
    TypeInfo* info_;
  };

  // Registers (or extends) the type; the same name twice keeps one entry.
  template <class T>
  TypeBuilder<T> type(std::string name) {
    TypeInfo& info = types_[name];
    info.name = name;
    if constexpr (std::is_default_constructible_v<T>)
      info.create = [](engine::GameObject& o) -> engine::Component& { return o.addComponent<T>(); };
    info.find = [](engine::GameObject& o) -> engine::Component* { return o.getComponent<T>(); };
    return TypeBuilder<T>(info);
  }

  const TypeInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace bh::content

/*
 * Turns a parsed JSON tree into live objects in two passes. The first walks the tree depth first:
 * buildObject checks an object's numbers, creates it or copies a template, and fill applies
 * header, placement, components and then children. Field readers get the Impl as their context,
 * and a reference they meet is queued with the object that owns it. The second pass, resolveAll,
 * runs after the walk, so a reference may point at an object described later. Bad input is logged
 * and counted through error, and building goes on with what remains.
 */
#include "content/loader/blueprint.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "platform/engine/context.h"

namespace bh::content {

namespace {

// Placement beyond this many units from the origin (or scaled beyond it)
// is no map of ours, and physics and path-finding misbehave long before
// floats run out.
constexpr double kWorldLimit = 1e5;

// Why a number of an object's own description (not its children, which
// answer for themselves) is out of range, naming the field; empty when
// every number fits. Every number must fit the type the game reads it as
// (a finite float; 32 bits for whole numbers); placements also stay
// within kWorldLimit.
std::string numberOutOfRange(const Json& v, const std::string& field, double limit) {
  // True for signed and unsigned values alike. 5000000000 and -3000000000 fail the range test
  // below, while 4294967295 passes it.
  if (v.is_number_integer()) {
    // Masks are 32-bit unsigned; everything else a 32-bit int.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= UINT32_MAX
                                             : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= UINT32_MAX;
    if (!fits) return field + ": " + v.dump() + " is outside the whole-number range";
    if (std::abs(v.get<double>()) > limit) return field + ": " + v.dump() + " is beyond " + Json(limit).dump();
    return {};
  }
  if (v.is_number_float()) {
    // Tested as a double, so a value too big for a float is still seen as written: 1e39 is finite
    // here but lies above the float maximum of about 3.4e38.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      return field + ": " + v.dump() + " is outside the float range";
    if (std::abs(d) > limit) return field + ": " + v.dump() + " is beyond " + Json(limit).dump();
    return {};
  }
  if (v.is_array()) {
    // The index or key joins the field name on the way down, so the message points at the exact
    // number: [1, 1e39] under "size" gives "size[1]: 1e+39 is outside the float range".
    for (size_t i = 0; i < v.size(); ++i)
      if (std::string why = numberOutOfRange(v[i], field + "[" + std::to_string(i) + "]", limit); !why.empty()) return why;
    return {};
  }
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (std::string why = numberOutOfRange(*it, field.empty() ? it.key() : field + "." + it.key(), limit); !why.empty())
        return why;
  }
  // Texts, booleans and null hold no number and pass.
  return {};
}

std::string outOfRange(const Json& d) {
  // Infinity switches the limit test off, as no finite number exceeds it; the type ranges still
  // apply.
  const double any = std::numeric_limits<double>::infinity();
  // Placement gets the tighter limit here and is skipped in the loop below: an x of 200000 gives
  // "position[0]: 200000 is beyond 100000.0".
  for (const char* placement : {"position", "scale"})
    if (auto it = d.find(placement); it != d.end())
      if (std::string why = numberOutOfRange(*it, placement, kWorldLimit); !why.empty()) return why;
  for (auto it = d.begin(); it != d.end(); ++it) {
    if (it.key() == "children" || it.key() == "position" || it.key() == "scale") continue;
    if (it.key() == "components" && it->is_array()) {
      for (const Json& entry : *it) {
        // Names the entry by its type, for messages like "BoxCollider.size[1]". This runs before
        // applyComponents checks the entry's shape, so a missing or non-text type must be
        // tolerated.
        const std::string type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                                     ? entry["type"].get<std::string>()
                                     : std::string("component");
        if (std::string why = numberOutOfRange(entry, type, any); !why.empty()) return why;
      }
      continue;
    }
    if (std::string why = numberOutOfRange(*it, it.key(), any); !why.empty()) return why;
  }
  return {};
}

}  // namespace

using engine::GameObject;
using engine::Transform;

namespace {

// Passes null through, so it can follow a failed findNamed directly. An empty path means the start
// object, so "@./" gives the owner.
GameObject* descendant(GameObject* from, std::string_view path) {
  if (!from) return nullptr;
  if (path.empty()) return from;
  Transform* t = from->transform().find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

// `where` and `current` describe the value being read, so both must be set before a field reader
// is called: fieldError and deferReference pick them up from here.
struct BlueprintBuilder::Impl final : FieldContext {
  engine::GameContext& context;
  const ComponentRegistry& registry;
  std::string source;
  GameObject* root = nullptr;       // template root; null for a scene
  GameObject* current = nullptr;    // object whose component is being read
  std::vector<GameObject*> created; // every object of this blueprint, in order
  struct Pending {
    std::string path;
    GameObject* owner;
    std::function<void(GameObject*)> resolve;
  };
  // The callbacks made by the component readers hold the address of the field to set, so those
  // fields must stay in place until resolveAll has run.
  std::vector<Pending> pending;
  int errors = 0;
  std::string where;  // context of the field being read, for messages

  Impl(engine::GameContext& c, const ComponentRegistry& r, std::string s)
      : context(c), registry(r), source(std::move(s)) {}

  void error(const std::string& message) {
    ++errors;
    context.log().error(source + ": " + message);
  }

  void fieldError(const std::string& message) override { error(where + ": " + message); }

  // Null needs no lookup and is settled at once. Other paths are stored without the '@' and
  // together with `current`, which may have moved on to another object by the time resolveAll
  // runs. For a malformed value `resolve` is not called, so the field keeps what it had.
  void deferReference(const Json& value, std::function<void(GameObject*)> resolve) override {
    if (value.is_null()) {
      resolve(nullptr);
      return;
    }
    // Searching backwards from position 0 can match just the first character, which makes this a
    // starts-with test; an empty text fails it.
    if (!value.is_string() || value.get_ref<const std::string&>().rfind('@', 0) != 0) {
      fieldError("a reference must be a text starting with '@'");
      return;
    }
    pending.push_back({value.get<std::string>().substr(1), current, std::move(resolve)});
  }

  // Names need not be unique: the first object created wins, and this blueprint's objects go
  // before those found through the scenes.
  GameObject* findNamed(std::string_view name) const {
    for (GameObject* o : created)
      if (o->name() == name) return o;
    return context.scenes().find(name);
  }

  // The order of the tests matters: the empty path must be answered before path[0] is read, and
  // "." and "./" before the relative branch, which would take them for object names.
  GameObject* resolvePath(const std::string& path, GameObject* owner) const {
    if (path.empty()) return root;
    if (path == ".") return owner;
    if (path.rfind("./", 0) == 0) return descendant(owner, std::string_view(path).substr(2));
    if (path[0] == '/') {
      // "/Door/Hinge" leaves "Door/Hinge" with the slash at 4, so findNamed gets "Door" and
      // descendant gets "Hinge". Without a slash the whole rest is the name.
      std::string_view rest = std::string_view(path).substr(1);
      const size_t slash = rest.find('/');
      GameObject* named = findNamed(rest.substr(0, slash));
      return slash == std::string_view::npos ? named : descendant(named, rest.substr(slash + 1));
    }
    if (root) return descendant(root, path);
    // In a scene a relative path starts at a root object of the scene.
    const size_t slash = path.find('/');
    GameObject* first = findNamed(std::string_view(path).substr(0, slash));
    return slash == std::string::npos ? first : descendant(first, std::string_view(path).substr(slash + 1));
  }

  // Must run after the last object is built. A failed path is reported through error and not
  // fieldError, because `where` still describes the last field read. The callback runs even then,
  // with null.
  void resolveAll() {
    for (Pending& p : pending) {
      GameObject* target = resolvePath(p.path, p.owner);
      if (!target) error("reference '@" + p.path + "' names no object");
      p.resolve(target);
    }
    pending.clear();
  }

  void applyPlacement(GameObject& o, const Json& d) {
    where = "object '" + o.name() + "'";
    if (auto it = d.find("position"); it != d.end()) {
      engine::Vec3 p = o.transform().localPosition();
      if (readField(*it, p, *this)) o.transform().setLocalPosition(p);
    }
    if (auto it = d.find("rotation"); it != d.end()) {
      engine::Quat q = o.transform().localRotation();
      if (readField(*it, q, *this)) o.transform().setLocalRotation(q);
    }
    if (auto it = d.find("scale"); it != d.end()) {
      engine::Vec3 s = o.transform().localScale();
      // One number scales the axes alike: 2 gives (2, 2, 2). When a list does not fit, s is
      // fetched again, so nothing the reader may have written to it is applied.
      if (it->is_number()) s = engine::Vec3(it->get<float>());
      else if (!readField(*it, s, *this)) s = o.transform().localScale();
      o.transform().setLocalScale(s);
    }
  }

  void applyHeader(GameObject& o, const Json& d) {
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) o.setTag(it->get<std::string>());
    if (auto it = d.find("layer"); it != d.end() && it->is_number_integer()) o.setLayer(it->get<int>());
  }

  void applyComponents(GameObject& o, const Json& d) {
    auto list = d.find("components");
    if (list == d.end()) return;
    if (!list->is_array()) {
      error("object '" + o.name() + "': \"components\" must be a list");
      return;
    }
    for (const Json& entry : *list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        error("object '" + o.name() + "': a component entry needs a \"type\"");
        continue;
      }
      const std::string type = entry["type"].get<std::string>();
      const ComponentRegistry::TypeInfo* info = registry.find(type);
      if (!info) {
        error("object '" + o.name() + "': unknown component type '" + type + "'");
        continue;
      }
      engine::Component* component = nullptr;
      // Counts just when it is literally true; with another value the entry adds a new component.
      const auto existingKey = entry.find("existing");
      const bool existing = existingKey != entry.end() && existingKey->is_boolean() && existingKey->get<bool>();
      if (existing) {
        component = info->find(o);
        if (!component) {
          error("object '" + o.name() + "': has no " + type + " to configure");
          continue;
        }
      } else if (info->create) {
        component = &info->create(o);
      } else {
        // `create` is empty for types that are not default constructible; they can still be
        // configured through "existing".
        error("component type '" + type + "' cannot be created from data");
        continue;
      }
      // Becomes the owner from which "@." and "@./" paths start.
      current = &o;
      // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order, not in
      // the order of the file. A setter must not count on the file's order.
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        // These keys steered the lookup above; without the skip they would be reported as unknown
        // fields.
        if (key == "type" || key == "existing") continue;
        where = "object '" + o.name() + "', " + type + "." + key;
        if (key == "enabled") {
          if (it->is_boolean()) component->setEnabled(it->get<bool>());
          else fieldError("must be true or false");
          continue;
        }
        auto field = info->fields.find(key);
        if (field == info->fields.end()) {
          error("object '" + o.name() + "': " + type + " has no field '" + key + "'");
          continue;
        }
        field->second(*component, *it, *this);
      }
    }
  }

  // Returns null when the object is refused, and its children are then not built either. The
  // number check comes before creation, so a refused description leaves no half-built object
  // behind.
  GameObject* buildObject(const Json& d, Transform* parent) {
    if (!d.is_object()) {
      error("an object description must be a JSON object");
      return nullptr;
    }
    // json::value throws when the key holds another type: check it instead.
    const auto named = d.find("name");
    const std::string name = named != d.end() && named->is_string() ? named->get<std::string>() : "GameObject";
    if (named != d.end() && !named->is_string()) error("object '" + name + "': \"name\" must be a text");
    if (std::string why = outOfRange(d); !why.empty()) {
      error("object '" + name + "': " + why + "; the object is refused");
      return nullptr;
    }
    GameObject* o = nullptr;
    if (auto t = d.find("template"); t != d.end()) {
      if (!t->is_string()) {
        error("object '" + name + "': \"template\" must be a text");
        return nullptr;
      }
      o = context.templates().instantiate(t->get<std::string>(), engine::Vec3(0.f), engine::identityRotation(), parent);
      if (!o) {
        error("object '" + name + "': unknown template '" + t->get<std::string>() + "'");
        return nullptr;
      }
      // Without a "name" the copy keeps the name instantiate gave it, not the "GameObject"
      // fallback.
      if (d.contains("name")) o->setName(name);
      // Puts a copy without its own placement at its parent's origin. The scale is left alone, so
      // the template's stays unless "scale" is given.
      o->transform().setLocalPosition(engine::Vec3(0.f));
      o->transform().setLocalRotation(engine::identityRotation());
    } else {
      o = &context.createObject(name, parent);
    }
    // Entered before fill, so a parent precedes its children when findNamed searches.
    created.push_back(o);
    fill(*o, d);
    return o;
  }

  void fill(GameObject& o, const Json& d) {
    applyHeader(o, d);
    applyPlacement(o, d);
    applyComponents(o, d);
    if (auto kids = d.find("children"); kids != d.end()) {
      if (!kids->is_array()) error("object '" + o.name() + "': \"children\" must be a list");
      else
        for (const Json& child : *kids) buildObject(child, &o.transform());
    }
    // Done last, after this object's components and children have been added.
    if (auto active = d.find("active"); active != d.end() && active->is_boolean() && !active->get<bool>())
      o.setActive(false);
  }
};

BlueprintBuilder::BlueprintBuilder(engine::GameContext& context, const ComponentRegistry& registry,
                                   std::string source)
    : impl_(std::make_unique<Impl>(context, registry, std::move(source))) {}

BlueprintBuilder::~BlueprintBuilder() = default;

// Follows the steps of fill without the placement, though position and scale are still
// range-checked. The root is recorded first because "@" and relative paths start from it, and
// "active" is applied after the references are resolved.
void BlueprintBuilder::buildTemplate(GameObject& root, const Json& description) {
  impl_->root = &root;
  impl_->created.push_back(&root);
  if (!description.is_object()) {
    impl_->error("a template must be a JSON object");
    return;
  }
  if (std::string why = outOfRange(description); !why.empty()) {
    impl_->error("template root: " + why + "; its description is refused");
    return;
  }
  impl_->applyHeader(root, description);
  impl_->applyComponents(root, description);
  if (auto kids = description.find("children"); kids != description.end() && kids->is_array())
    for (const Json& child : *kids) impl_->buildObject(child, &root.transform());
  impl_->resolveAll();
  if (auto active = description.find("active"); active != description.end() && active->is_boolean() &&
                                                 !active->get<bool>())
    root.setActive(false);
}

void BlueprintBuilder::buildScene(const Json& description) {
  // A null root tells resolvePath to look up the first part of a relative path by name.
  impl_->root = nullptr;
  auto objects = description.find("objects");
  if (!description.is_object() || objects == description.end() || !objects->is_array()) {
    impl_->error("a scene needs an \"objects\" list");
    return;
  }
  for (const Json& d : *objects) impl_->buildObject(d, nullptr);
  // Waits for the whole list, since objects may refer to one another in either direction.
  impl_->resolveAll();
}

int BlueprintBuilder::errorCount() const { return impl_->errors; }

}  // namespace bh::content

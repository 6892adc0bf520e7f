/*
 * Merges and reads property maps and renders single values as text. The typed readers share one
 * lookup that treats a missing key and a value of another type alike, so callers get their
 * fallback in both cases and no error. Merging uses an empty value as the order to delete a key,
 * while printing picks a format by the type the variant holds.
 */
#include "platform/net/value.h"

#include <cstdio>

namespace bh::net {

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int32";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Vec3: return "vec3";
    case ValueKind::Quat: return "quat";
    case ValueKind::IntArray: return "int32 array";
    case ValueKind::Player: return "player";
  }
  // Reached only by a number outside the enumerators, such as 9 cast to ValueKind.
  return "?";
}

// Merging {a: None, c: 3} into {a: 1, b: 2} leaves {b: 2, c: 3}; removing an absent key does
// nothing. The two maps must be different objects, because erasing from the map being walked would
// invalidate the loop's iterator.
void mergeProperties(Properties& target, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    if (std::holds_alternative<std::monostate>(value)) {
      target.erase(key);
    } else {
      target.insert_or_assign(key, value);
    }
  }
}

namespace {
// The result points into the map, so it must not outlive the entry.
template <class T>
const T* find(const Properties& p, std::string_view key) {
  auto it = p.find(key);
  return it == p.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int32_t getInt(const Properties& p, std::string_view key, int32_t fallback) {
  const auto* v = find<int32_t>(p, key);
  return v ? *v : fallback;
}
// Whole numbers stored as int32 are accepted too, so a stored 3 reads as 3.0; getInt does not
// convert the other way.
float getFloat(const Properties& p, std::string_view key, float fallback) {
  if (const auto* v = find<float>(p, key)) return *v;
  if (const auto* i = find<int32_t>(p, key)) return static_cast<float>(*i);
  return fallback;
}
bool getBool(const Properties& p, std::string_view key, bool fallback) {
  const auto* v = find<bool>(p, key);
  return v ? *v : fallback;
}
std::string getText(const Properties& p, std::string_view key, std::string fallback) {
  const auto* v = find<std::string>(p, key);
  return v ? *v : fallback;
}
// True whatever the type, so a key can be present while a typed getter still returns its fallback.
bool has(const Properties& p, std::string_view key) { return p.find(key) != p.end(); }

std::string toString(const Value& v) {
  char buf[96];
  struct Printer {
    char* buf;
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      // The size is spelled out because buf is a pointer here and sizeof would give the pointer's
      // size; it must match the array in toString.
      std::snprintf(buf, 96, "%g", static_cast<double>(f));
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const glm::vec3& p) const {
      std::snprintf(buf, 96, "(%g, %g, %g)", double(p.x), double(p.y), double(p.z));
      return buf;
    }
    std::string operator()(const glm::quat& q) const {
      std::snprintf(buf, 96, "(%g, %g, %g, %g)", double(q.x), double(q.y), double(q.z), double(q.w));
      return buf;
    }
    std::string operator()(const std::vector<int32_t>& a) const {
      std::string out = "[";
      for (size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + std::to_string(a[i]);
      return out + "]";
    }
    std::string operator()(PlayerRef p) const { return "player " + std::to_string(p.actor); }
  };
  return std::visit(Printer{buf}, v);
}

}  // namespace bh::net

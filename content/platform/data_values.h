#pragma once
// Readers for field values that are not plain members: layer masks, enum
// names, number-or-range pairs. Shared by the platform registrations.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "platform/physics/collision_matrix.h"

namespace bh::content {

// A layer mask: a number (the bits) or a list of layer numbers 0..31.
bool readLayerMask(const Json& v, physics::LayerMask& out, FieldContext& ctx);

// A whole layer number 0..31.
bool readLayer(const Json& v, int& out, FieldContext& ctx);

// An enum value by its name (or its number).
template <class E>
bool readEnumNamed(const Json& v, E& out, FieldContext& ctx,
                   std::initializer_list<std::pair<std::string_view, E>> names) {
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    for (const auto& [name, value] : names)
      if (name == text) {
        out = value;
        return true;
      }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    ctx.fieldError("unknown name '" + text + "' (one of " + known + ")");
    return false;
  }
  if (v.is_number_integer()) {
    const int raw = v.get<int>();
    if (raw >= 0 && raw < static_cast<int>(names.size())) {
      out = static_cast<E>(raw);
      return true;
    }
  }
  ctx.fieldError("expected a name");
  return false;
}

}  // namespace bh::content

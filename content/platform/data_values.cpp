/*
 * Range-checked readers for layer numbers and layer masks, which write the result only once the
 * whole value is accepted.
 */
#include "content/platform/data_values.h"

namespace bh::content {

bool readLayer(const Json& v, int& out, FieldContext& ctx) {
  // Compared as long long, so a number too big for int is rejected before it is narrowed.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= physics::kLayerCount) {
    ctx.fieldError("a layer is a whole number from 0 to 31");
    return false;
  }
  out = v.get<int>();
  return true;
}

bool readLayerMask(const Json& v, physics::LayerMask& out, FieldContext& ctx) {
  if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 0xFFFFFFFFll) {
    out = static_cast<physics::LayerMask>(v.get<long long>());
    return true;
  }
  if (v.is_array()) {
    // Collected locally so that one bad layer leaves `out` unchanged; an empty list gives mask 0.
    physics::LayerMask mask = 0;
    for (const Json& layer : v) {
      int n = 0;
      if (!readLayer(layer, n, ctx)) return false;
      mask |= physics::layerBit(n);
    }
    out = mask;
    return true;
  }
  ctx.fieldError("expected a layer mask (a number) or a list of layers");
  return false;
}

}  // namespace bh::content

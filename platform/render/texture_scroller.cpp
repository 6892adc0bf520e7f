#include "platform/render/texture_scroller.h"

#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/render/mesh_renderer.h"

namespace bh::render {

void TextureScroller::onUpdate() {
  auto* r = getComponent<MeshRenderer>();
  if (!r) return;
  const float t = static_cast<float>(clock().time);
  // Kept in [0, 1) so precision holds over long sessions.
  r->material().textureOffset = {speed.x * t - std::floor(speed.x * t), speed.y * t - std::floor(speed.y * t)};
}

}  // namespace bh::render

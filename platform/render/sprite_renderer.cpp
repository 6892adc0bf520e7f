/*
 * Copies the public fields into the component's own material on each gather, so edits show in the
 * next frame gathered. It then adds either a billboard batch with a separate material copy, or the
 * shared unit quad scaled to size.
 */
#include "platform/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/object.h"

namespace bh::render {

void SpriteRenderer::gather(RenderFrame& frame) {
  Material& m = *material_;
  m.texture = sprite;
  m.color = color;
  m.blend = blend;
  m.lit = lit;
  // A single flip mirrors the quad and reverses its winding, so both faces are kept.
  m.doubleSided = true;
  m.textureScale = {uvRect.z, uvRect.w};
  m.textureOffset = {uvRect.x, uvRect.y};
  if (billboard) {
    BillboardBatch batch;
    const engine::Vec3 scale = transform().lossyScale();
    batch.billboards.push_back(Billboard{transform().position(), size * engine::Vec2(scale.x, scale.y), 0.0f, color});
    auto plain = std::make_shared<Material>(m);
    plain->color = engine::Vec4(1.0f);  // the billboard carries the colour
    batch.material = std::move(plain);
    batch.layerBit = layerBit();
    frame.billboards.push_back(std::move(batch));
    return;
  }
  const engine::Vec3 scale(size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1.0f);
  addMesh(frame, RenderWorld::of(context()).unitQuad(), material_, false, lit, glm::scale(glm::mat4(1.0f), scale));
}

}  // namespace bh::render

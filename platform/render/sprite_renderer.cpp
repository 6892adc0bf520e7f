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
  m.doubleSided = true;
  m.textureScale = {uvRect.z, uvRect.w};
  m.textureOffset = {uvRect.x, uvRect.y};
  const std::uint32_t layerBit = 1u << gameObject().layer();
  if (billboard) {
    BillboardBatch batch;
    const engine::Vec3 scale = transform().lossyScale();
    batch.billboards.push_back(Billboard{transform().position(), size * engine::Vec2(scale.x, scale.y), 0.0f, color});
    auto plain = std::make_shared<Material>(m);
    plain->color = engine::Vec4(1.0f);  // the billboard carries the colour
    batch.material = std::move(plain);
    batch.layerBit = layerBit;
    frame.billboards.push_back(std::move(batch));
    return;
  }
  MeshDraw d;
  d.mesh = RenderWorld::of(context()).unitQuad();
  d.material = material_;
  d.model = glm::scale(transform().localToWorld(),
                       engine::Vec3(size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1.0f));
  d.layerBit = layerBit;
  d.castShadows = false;
  d.receiveShadows = lit;
  frame.meshes.push_back(std::move(d));
}

void SpriteRenderer::onEnable() { RenderWorld::of(context()).add(static_cast<Drawable*>(this)); }
void SpriteRenderer::onDisable() { RenderWorld::of(context()).remove(static_cast<Drawable*>(this)); }

}  // namespace bh::render

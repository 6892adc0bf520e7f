#include "platform/render/mesh_renderer.h"

#include "platform/engine/object.h"
#include "platform/render/shadow_fit.h"

namespace bh::render {

Material& MeshRenderer::material() {
  if (!ownCopy_) {
    sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->clone() : std::make_shared<Material>();
    ownCopy_ = true;
  }
  return *sharedMaterial_;
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return Bounds{transform().position(), transform().position()};
  return transformedBounds(mesh->bounds(), transform().localToWorld());
}

void MeshRenderer::gather(RenderFrame& frame) {
  if (!mesh || !sharedMaterial_) return;
  MeshDraw d;
  d.mesh = mesh;
  d.material = sharedMaterial_;
  d.model = transform().localToWorld();
  d.layerBit = 1u << gameObject().layer();
  d.castShadows = castShadows;
  d.receiveShadows = receiveShadows;
  frame.meshes.push_back(std::move(d));
}

void MeshRenderer::onEnable() { RenderWorld::of(context()).add(static_cast<Drawable*>(this)); }
void MeshRenderer::onDisable() { RenderWorld::of(context()).remove(static_cast<Drawable*>(this)); }

}  // namespace bh::render

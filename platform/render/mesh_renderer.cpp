/*
 * Submits a mesh and its material to the frame, cloning the shared material once something asks to
 * modify it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/object.h"
#include "platform/render/shadow_fit.h"

namespace bh::render {

Material& MeshRenderer::material() {
  // Later calls return the same copy until setSharedMaterial() clears the flag; without a
  // material, a default one is made.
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
  addMesh(frame, mesh, sharedMaterial_, castShadows, receiveShadows);
}

}  // namespace bh::render

/*
 * Registers a drawing component with its context's RenderWorld when enabled, removes it when
 * disabled, and packs a mesh and material into a MeshDraw for the frame.
 */
#include "platform/render/drawable_component.h"

#include "platform/engine/object.h"

namespace bh::render {

void DrawableComponent::onEnable() { RenderWorld::of(context()).add(static_cast<Drawable*>(this)); }
void DrawableComponent::onDisable() { RenderWorld::of(context()).remove(static_cast<Drawable*>(this)); }

std::uint32_t DrawableComponent::layerBit() const { return 1u << gameObject().layer(); }

void DrawableComponent::addMesh(RenderFrame& frame, MeshPtr mesh, MaterialPtr material, bool castShadows,
                                bool receiveShadows, const glm::mat4& local) const {
  MeshDraw d;
  d.mesh = std::move(mesh);
  d.material = std::move(material);
  // local applies first, in the object's own space; the object's transform then carries the result
  // into the world.
  d.model = transform().localToWorld() * local;
  d.layerBit = layerBit();
  d.castShadows = castShadows;
  d.receiveShadows = receiveShadows;
  frame.meshes.push_back(std::move(d));
}

}  // namespace bh::render

#pragma once
// Base of the components that draw: registered with the render world while
// enabled and active, with a helper for adding a mesh at the object.
#include "platform/engine/component.h"
#include "platform/render/render_world.h"

namespace bh::render {

class DrawableComponent : public engine::Component, public Drawable {
 public:
  void onEnable() override;
  void onDisable() override;

 protected:
  // A draw of `mesh` at the object's transform times `local`, on its layer.
  void addMesh(RenderFrame& frame, MeshPtr mesh, MaterialPtr material, bool castShadows, bool receiveShadows,
               const glm::mat4& local = glm::mat4(1.0f)) const;
  std::uint32_t layerBit() const;
};

}  // namespace bh::render

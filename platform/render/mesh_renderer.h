#pragma once
// Draws a mesh with a material at its object's transform.
#include "platform/render/drawable_component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"

namespace bh::render {

class MeshRenderer final : public DrawableComponent {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}

  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  // The material shared with every renderer that holds it (from the
  // library, say). Setting it drops this renderer's own copy.
  const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(MaterialPtr material) {
    sharedMaterial_ = std::move(material);
    ownCopy_ = false;
  }
  // This renderer's own copy of the material, made on first use, so that
  // changing it (colour, texture offset) changes no other renderer.
  Material& material();
  bool hasOwnMaterial() const { return ownCopy_; }

  Bounds worldBounds() const;

  void gather(RenderFrame& frame) override;

 private:
  MaterialPtr sharedMaterial_;
  bool ownCopy_ = false;
};

}  // namespace bh::render

#pragma once
// Draws a skinned mesh: each frame the bind-pose vertices are moved by
// their joints' current transforms (on the CPU; our meshes are a few
// hundred vertices) and the result is drawn at the object.
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/ref.h"
#include "platform/render/drawable_component.h"
#include "platform/render/model.h"

namespace bh::engine {
class GameObject;
}

namespace bh::render {

class SkinnedMeshRenderer final : public DrawableComponent {
 public:
  bool castShadows = true;
  bool receiveShadows = true;

  // The bind pose, its weights, the joint objects and their inverse bind
  // matrices (one per joint).
  void setup(ModelPrimitive primitive, std::vector<engine::Ref<engine::GameObject>> joints,
             std::vector<glm::mat4> inverseBind);

  const MaterialPtr& material() const { return primitive_.material; }
  void setMaterial(MaterialPtr m) { primitive_.material = std::move(m); }
  // The deformed mesh of the last skinning (the bind pose before the first).
  const MeshPtr& skinnedMesh() const { return skinned_; }
  // Deforms the mesh for the joints' current pose; done by gather() too.
  void updateSkin();

  void gather(RenderFrame& frame) override;

 private:
  ModelPrimitive primitive_;
  std::vector<engine::Ref<engine::GameObject>> joints_;
  std::vector<glm::mat4> inverseBind_;
  std::vector<glm::mat4> palette_;
  MeshPtr skinned_;
};

}  // namespace bh::render

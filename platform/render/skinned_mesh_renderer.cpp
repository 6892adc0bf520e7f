/*
 * Deforms a private copy of a mesh on the CPU, using the untouched bind pose as the source every
 * time. gather() calls updateSkin(), which rebuilds the vertices only when the joint matrices have
 * changed, then adds the copy to the frame.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/engine/object.h"

namespace bh::render {

void SkinnedMeshRenderer::setup(ModelPrimitive primitive, std::vector<engine::Ref<engine::GameObject>> joints,
                                std::vector<glm::mat4> inverseBind) {
  primitive_ = std::move(primitive);
  joints_ = std::move(joints);
  inverseBind_ = std::move(inverseBind);
  palette_.clear();
  skinned_ = primitive_.mesh ? std::make_shared<Mesh>(*primitive_.mesh) : nullptr;
}

void SkinnedMeshRenderer::updateSkin() {
  if (!skinned_ || !primitive_.mesh) return;
  const Mesh& bind = *primitive_.mesh;
  const SkinWeights& sw = primitive_.skinWeights;
  // Without one weight entry per vertex the mesh keeps its present shape.
  if (sw.joints.size() != bind.positions.size()) return;
  const glm::mat4 toLocal = transform().worldToLocal();
  std::vector<glm::mat4> palette(joints_.size(), glm::mat4(1.0f));
  // Read right to left: bind pose to joint space, to world, to this object's space. A joint whose
  // object is gone keeps the identity, so its share of a vertex stays at the bind position.
  for (size_t j = 0; j < joints_.size(); ++j)
    if (engine::GameObject* o = joints_[j].get()) palette[j] = toLocal * o->transform().localToWorld() * inverseBind_[j];
  if (palette == palette_) return;  // nothing moved since the last skinning
  palette_ = std::move(palette);
  const bool normals = bind.normals.size() == bind.positions.size();
  for (size_t i = 0; i < bind.positions.size(); ++i) {
    glm::mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      const float w = sw.weights[i][k];
      // Weights are used as given. With 0.75 on a still joint and 0.25 on one moved 4 units, the
      // vertex moves 1 unit.
      if (w != 0.0f && sw.joints[i][k] < palette_.size()) m += palette_[sw.joints[i][k]] * w;
    }
    skinned_->positions[i] = glm::vec3(m * glm::vec4(bind.positions[i], 1.0f));
    if (normals) {
      const glm::vec3 n = glm::mat3(m) * bind.normals[i];
      const float len = glm::length(n);
      // Blended matrices can shrink a normal to almost nothing; the bind normal then avoids
      // dividing by zero.
      skinned_->normals[i] = len > 1e-8f ? n / len : bind.normals[i];
    }
  }
  skinned_->finish();
}

void SkinnedMeshRenderer::gather(RenderFrame& frame) {
  if (!skinned_ || !primitive_.material) return;
  updateSkin();
  addMesh(frame, skinned_, primitive_.material, castShadows, receiveShadows);
}

}  // namespace bh::render

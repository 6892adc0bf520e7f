#pragma once
// Fitting the directional light's shadow map to a camera.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/frame.h"
#include "platform/render/render_settings.h"

namespace bh::render {

struct ShadowFit {
  glm::mat4 view{1.0f};        // world to light space (rotation only)
  glm::mat4 projection{1.0f};  // orthographic box around what is shadowed
  glm::mat4 viewProjection() const { return projection * view; }
  float texelWorldSize = 0.0f; // world units per shadow map texel
};

// The eight world-space corners of the camera's view volume between its near
// plane and min(far, maxDistance).
void frustumCorners(const CameraView& camera, float aspect, float maxDistance, glm::vec3 out[8]);

// `casters` bounds every shadow caster in world space; the box is stretched
// towards the light to include them, so objects outside the view still
// throw their shadows into it.
ShadowFit fitShadow(const CameraView& camera, float aspect, glm::vec3 lightDirection, float distance, int resolution,
                    ShadowProjection projection, const Bounds& casters);

// Planes of a view-projection for culling spheres.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& viewProjection);
  bool intersectsSphere(glm::vec3 center, float radius) const;
};

// World-space bounding sphere of a mesh's bounds under a transform.
void transformedSphere(const Bounds& bounds, const glm::mat4& model, glm::vec3* center, float* radius);
Bounds transformedBounds(const Bounds& bounds, const glm::mat4& model);

}  // namespace bh::render

/*
 * Fits an orthographic shadow box to the part of a camera's view that receives shadows, and
 * provides the bounds and plane tests used for culling. fitShadow() takes the slice corners from
 * frustumCorners(), moves them into light space, and sizes the box either from a sphere around
 * them or from their tight extents. Depth is handled apart from width and height, because casters
 * between the light and the slice must be kept.
 */
#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace bh::render {

void frustumCorners(const CameraView& camera, float aspect, float maxDistance, glm::vec3 out[8]) {
  const glm::mat4 toWorld = glm::inverse(camera.view);
  const float n = camera.nearPlane;
  // The far depth stays at least 0.01 beyond the near plane, so the slice keeps some thickness
  // even when maxDistance is less than the near distance.
  const float f = std::max(n + 0.01f, std::min(camera.farPlane, maxDistance));
  const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  int k = 0;
  // Fills the four near corners first, then the four far ones, with x changing fastest.
  for (float d : {n, f}) {
    const float hh = camera.orthographic ? camera.orthographicSize : d * t;
    const float hw = hh * aspect;
    for (float sy : {-1.0f, 1.0f}) {
      for (float sx : {-1.0f, 1.0f}) {
        out[k++] = glm::vec3(toWorld * glm::vec4(sx * hw, sy * hh, -d, 1.0f));
      }
    }
  }
}

ShadowFit fitShadow(const CameraView& camera, float aspect, glm::vec3 lightDirection, float distance, int resolution,
                    ShadowProjection projection, const Bounds& casters) {
  ShadowFit fit;
  const glm::vec3 dir = glm::normalize(lightDirection);
  // A light that shines almost straight up or down would be nearly parallel to the y axis, and
  // lookAt() cannot build a stable basis from two parallel vectors.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Light space looks along -z towards where the light travels.
  fit.view = glm::lookAt(glm::vec3(0.0f), dir, up);

  glm::vec3 corners[8];
  frustumCorners(camera, aspect, distance, corners);

  // How far towards the light the casters reach (larger z is nearer the light).
  float casterMaxZ = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick min or max per axis: i = 5 gives max x, min y, max z.
    const glm::vec3 c((i & 1) ? casters.max.x : casters.min.x, (i & 2) ? casters.max.y : casters.min.y,
                      (i & 4) ? casters.max.z : casters.min.z);
    casterMaxZ = std::max(casterMaxZ, (fit.view * glm::vec4(c, 1.0f)).z);
  }

  glm::vec3 lo(1e30f), hi(-1e30f);
  if (projection == ShadowProjection::StableFit) {
    // A sphere around the slice keeps its size however the camera turns;
    // snapping its centre to whole texels keeps edges from crawling.
    glm::vec3 centre(0.0f);
    for (auto& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to a sixteenth hides tiny float changes in the radius, which would otherwise
    // change the texel size between frames: 10.01 becomes 10.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    const float texel = 2.0f * radius / static_cast<float>(std::max(1, resolution));
    glm::vec3 ls = glm::vec3(fit.view * glm::vec4(centre, 1.0f));
    // With a texel of 0.5, an x of 3.7 snaps to 3.5, so the box moves in whole texels only.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    lo = ls - glm::vec3(radius);
    hi = ls + glm::vec3(radius);
    fit.texelWorldSize = texel;
  } else {
    for (auto& c : corners) {
      const glm::vec3 ls = glm::vec3(fit.view * glm::vec4(c, 1.0f));
      lo = glm::min(lo, ls);
      hi = glm::max(hi, ls);
    }
    fit.texelWorldSize = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(std::max(1, resolution));
  }
  hi.z = std::max(hi.z, casterMaxZ) + 1.0f;
  // ortho() takes distances along -z, so the z limits are negated and swapped: z from -30 to 12
  // becomes near -12, far 30.
  fit.projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z);
  return fit;
}

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix combine into the six clip planes (Gribb & Hartmann).
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when -w <= x <= w, which gives x + w >= 0 and w - x >= 0; y and z follow the
  // same pattern.
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Unit normals make the plane equation a true distance, which intersectsSphere() compares with a
  // radius.
  for (auto& p : planes) p /= glm::length(glm::vec3(p));
}

// Rejects a sphere only when it lies wholly behind one plane. One near a frustum corner may pass
// although it is outside, which costs a draw but loses nothing visible.
bool Frustum::intersectsSphere(glm::vec3 center, float radius) const {
  for (const auto& p : planes) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

// The lengths of the matrix columns are the scale per axis. Extents (1, 2, 2) at scale 2 become
// (2, 4, 4), a radius of 6.
void transformedSphere(const Bounds& bounds, const glm::mat4& model, glm::vec3* center, float* radius) {
  *center = glm::vec3(model * glm::vec4(bounds.center(), 1.0f));
  const glm::vec3 e = bounds.extents();
  const float sx = glm::length(glm::vec3(model[0])), sy = glm::length(glm::vec3(model[1])),
              sz = glm::length(glm::vec3(model[2]));
  *radius = glm::length(e * glm::vec3(sx, sy, sz));
}

Bounds transformedBounds(const Bounds& bounds, const glm::mat4& model) {
  // Arvo's method: the new extents are the absolute matrix times the old ones.
  const glm::vec3 c = glm::vec3(model * glm::vec4(bounds.center(), 1.0f));
  const glm::vec3 e = bounds.extents();
  glm::vec3 ne(0.0f);
  for (int i = 0; i < 3; ++i) {
    // model[j][i] is column j, row i. A quarter turn about z takes extents (3, 1, 1) to (1, 3, 1).
    for (int j = 0; j < 3; ++j) ne[i] += std::abs(model[j][i]) * e[j];
  }
  return Bounds{c - ne, c + ne};
}

}  // namespace bh::render

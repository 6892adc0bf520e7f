/*
 * Collects quads into one vertex and index list, split into batches that share texture, alpha mode
 * and clip. add first tests the quad against the CPU clip, if one is set, then extends the last
 * batch or opens a new one. Since only the last batch is considered, quads keep the order they
 * were added in.
 */
#include "platform/ui/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bh::ui {
namespace {

bool sameClip(const render::ClipRect& a, const render::ClipRect& b) {
  // Two disabled clips match whatever their numbers.
  if (a.enabled != b.enabled) return false;
  return !a.enabled || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

// True when the quad's edges run along the axes (corners 0-1 and 2-3 share x).
bool axisAligned(const Quad& q) {
  constexpr float eps = 1e-4f;
  return std::abs(q.position[0].x - q.position[1].x) < eps && std::abs(q.position[2].x - q.position[3].x) < eps &&
         std::abs(q.position[1].y - q.position[2].y) < eps && std::abs(q.position[0].y - q.position[3].y) < eps;
}

}  // namespace

Rect Rect::intersect(const Rect& a, const Rect& b) {
  Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  // Without overlap the result collapses to zero size instead of turning inside out: 0..10 and
  // 20..30 give 20..20.
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}

void MeshBuilder::setCpuClip(const Rect* clip) {
  hasCpuClip_ = clip != nullptr;
  if (clip) cpuClip_ = *clip;
}

void MeshBuilder::add(const Quad& input, render::TextureId texture, bool alphaTexture) {
  Quad q = input;
  if (hasCpuClip_) {
    Rect bounds{q.position[0], q.position[0]};
    for (const auto& p : q.position) {
      bounds.min = glm::min(bounds.min, p);
      bounds.max = glm::max(bounds.max, p);
    }
    Rect cut = Rect::intersect(bounds, cpuClip_);
    // Nothing visible is left, so return before a batch is opened for it.
    if (cut.empty()) return;
    // Clamping corners one by one would distort a rotated quad, so only axis-aligned ones are cut.
    if (cut != bounds && axisAligned(q)) {
      // Move each corner onto the cut rectangle and its texture coordinate
      // along with it, edge by edge.
      glm::vec2 span = bounds.size();
      for (int i = 0; i < 4; ++i) {
        glm::vec2 p = input.position[i];
        glm::vec2 c = glm::clamp(p, cut.min, cut.max);
        // The corners on the opposite side along each axis give the uv slope.
        int acrossX = i ^ 3;  // 0<->3, 1<->2 differ in x
        int acrossY = i ^ 1;  // 0<->1, 2<->3 differ in y
        glm::vec2 uv = input.uv[i];
        if (span.x > 0 && c.x != p.x) {
          // With corners at 0 and 100 and a clip starting at 25, t is 0.25, a quarter of the way
          // to the opposite uv. It reads input, not q, whose earlier corners may have moved
          // already.
          float t = (c.x - p.x) / (input.position[acrossX].x - p.x);
          uv += (input.uv[acrossX] - input.uv[i]) * t;
        }
        if (span.y > 0 && c.y != p.y) {
          float t = (c.y - p.y) / (input.position[acrossY].y - p.y);
          uv += (input.uv[acrossY] - input.uv[i]) * t;
        }
        q.position[i] = c;
        q.uv[i] = uv;
      }
    }
  }
  auto& batches = list_.batches;
  if (batches.empty() || batches.back().texture != texture || batches.back().alphaTexture != alphaTexture ||
      !sameClip(batches.back().clip, scissor_)) {
    render::UiBatch b;
    b.texture = texture;
    b.alphaTexture = alphaTexture;
    b.clip = scissor_;
    b.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
    batches.push_back(b);
  }
  // Taken before the push, as the indices of both triangles, 0-1-2 and 0-2-3, count from it.
  auto base = static_cast<std::uint32_t>(list_.vertices.size());
  for (int i = 0; i < 4; ++i) list_.vertices.push_back({q.position[i], q.uv[i], q.color});
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + k);
  batches.back().indexCount += 6;
  ++quads_;
}

}  // namespace bh::ui

#pragma once
// Layers and which of them collide. Every collider sits on its object's
// layer (0..31); queries take a mask of layers; the 32 x 32 matrix says which
// layer pairs touch in the simulation, in character movement and in
// trigger volumes. All pairs collide until a map says otherwise.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace bh::physics {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }
constexpr LayerMask layerMask(std::initializer_list<int> layers) {
  LayerMask mask = 0;
  for (int layer : layers) mask |= layerBit(layer);
  return mask;
}
constexpr bool maskHas(LayerMask mask, int layer) { return (mask & layerBit(layer)) != 0; }

class CollisionMatrix {
 public:
  CollisionMatrix() { rows_.fill(kAllLayers); }

  // Symmetric: setting (a, b) also sets (b, a). Layers outside 0..31 are ignored.
  void setCollides(int a, int b, bool collide) {
    if (layerBit(a) == 0 || layerBit(b) == 0) return;
    if (collide) {
      rows_[a] |= layerBit(b);
      rows_[b] |= layerBit(a);
    } else {
      rows_[a] &= ~layerBit(b);
      rows_[b] &= ~layerBit(a);
    }
  }
  bool collides(int a, int b) const { return layerBit(a) != 0 && (rows_[a] & layerBit(b)) != 0; }
  // The layers that collide with `layer`.
  LayerMask row(int layer) const { return layerBit(layer) != 0 ? rows_[layer] : 0u; }
  void reset() { rows_.fill(kAllLayers); }

 private:
  std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace bh::physics

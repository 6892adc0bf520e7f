#pragma once
// Surface looks. Materials are shared by pointer: every renderer that holds
// the same material changes with it (a "shared material"); a renderer that
// wants its own copy clones it.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace bh::render {

enum class BlendMode : std::uint8_t {
  Opaque,
  Cutout,       // opaque where texture alpha * colour alpha >= alphaCutoff, else discarded
  Transparent,  // alpha blended, drawn after opaque geometry, far to near, no depth writes
  Additive,     // glows: added to what is behind, no depth writes
};

class Material {
 public:
  std::string name;
  glm::vec4 color{1.0f};            // multiplies the texture (straight alpha)
  TexturePtr texture;               // null: plain colour
  glm::vec2 textureOffset{0.0f};    // added to the texture coordinates (scrolling tracks)
  glm::vec2 textureScale{1.0f};     // tiling
  glm::vec3 emission{0.0f};         // light of its own, added after lighting
  BlendMode blend = BlendMode::Opaque;
  float alphaCutoff = 0.5f;
  bool lit = true;                  // false: colour * texture, no light or shadow
  bool doubleSided = false;
  bool receiveShadows = true;

  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
  bool transparent() const { return blend == BlendMode::Transparent || blend == BlendMode::Additive; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace bh::render

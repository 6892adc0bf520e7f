#pragma once
// Text in the world (floating point numbers, name tags, signs): glyph quads
// in its object's x-y plane, read from its -z side, sized by characterSize.
#include <string>

#include "platform/engine/math.h"
#include "platform/render/drawable_component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"

namespace bh::render {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class TextAlignment : std::uint8_t { Left, Center, Right };

class TextMesh final : public DrawableComponent {
 public:
  std::string text;
  float characterSize = 1.0f;  // world height of one em
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  engine::Vec4 color{1.0f};

  // The glyph mesh for the current text (rebuilt when the text or its
  // layout changed); null when there is nothing to show or no font.
  const MeshPtr& mesh();
  // Size of the laid-out text in the object's local units.
  engine::Vec2 size();

  void gather(RenderFrame& frame) override;

 private:
  void rebuild();
  MeshPtr mesh_;
  MaterialPtr material_;
  engine::Vec2 size_{0.0f};
  std::string builtText_;
  float builtSize_ = -1.0f, builtSpacing_ = -1.0f;
  TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  TextAlignment builtAlignment_ = TextAlignment::Center;
};

}  // namespace bh::render

#pragma once
// A flat textured quad in its object's x-y plane, seen from its -z side
// (decals face into the surface they lie on), or a billboard that always
// faces the camera.
#include "platform/engine/math.h"
#include "platform/render/drawable_component.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace bh::render {

class SpriteRenderer final : public DrawableComponent {
 public:
  TexturePtr sprite;                           // null: a plain coloured quad
  engine::Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // part of the texture: x, y (from the top-left), width, height
  engine::Vec2 size{1.0f, 1.0f};               // world units before the object's scale
  engine::Vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;
  bool billboard = false;                      // billboards use the whole texture
  BlendMode blend = BlendMode::Transparent;
  bool lit = false;

  void gather(RenderFrame& frame) override;

 private:
  MaterialPtr material_ = std::make_shared<Material>();
};

}  // namespace bh::render

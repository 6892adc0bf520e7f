#pragma once
// A floating number where a robot was hit: it drifts one `distance` away in
// a random direction, faces the local player, is scaled with its distance
// to them (so it reads about the same size near and far), and after
// `lifeTime` seconds fades out and deactivates, which returns it to its pool.
// The number is drawn by a world text (render::TextMesh) on the same object
// or a child.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::render {
class TextMesh;
}

namespace bh {

class Point : public engine::Component {
 public:
  float moveSpeed = 1.f;
  float distance = 1.f;
  float lifeTime = 3.f;
  float sizeMultiplier = 0.2f;
  engine::Vec4 alphaSubtract{0.f, 0.f, 0.f, 0.05f};  // taken off every frame while fading
  engine::Vec4 originalColor{1.f, 1.f, 1.f, 1.f};    // the text's colour on creation
  engine::Vec3 target{0.f, 0.f, 0.f};

  // Shows `_value` as a decimal number.
  void AssignValue(std::int32_t _value);

  render::TextMesh* text() const { return text_; }

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  engine::Routine fadeOut();
  engine::GameObject* localPlayer() const;

  render::TextMesh* text_ = nullptr;
};

}  // namespace bh

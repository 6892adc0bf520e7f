/*
 * Holds an image's sprite and shape settings, which populate reads afresh on each call, so the
 * setters have no cache to invalidate.
 */
#pragma once
// A coloured rectangle, a sprite, a sliced frame or a filled bar.
#include <optional>

#include "platform/ui/graphic.h"

namespace bh::ui {

class Image : public Graphic {
 public:
  // Points into this image's own sprite_, so it must not be kept across setSprite; null means a
  // plain coloured rectangle.
  const Sprite* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
  void setSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  bool fillFromEnd() const { return fillFromEnd_; }
  void setFillFromEnd(bool v) { fillFromEnd_ = v; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool v) { preserveAspect_ = v; }

  void populate(std::vector<LocalQuad>& out, const Rect& rect, PopulateContext& ctx) override;

 private:
  std::optional<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  // Matters only for ImageType::Filled, like fillFromEnd_ and fillAmount_.
  FillMethod fillMethod_ = FillMethod::Horizontal;
  bool fillFromEnd_ = false;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace bh::ui

#pragma once
// Alpha, interactivity and pointer blocking for everything below an object.
// Groups multiply down the tree (alpha) and AND down (interactable,
// blocksRaycasts) unless a group ignores the ones above it.
#include "platform/engine/component.h"

namespace bh::ui {

class CanvasGroup : public engine::Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParent_; }
  void setIgnoreParentGroups(bool on) { ignoreParent_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParent_ = false;
};

// What the groups at and above an object allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState groupStateOf(const engine::GameObject& object);

// Cuts everything below an object to its rectangle, for drawing and for
// pointer hits (scroll views).
class RectMask : public engine::Component {};

}  // namespace bh::ui

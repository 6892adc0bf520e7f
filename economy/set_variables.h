#pragma once
// The label of a purchase station: the item's name and point price and, for
// an item that must first be unlocked in the armory, a locked state (greyed
// texts, the button beside it disabled, the lock shown) while the shop
// store does not hold it. Computed once, when first active.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/color.h"

namespace bh::ui {
class Text;
}

namespace bh {

class SetVariables : public engine::Component {
 public:
  engine::Ref<ui::Text> priceText;
  engine::Ref<ui::Text> nameText;
  std::string sku;
  bool isUnlockable = false;
  engine::Ref<engine::GameObject> lockedIcon;
  ui::Color disabledColor{0.8f, 0.8f, 0.8f, 1.f};

  void onStart() override;
};

}  // namespace bh

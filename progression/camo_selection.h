#pragma once
// One entry of the armory's camouflage panel: which camouflage it stands
// for and the widgets that show its name, price and lock.
#include <cstdint>

#include "platform/engine/component.h"

namespace bh::ui {
class Image;
class RectTransform;
class Text;
}  // namespace bh::ui

namespace bh {

class CamoSelection : public engine::Component {
 public:
  std::int32_t Index = 0;  // into List::camoSKUs
  ui::Text* Name = nullptr;
  ui::Text* Price = nullptr;
  ui::Image* Icon = nullptr;
  ui::Image* Coins = nullptr;  // the coin symbol beside the price
  engine::GameObject* Locked = nullptr;
};

}  // namespace bh

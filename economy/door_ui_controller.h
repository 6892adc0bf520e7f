#pragma once
// A door's price canvases: the price on every label, and the buy control,
// which goes once the door is open.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class DoorUIController : public engine::Component {
 public:
  std::vector<engine::Ref<ui::Text>> priceTexts;
  std::vector<engine::Ref<engine::GameObject>> buttons;  // the buy control of each side (the first is `button`)

  void SetPrice(const std::string& price);
  // Destroys the buy controls.
  void ThisDoorRemoved();
};

}  // namespace bh

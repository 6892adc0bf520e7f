/*
 * Writes the price labels and destroys the buy controls, skipping references whose object is gone.
 */
#include "economy/door_ui_controller.h"

#include "platform/engine/context.h"
#include "platform/ui/text.h"

namespace bh {

void DoorUIController::SetPrice(const std::string& price) {
  for (const auto& text : priceTexts)
    if (ui::Text* t = text.get()) t->setText(price);
}

void DoorUIController::ThisDoorRemoved() {
  for (const auto& button : buttons)
    if (engine::GameObject* b = button.get()) engine::destroy(*b);
  // Drops the references to the destroyed objects, so a second call has nothing to do.
  buttons.clear();
}

}  // namespace bh

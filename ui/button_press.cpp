/*
 * Adds the press sound to a button's click; the sounds object is looked up at each click, so
 * without one the click is silent.
 */
#include "ui/button_press.h"

#include "core/ui_sounds_manger.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"

namespace bh {

void ButtonPress::onStart() {
  if (!button) button = engine::makeRef(getComponent<ui::Button>());
  if (!button) {
    log().warning("ButtonPress on {}: no button", name());
    return;
  }
  button->onClick.addListener(*this, [this] {
    if (UISoundsManger* sounds = UISoundsManger::current(context())) sounds->PlayButtonPress();
  });
}

}  // namespace bh

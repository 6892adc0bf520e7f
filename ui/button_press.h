#pragma once
// Gives its button the interface's press sound (UISoundsManger.current).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Button;
}

namespace bh {

class ButtonPress : public engine::Component {
 public:
  engine::Ref<ui::Button> button;  // the one on its object when unset

  void onStart() override;
};

}  // namespace bh

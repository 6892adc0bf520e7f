#pragma once
// The round number on the HUD ("ROUND 3"), read from the round director
// each frame, in the HUD colour (re-read when settings are saved). Before
// the first round starts it reads "ROUND 1". Hidden while the options panel
// (with the scoreboard over it) is open.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class RoundUI : public engine::Component {
 public:
  engine::Ref<ui::Text> roundText;

  void ApplySettings();

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  engine::Subscription settingsSub_;
};

}  // namespace bh

#pragma once
// The achievements window of the main menu: every achievement with what it
// asks and whether it is unlocked, opened by the menu's achievements
// control (SocialController.OpenAch) and kept current while open.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class AchievementsWindow : public engine::Component {
 public:
  engine::Ref<ui::CanvasGroup> window;
  // One row per achievement, in the game's order.
  std::vector<engine::Ref<ui::Text>> titles;
  std::vector<engine::Ref<ui::Text>> descriptions;
  std::vector<engine::Ref<ui::Text>> states;
  std::vector<engine::Ref<ui::Image>> badges;
  engine::Ref<ui::Text> summary;  // "3 / 11 unlocked"

  bool isOpen() const { return open_; }
  void Open();
  void Close();
  void Refresh();

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  bool open_ = false;
  engine::Subscription openSub_, unlockSub_;
};

}  // namespace bh

#pragma once
// The profile window's contents: the name field shows the stored name after
// every save (so a refused name turns into the default name at once), and
// the player's level and rank icon come from the scene's level controller
// whenever the window is shown.
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Image;
class InputField;
class Text;
}  // namespace bh::ui

namespace bh {

class ProfileUIController : public engine::Component {
 public:
  engine::Ref<ui::InputField> nameInput;
  engine::Ref<ui::Text> levelText;    // "LEVEL 12"
  engine::Ref<ui::Image> rankIcon;    // the rank badge of that level
  engine::Ref<ui::Text> progressText; // "1,500XP / 3,250XP" inside the level

  void UpdateInterface();
  // The level, rank icon and progress from LevelController.current.
  void UpdateRank();
  std::string GetString(std::string_view key);

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscription saveSub_;
};

}  // namespace bh

#pragma once
// The coin balance and the player's level on a menu screen: each fixed step
// it shows the shop's "coins" in `creditsText` and, where set, the level of
// the scene's LevelController in `levelText` and its rank icon in
// `levelIcon`, so a purchase, a reward or a level-up shows at once.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class CreditsDisplay : public engine::Component {
 public:
  engine::Ref<ui::Text> creditsText;
  engine::Ref<ui::Text> levelText;
  engine::Ref<ui::Image> levelIcon;

  void onStart() override { refresh(); }
  void onFixedUpdate() override { refresh(); }
  void refresh();

 private:
  std::int32_t shownCoins_ = -1;
  std::int32_t shownLevel_ = -1;
  std::string shownIcon_;
};

}  // namespace bh

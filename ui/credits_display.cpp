/*
 * Copies the shop's coin balance and the player's rank into a menu's texts and icon, touching a
 * widget only when its value differs from the last one shown.
 */
#include "ui/credits_display.h"

#include "core/client_stores.h"
#include "core/list.h"
#include "platform/engine/context.h"
#include "platform/store/shop_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/texture_sprite.h"
#include "progression/level_controller.h"

namespace bh {

void CreditsDisplay::refresh() {
  if (ui::Text* text = creditsText.get()) {
    store::ShopStore* shop = clientStores(context()).shop();
    const std::int32_t coins = shop ? shop->balance(List::currencyName) : 0;
    // shownCoins_ starts at -1, so a first balance of 0 is written too.
    if (coins != shownCoins_) {
      shownCoins_ = coins;
      text->setText(std::to_string(coins));
    }
  }
  const LevelController* levels = LevelController::shared(context()).current;
  if (!levels) return;
  const RankInfo& rank = levels->GetRankInfo();
  if (ui::Text* text = levelText.get(); text && rank.level != shownLevel_) {
    shownLevel_ = rank.level;
    text->setText(std::to_string(rank.level));
  }
  if (ui::Image* icon = levelIcon.get(); icon && rank.rankIcon != shownIcon_) {
    // Remembered before the sprite is asked for, so a path that yields none is tried once, not at
    // every step.
    shownIcon_ = rank.rankIcon;
    if (std::optional<ui::Sprite> sprite = ui::textureSprite(context(), rank.rankIcon)) icon->setSprite(*sprite);
  }
}

}  // namespace bh

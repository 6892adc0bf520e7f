/*
 * Writes the stored name, level, XP progress and rank icon into the profile window's widgets. A
 * refresh runs on enabling and again on each profile save while enabled, and it reads the
 * preferences store and the level controller afresh, so nothing can go stale in a copy here.
 */
#include "ui/profile_ui_controller.h"

#include <fmt/format.h>

#include "core/uplayer_prefs.h"
#include "platform/ui/texture_sprite.h"
#include "platform/engine/context.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "progression/level_controller.h"
#include "ui/profile_controller.h"
#include "core/profile_events.h"

namespace bh {

namespace {

// 1500 -> "1,500".
std::string grouped(std::int32_t n) {
  // Widened to 64 bits before negating, since -2147483648 has no positive counterpart in 32 bits.
  const std::string digits = std::to_string(n < 0 ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n));
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "1500" that is i = 1, with
    // three left. The i > 0 test keeps "500" from becoming ",500".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

void ProfileUIController::onEnable() {
  saveSub_ = ProfileEvents::of(context()).onSaveProfile.subscribe([this] { UpdateInterface(); });
  UpdateInterface();
}

void ProfileUIController::onDisable() { saveSub_.reset(); }

std::string ProfileUIController::GetString(std::string_view key) { return UPlayerPrefs::GetString(context(), key); }

void ProfileUIController::UpdateInterface() {
  if (ui::InputField* field = nameInput.get()) field->setTextWithoutNotify(GetString(ProfileList::name_key));
  UpdateRank();
}

void ProfileUIController::UpdateRank() {
  const LevelController* levels = LevelController::shared(context()).current;
  // Without a level controller the widgets are blanked, so no earlier rank stays visible.
  if (!levels) {
    if (levelText) levelText->setText("");
    if (progressText) progressText->setText("");
    if (rankIcon) rankIcon->gameObject().setActive(false);
    return;
  }
  const RankInfo& rank = levels->GetRankInfo();
  if (levelText) levelText->setText(fmt::format("LEVEL {}", rank.level));
  if (progressText)
    progressText->setText(fmt::format("{}XP / {}XP", grouped(rank.xpDoneThisLevel),
                                      grouped(LevelController::GetLevelXp(rank.level))));
  if (ui::Image* icon = rankIcon.get()) {
    std::optional<ui::Sprite> sprite = ui::textureSprite(context(), rank.rankIcon);
    icon->gameObject().setActive(true);
    // When no sprite is found the icon is still shown, with the picture it had.
    if (sprite) icon->setSprite(*sprite);
  }
}

}  // namespace bh

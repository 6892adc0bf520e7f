/*
 * Shows the achievement list as rows of title, description, state and badge, with a count of those
 * unlocked. Events from SocialController drive it between onEnable and onDisable: one opens the
 * window, the other redraws it while it is open. `open_` pairs each switch-on of the shared menu
 * overlay with one switch-off, however often Open or Close is called.
 */
#include "ui/achievements_window.h"

#include <fmt/format.h>

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/achievements.h"
#include "progression/social_controller.h"

namespace bh {

namespace {
constexpr ui::Color kUnlocked{1.f, 0.78f, 0.22f, 1.f};
constexpr ui::Color kLocked{0.3f, 0.33f, 0.38f, 1.f};
}  // namespace

void AchievementsWindow::onEnable() {
  SocialController::Shared& social = SocialController::shared(context());
  openSub_ = social.onOpenAchievements.subscribe([this] { Open(); });
  unlockSub_ = social.onAchievementUnlocked.subscribe([this](const std::string&) {
    if (open_) Refresh();
  });
}

void AchievementsWindow::onDisable() {
  openSub_.reset();
  unlockSub_.reset();
}

void AchievementsWindow::onStart() {
  // An Open that came before the start is kept. Otherwise Close only hides the panel, since
  // `open_` is false and the overlay is left alone.
  if (!open_) Close();
}

void AchievementsWindow::Open() {
  // Filled before it becomes visible, so old states are not shown.
  Refresh();
  if (!open_) MenuWindows::MenuOverlayEnabled(context(), true);
  open_ = true;
  if (ui::CanvasGroup* g = window.get()) {
    g->gameObject().setActive(true);
    g->setAlpha(1.f);
    g->setInteractable(true);
  }
}

void AchievementsWindow::Close() {
  if (open_) MenuWindows::MenuOverlayEnabled(context(), false);
  open_ = false;
  if (ui::CanvasGroup* g = window.get()) {
    g->setAlpha(0.f);
    g->setInteractable(false);
    g->gameObject().setActive(false);
  }
}

void AchievementsWindow::Refresh() {
  const SocialController* social = SocialController::shared(context()).current.get();
  int unlocked = 0;
  for (size_t i = 0; i < kAchievements.size(); ++i) {
    const AchievementInfo& a = kAchievements[i];
    // With no current controller, every achievement counts as locked.
    const bool done = social && SocialController::IsUnlocked(context(), social->idOf(a.field));
    unlocked += done ? 1 : 0;
    // The widget lists run parallel to kAchievements but may be shorter or hold empty entries;
    // such rows are skipped yet still count in the summary.
    if (i < titles.size() && titles[i]) titles[i]->setText(std::string(a.title));
    if (i < descriptions.size() && descriptions[i]) descriptions[i]->setText(std::string(a.description));
    if (i < states.size() && states[i]) {
      states[i]->setText(done ? "UNLOCKED" : "LOCKED");
      states[i]->setColor(done ? kUnlocked : kLocked);
    }
    if (i < badges.size() && badges[i]) badges[i]->setColor(done ? kUnlocked : kLocked);
  }
  if (ui::Text* t = summary.get()) t->setText(fmt::format("{} / {} unlocked", unlocked, kAchievements.size()));
}

}  // namespace bh

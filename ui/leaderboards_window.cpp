/*
 * Runs the window that lists the best rounds of one map at a time. Opening it or changing the map
 * clears the rows and sends a request; the answer comes back later through the leaderboard event
 * and fills them. The shown map and the open flag link the two halves, deciding which answers are
 * still wanted.
 */
#include "ui/leaderboards_window.h"

#include <fmt/format.h>

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "progression/social_controller.h"

namespace bh {

void LeaderboardsWindow::onEnable() {
  SocialController::Shared& social = SocialController::shared(context());
  openSub_ = social.onOpenLeaderboards.subscribe([this] { Open(); });
  boardSub_ = social.onLeaderboard.subscribe([this](const net::msg::Leaderboard& board) {
    // Drops answers that arrive after closing, or for the other map after a quick change.
    if (open_ && board.board == boardOf(mapShown)) Show(board);
  });
}

void LeaderboardsWindow::onDisable() {
  openSub_.reset();
  boardSub_.reset();
}

void LeaderboardsWindow::onStart() {
  // An open event may have come between enabling and starting; the window then stays open.
  if (!open_) Close();
}

std::string LeaderboardsWindow::boardOf(int map) const {
  const SocialController* social = SocialController::shared(context()).current.get();
  if (!social) return {};
  return map == 2 ? social->lead_yfelcorp_rounds : social->lead_testlab_rounds;
}

void LeaderboardsWindow::Open() {
  // Reported only on a real change from closed to open, so a repeated Open just asks for the board
  // again.
  if (!open_) MenuWindows::MenuOverlayEnabled(context(), true);
  open_ = true;
  if (ui::CanvasGroup* g = window.get()) {
    g->gameObject().setActive(true);
    g->setAlpha(1.f);
    g->setInteractable(true);
  }
  ShowMap(mapShown);
}

void LeaderboardsWindow::Close() {
  if (open_) MenuWindows::MenuOverlayEnabled(context(), false);
  open_ = false;
  if (ui::CanvasGroup* g = window.get()) {
    g->setAlpha(0.f);
    g->setInteractable(false);
    g->gameObject().setActive(false);
  }
}

void LeaderboardsWindow::clearRows() {
  for (auto* list : {&ranks, &names, &scores})
    for (auto& t : *list)
      if (t) t->setText("");
  if (own) own->setText("");
}

void LeaderboardsWindow::ShowMap(int map) {
  // Set before the request, since the answer is matched against it. Values other than 2 count as
  // map 1.
  mapShown = map == 2 ? 2 : 1;
  if (title) title->setText(mapShown == 2 ? "YFELCORP - BEST ROUNDS" : "TESTLAB - BEST ROUNDS");
  clearRows();
  SocialController* social = SocialController::shared(context()).current.get();
  const bool asked = social && social->RequestLeaderboard(boardOf(mapShown));
  if (status) status->setText(asked ? kLoading : kOffline);
}

void LeaderboardsWindow::Show(const net::msg::Leaderboard& board) {
  // A shorter board would otherwise leave old rows below its last entry.
  clearRows();
  for (size_t i = 0; i < board.entries.size(); ++i) {
    const net::msg::LeaderboardEntry& e = board.entries[i];
    // Each column is checked on its own, so columns may differ in length and entries beyond them
    // are dropped.
    if (i < ranks.size() && ranks[i]) ranks[i]->setText(fmt::format("{}.", e.rank));
    // Names are typed by other players: shown as typed, never as markup.
    if (i < names.size() && names[i]) names[i]->setText(ui::escapeRichText(e.name));
    if (i < scores.size() && scores[i]) scores[i]->setText(std::to_string(e.score));
  }
  if (status) status->setText(board.entries.empty() ? kEmpty : "");
  if (own)
    own->setText(board.ownRank > 0 ? fmt::format("Your place: {}.  Best round: {}", board.ownRank, board.ownScore)
                                   : std::string("You are not on this board yet: play a match on this map."));
}

}  // namespace bh

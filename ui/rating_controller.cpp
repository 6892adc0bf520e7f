/*
 * Counts menu starts in the preferences store and shows a two-step question when the count calls
 * for it. answeredFirst tells Yes which step it is answering, and both answers end in close, which
 * gives back the buttons that onStart disabled.
 */
#include "ui/rating_controller.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/on_click_load_something.h"

namespace bh {

void RatingController::onStart() {
  const std::int32_t starts = UPlayerPrefs::GetInt(context(), List::times_started_for_rating_key) + 1;
  UPlayerPrefs::SetInt(context(), List::times_started_for_rating_key, starts);
  if (ui::Text* t = ratingText.get()) t->setText(kQuestionOne);
  // Tested for equality, so a stored 3 becomes 4 and asks, while 5 and above stay quiet.
  const bool ask = starts == 4;
  if (rating) rating->setActive(ask);
  if (!ask) return;
  for (auto& button : buttonsToDisable)
    if (button) button->setInteractable(false);
}

void RatingController::Yes() {
  if (!answeredFirst) {
    answeredFirst = true;
    if (ui::Text* t = ratingText.get()) t->setText(kQuestionTwo);
    return;
  }
  close();
  OnClickLoadSomething::OpenBuildPage(context(), "store");
}

void RatingController::No() { close(); }

void RatingController::close() {
  for (auto& button : buttonsToDisable)
    if (button) button->setInteractable(true);
  if (rating) rating->setActive(false);
}

}  // namespace bh

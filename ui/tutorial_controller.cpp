/*
 * Steps through a list of page texts, with currentText as the index and an index equal to the
 * list's size meaning finished. onStart builds the list and shows the first page, and Next moves
 * on until it stores the viewed flag and gives the menu's buttons back.
 */
#include "ui/tutorial_controller.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/input/context_input.h"
#include "settings/input_bindings.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bh {

std::string TutorialController::ControlsPage(engine::GameContext& context) {
  return bindings::tutorialSentence(input::inputState(context).bindings()) +
         "\nA game controller works too. Sensitivity, keys, graphics and sound are in SETTINGS.\n(3/3)";
}

void TutorialController::onStart() {
  const bool viewed = UPlayerPrefs::GetBool(context(), List::has_viewed_tut_key);
  if (tutorial) tutorial->setActive(!viewed);
  // When the tutorial was viewed before, the buttons keep whatever state they have.
  if (!viewed) setButtons(false);
  // A text given for tut_c wins over the generated page.
  tutTexts = {tut_a, tut_b, tut_c.empty() ? ControlsPage(context()) : tut_c};
  currentText = 0;
  showPage();
}

void TutorialController::Next() {
  if (currentText >= static_cast<std::int32_t>(tutTexts.size())) return;  // already read to its end
  // With three pages, the first two calls show index 1 and 2, and the third reaches 3 and falls
  // through to the closing steps.
  ++currentText;
  if (currentText < static_cast<std::int32_t>(tutTexts.size())) {
    showPage();
    return;
  }
  UPlayerPrefs::SetBool(context(), List::has_viewed_tut_key, true);
  if (tutorial) tutorial->setActive(false);
  setButtons(true);
}

void TutorialController::setButtons(bool interactable) {
  for (const auto& button : buttonsToDisable)
    if (button) button->setInteractable(interactable);
}

void TutorialController::showPage() {
  if (tutorialText && currentText < static_cast<std::int32_t>(tutTexts.size()))
    tutorialText->setText(tutTexts[static_cast<size_t>(currentText)]);
}

}  // namespace bh

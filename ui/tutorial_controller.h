#pragma once
// The first-start tutorial of the main menu: three pages shown over the
// menu with its buttons disabled, paged by Next; after the third the stored
// "has_viewed_tut" keeps it away for good.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Button;
class Text;
}  // namespace bh::ui

namespace bh {

class TutorialController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<ui::Text> tutorialText;
  std::vector<engine::Ref<ui::Button>> buttonsToDisable;
  std::string tut_a =
      "Hi there!\nBefore playing, go ahead and unlock the starter weapon in the armory.\n(1/3)";
  std::string tut_b =
      "To play with friends - create a custom lobby.\nLeaving a game before it ends will reduce earned coins by "
      "40%.\n(2/3)";
  std::string tut_c =
      "Video settings are set low by default to preserve battery life.\nFeel free to raise them!\nYou can also "
      "customise controls and more in the settings menu.\n(3/3)";
  std::vector<std::string> tutTexts;
  std::int32_t currentText = 0;

  void Next();

  void onStart() override;

 private:
  void setButtons(bool interactable);
  void showPage();
};

}  // namespace bh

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

namespace bh::engine {
class GameContext;
}

namespace bh {

class TutorialController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<ui::Text> tutorialText;
  std::vector<engine::Ref<ui::Button>> buttonsToDisable;
  std::string tut_a =
      "Hi there!\nBefore playing, go ahead and unlock the starter weapon in the armory.\n(1/3)";
  // A desktop game's pages: meeting friends the way the menu offers, and the
  // controls the desktop bindings really have (no battery to save here).
  std::string tut_b =
      "To play with friends, meet in one room: one of you picks QUICK PLAY, the others type that room's name "
      "(shown in its lobby) under PLAY.\nLeaving a match before it ends costs 40% of the coins it earned.\n(2/3)";
  // Empty: made when the menu starts from the controls as the player has
  // bound them (the same table as the settings' controls page and the
  // README), so the page never names a key that does something else.
  std::string tut_c;
  std::vector<std::string> tutTexts;
  std::int32_t currentText = 0;

  void Next();
  // The third page as the controls are bound now.
  static std::string ControlsPage(engine::GameContext& context);

  void onStart() override;

 private:
  void setButtons(bool interactable);
  void showPage();
};

}  // namespace bh

#pragma once
// The rating prompt of the main menu: on the menu's fourth start it asks
// whether the player likes the game, with the menu's buttons made deaf
// meanwhile. A first yes asks for a rating; the second yes opens the game's
// store page (a build setting). No closes it at any point. Each start of
// the menu is counted in "times_started_for_rating".
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Button;
class Text;
}  // namespace bh::ui

namespace bh {

class RatingController : public engine::Component {
 public:
  static constexpr const char* kQuestionOne = "Thanks for playing! Do you like the game?";
  static constexpr const char* kQuestionTwo =
      "Would you like to leave a rating? It helps development and brings more players into the game!";

  engine::Ref<engine::GameObject> rating;
  engine::Ref<ui::Text> ratingText;
  std::vector<engine::Ref<ui::Button>> buttonsToDisable;
  bool answeredFirst = false;
  std::string questionOne = kQuestionOne;
  std::string questionTwo = kQuestionTwo;

  void Yes();
  void No();

  void onStart() override;

 private:
  void close();
};

}  // namespace bh

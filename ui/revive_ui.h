#pragma once
// The downed and revive state on the local player's HUD, in one panel low in
// the middle of the screen:
// - the local player is down: "YOU ARE DOWN" over a bar that fills towards
//   bleeding out, coloured like the team-mates' downed tags (yellow towards
//   red with the progress), and the seconds left;
// - someone revives the local player: "BEING REVIVED" and the revive's
//   progress in green;
// - a downed team-mate is in reach: "HOLD F TO REVIVE" (the key bound to
//   the revive action) with the team-mate's name, and the revive progress
//   kept from an earlier hold;
// - the local player revives one: "REVIVING" with the name and the progress.
// Hidden otherwise. On a touch screen (no F key) the prompt reads "HOLD TO
// REVIVE" and `reviveButton` shows under the panel while a revive can start
// or runs: holding it is holding the revive input (ReviveInput::Shared). It reads the revive state every client keeps and the
// local rig's revive control; it sends nothing.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class ReviveController;

class ReviveUI : public engine::Component {
 public:
  enum class State { Hidden, BleedingOut, BeingRevived, CanRevive, Reviving };

  engine::Ref<engine::GameObject> panel;  // shown only while there is something to say
  engine::Ref<ui::Text> titleText;
  engine::Ref<ui::Text> detailText;
  engine::Ref<engine::GameObject> bar;    // the bar's background, hidden without progress to show
  engine::Ref<ui::Image> barFill;         // scaled along x from its left edge
  engine::Ref<engine::GameObject> reviveButton;  // touch screens: held to revive
  engine::Vec4 reviveColor{0.3f, 1.f, 0.45f, 1.f};

  // What the panel shows now, and the progress (0..100) its bar shows.
  State state() const { return state_; }
  float progress() const { return progress_; }
  // The title for a state; `key` names the revive key ("F").
  // Empty `key`: a touch screen's wording.
  static std::string Title(State state, const std::string& key);

  void onStart() override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  void holdButton(bool held);
  // The key bound to the revive action, as its name.
  std::string reviveKey();
  void show(State state, float progress, engine::Vec4 fill, const std::string& detail);

  State state_ = State::Hidden;
  float progress_ = 0.f;
  bool buttonHeld_ = false;  // this panel's button holds the revive input
};

}  // namespace bh

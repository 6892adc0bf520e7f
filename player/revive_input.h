#pragma once
// The held revive control, on the local rig. Holding the revive input near
// a downed team-mate (inside its body's trigger volume) revives them:
// ReviveController::RevivePlayer(true) and Inputs.localPlayerReviving,
// which freezes this player's walking and looking; letting go, walking out
// of reach, or the revive ending (revived or bled out) stops it and clears
// the flag.
//
// The input is held while the desktop action "Revive" is held with the
// pointer locked to the game (F or the pad's left shoulder by default) or while `Shared::reviveHeld` is set, which
// touch buttons and bots write. With
// several downed team-mates in reach, the nearest one that nobody else is
// reviving is chosen. A downed player cannot revive.
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/input/bindings.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class NetworkPlayerState;
class ReviveController;

class ReviveInput : public engine::Component {
 public:
  static constexpr std::string_view kReviveAction = input::actions::kRevive;

  struct Shared {
    bool reviveHeld = false;  // a touch button or a bot holds the revive input
  };
  static Shared& shared(engine::GameContext& context);

  // The team-mate this client is reviving, or null.
  ReviveController* reviving() const { return target_.get(); }
  // The nearest downed team-mate in reach whom nobody revives, or null.
  ReviveController* candidate() const;

  void onUpdate() override;
  void onDisable() override;

 private:
  bool held() const;
  void stop();

  engine::Ref<ReviveController> target_;  // cleared when its object goes
  bool active_ = false;                   // this control started a revive that has not stopped
};

}  // namespace bh

#pragma once
// On every player object (beside its network character): what the HUD's
// name tags show of that player. The name is the owner's as the multiplayer
// service reports it (`defaultName` while it has none); `downed` and
// `bleedoutProgress` (0..100) follow the player's revive controller each
// frame, whose state every client keeps from the owner's downed, revive and
// bleed-out calls, so nothing of its own goes over the network.
//
// When first active it adds itself and its object to the match's registries
// (GameController::Shared::indicatorComps / indicatorObjs) and removes both
// when disabled. The local player's own object stays out of them: its tag
// would float over the player's own head, pinned to the top of the screen.
#include <string>

#include "platform/engine/component.h"

namespace bh {

class NetworkCharacter;
class ReviveController;

class IndicatorComponent : public engine::Component {
 public:
  std::string defaultName = "HavenPlayer";
  std::string playerName;
  NetworkCharacter* networkCharacter = nullptr;  // same object, when first active
  bool downed = false;
  float bleedoutProgress = 0.f;  // 0..100

  // Whether this indicator is in the match's registries now.
  bool registered() const { return registered_; }

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void readName();
  void add();
  void remove();

  ReviveController* reviveController_ = nullptr;
  bool started_ = false;
  bool registered_ = false;
};

}  // namespace bh

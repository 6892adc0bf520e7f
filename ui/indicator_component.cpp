/*
 * Keeps one player's name and downed state ready for the name tags, and holds the player's place
 * in the match's two registries while enabled. onStart finds the components it reads and
 * registers, a later enable registers again, and onDisable takes the entry out. In between,
 * onUpdate copies the revive state each frame.
 */
#include "ui/indicator_component.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "player/network_character.h"
#include "player/revive_controller.h"

namespace bh {

void IndicatorComponent::onStart() {
  started_ = true;
  if (!networkCharacter) networkCharacter = getComponent<NetworkCharacter>();
  reviveController_ = getComponent<ReviveController>();
  if (!reviveController_) reviveController_ = gameObject().getComponentInParent<ReviveController>(true);
  readName();
  add();
}

// An enable that comes before onStart is skipped; onStart registers by itself once its lookups are
// done.
void IndicatorComponent::onEnable() {
  if (started_) add();
}

void IndicatorComponent::onDisable() { remove(); }

void IndicatorComponent::onUpdate() {
  // Retried each frame while there is no name but the default; once another is found it is kept.
  if (playerName.empty() || playerName == defaultName) readName();
  if (ReviveController* revive = reviveController_) {
    downed = revive->bleedingOut;
    bleedoutProgress = revive->bleedoutProgress;
  }
}

void IndicatorComponent::readName() {
  std::string name;
  if (networkCharacter) name = networkCharacter->playerName;
  if (name.empty())
    if (const auto* view = getComponent<net::NetworkView>())
      if (const net::PlayerState* owner = net::Network::of(context()).player(view->ownerActor())) name = owner->nickname;
  playerName = name.empty() ? defaultName : name;
}

void IndicatorComponent::add() {
  if (registered_) return;
  // registered_ stays false for the player's own object, so remove() does nothing for it. An
  // object without a network view is registered.
  if (const auto* view = getComponent<net::NetworkView>(); view && view->isMine()) return;
  GameController::Shared& s = GameController::shared(context());
  s.indicatorObjs.push_back(engine::makeRef(&gameObject()));
  s.indicatorComps.push_back(engine::makeRef<engine::Component>(this));
  registered_ = true;
}

void IndicatorComponent::remove() {
  if (!registered_) return;
  // Cleared before the search, so the flag is right even when the registry no longer holds this
  // entry.
  registered_ = false;
  GameController::Shared& s = GameController::shared(context());
  // The two lists stay index-aligned: drop the pair at this one's index.
  for (size_t i = 0; i < s.indicatorComps.size(); ++i) {
    if (s.indicatorComps[i].get() != this) continue;
    s.indicatorComps.erase(s.indicatorComps.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < s.indicatorObjs.size()) s.indicatorObjs.erase(s.indicatorObjs.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace bh

#pragma once
// The purchase controller's class-wide events, declared here below the
// economy so that the weapons can hear them: a door paid for (by its id, on the buyer's client),
// max ammo bought by any player (on every client), and a purchase this
// client asked for and could not pay (by its id; the stations selling it
// show so).
#include <string>

#include "platform/engine/context.h"
#include "platform/engine/event.h"

namespace bh {

struct PurchaseEvents {
  engine::Event<const std::string&> onObstacleRemoved;
  engine::Event<> onAmmoBought;
  engine::Event<const std::string&> onPurchaseRefused;

  static PurchaseEvents& of(engine::GameContext& context) { return context.state<PurchaseEvents>(); }
};

}  // namespace bh

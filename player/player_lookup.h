#pragma once
// The player object a client owns, as this client sees it: for checks of a
// remote call against the sender's player (standing, where it is).
#include <cstdint>

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh {

// The standing (tagged "Player") player object owned by `actor`, or null
// when that client has none or its player is down.
engine::GameObject* standingPlayerOf(engine::GameContext& context, std::int32_t actor);

}  // namespace bh

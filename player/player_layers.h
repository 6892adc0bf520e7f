#pragma once
// Collision layers of the player object's two halves. Robots attack the
// standing local rig (their player mask holds layer 13 only), revive
// triggers look for the rig, and the downed layers take a player out of both.
namespace bh {

inline constexpr int kLayerLocalPlayer = 13;         // first-person rig, standing
inline constexpr int kLayerNetworkPlayer = 14;       // remote body, standing
inline constexpr int kLayerLocalPlayerDowned = 17;   // first-person rig, downed
inline constexpr int kLayerNetworkPlayerDowned = 18; // remote body, downed

}  // namespace bh

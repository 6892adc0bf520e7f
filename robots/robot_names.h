#pragma once
// Tags and remote-call names the robots share with the rest of the game.
// They are part of the wire contract and of the map and template data, so
// they are spelled exactly like this everywhere.

namespace bh::robot_names {

// Tags.
inline constexpr const char* kRobot = "Robot";
inline constexpr const char* kDisabledRobot = "DisabledRobot";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kDownedPlayer = "DownedPlayer";
inline constexpr const char* kDefaultTarget = "DefaultTarget";
inline constexpr const char* kLocalPlayer = "LocalPlayer";
inline constexpr const char* kPlayerScore = "PlayerScore";

// Remote calls on a robot's network view.
inline constexpr const char* kSetTarget = "SetTarget";                      // (Vec3)
inline constexpr const char* kShowDmg = "ShowDmg";                          // ()
inline constexpr const char* kRegisterRobotDamage = "RegisterRobotDamage";  // (float, bool)

}  // namespace bh::robot_names

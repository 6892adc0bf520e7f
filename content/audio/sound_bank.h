#pragma once
// Every sound and music loop of the game, made in memory at start-up by the
// synthesizer and registered under resource paths ("Sounds/ShotPistol",
// "Music/Menu"). The same seed gives the same samples.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/clip_library.h"

namespace bh::content {

namespace sound {
inline constexpr std::string_view kShotPistol = "Sounds/ShotPistol";
inline constexpr std::string_view kShotSmg = "Sounds/ShotSMG";
inline constexpr std::string_view kShotRifle = "Sounds/ShotRifle";
inline constexpr std::string_view kShotShotgun = "Sounds/ShotShotgun";
inline constexpr std::string_view kReload = "Sounds/Reload";
inline constexpr std::string_view kEmptyClick = "Sounds/EmptyClick";
inline constexpr std::string_view kEquip = "Sounds/Equip";
inline constexpr std::string_view kMeleeSwing = "Sounds/MeleeSwing";
inline constexpr std::string_view kRobotMotorLoop = "Sounds/RobotMotorLoop";
inline constexpr std::string_view kRobotHit = "Sounds/RobotHit";
inline constexpr std::string_view kRobotAttack = "Sounds/RobotAttack";
inline constexpr std::string_view kSparksLoop = "Sounds/SparksLoop";
inline constexpr std::string_view kExplosion = "Sounds/Explosion";
inline constexpr std::string_view kPurchase = "Sounds/Purchase";
inline constexpr std::string_view kRefused = "Sounds/Refused";
inline constexpr std::string_view kRoundEnded = "Sounds/RoundEnded";
inline constexpr std::string_view kCounterTick = "Sounds/CounterTick";
inline constexpr std::string_view kXpTick = "Sounds/XpTick";
inline constexpr std::string_view kLevelUp = "Sounds/LevelUp";
inline constexpr std::string_view kButtonPress = "Sounds/ButtonPress";
inline constexpr std::string_view kFootstep = "Sounds/Footstep";
inline constexpr std::string_view kDoor = "Sounds/Door";
inline constexpr std::string_view kJumpPad = "Sounds/JumpPad";
inline constexpr std::string_view kPlayerHurt = "Sounds/PlayerHurt";
inline constexpr std::string_view kMusicMenu = "Music/Menu";
inline constexpr std::string_view kMusicLobby = "Music/Lobby";
inline constexpr std::string_view kMusicMatch = "Music/Match";
}  // namespace sound

struct GeneratedSound {
  std::string path;
  audio::ClipPtr clip;
  bool loops = false;  // made to repeat without a seam
};

// Makes every sound. With `threads` > 1 the work is spread over that many
// worker threads (the result does not depend on it); 0 picks the
// machine's core count, at most 4.
std::vector<GeneratedSound> generateGameSounds(std::uint64_t seed = 1, int threads = 0);

// The paths generateGameSounds() makes, in its order.
std::vector<std::string_view> gameSoundPaths();

void registerGameSounds(audio::ClipLibrary& library, const std::vector<GeneratedSound>& sounds);

}  // namespace bh::content

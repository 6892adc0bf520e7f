#pragma once
// Test helper: the game's generated sounds, made once per test process and
// shared read-only by every client that registers them.
#include <vector>

#include "content/audio/sound_bank.h"

namespace bh::test {

inline const std::vector<content::GeneratedSound>& gameSounds() {
  static const std::vector<content::GeneratedSound> sounds = content::generateGameSounds(1, 2);
  return sounds;
}

}  // namespace bh::test

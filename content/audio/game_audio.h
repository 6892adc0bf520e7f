#pragma once
// Start-up of a game client's audio: open its output device (or a loopback
// device writing everything heard to a WAV file), make every game sound and
// register it by resource path.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/audio/sound_bank.h"
#include "platform/audio/device.h"

namespace bh::engine {
class GameContext;
}

namespace bh::content {

struct GameAudioOptions {
  audio::DeviceKind device = audio::DeviceKind::Real;
  // When set, the loopback device is used and its output captured here.
  std::filesystem::path captureFile;
  std::uint64_t seed = 1;
  int threads = 0;  // for generating; 0 = the machine's cores, at most 4
};

// Returns the device kind that opened. Logs how long generating took.
audio::DeviceKind startGameAudio(engine::GameContext& context, const GameAudioOptions& options = {});

// Registers sounds made earlier (several clients of one process can share
// one generated bank: clips are immutable).
void registerGameSounds(engine::GameContext& context, const std::vector<GeneratedSound>& sounds);

}  // namespace bh::content

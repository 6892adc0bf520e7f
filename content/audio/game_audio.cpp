/*
 * Sets up a client's sound in one pass: the output device opens first, capture starts if asked
 * for, then the sounds are generated, timed and put into the context's clip library.
 */
#include "content/audio/game_audio.h"

#include <chrono>

#include "platform/audio/context_audio.h"
#include "platform/engine/context.h"

namespace bh::content {

audio::DeviceKind startGameAudio(engine::GameContext& context, const GameAudioOptions& options) {
  audio::AudioService& service = audio::audioService(context);
  audio::DeviceKind kind = options.device;
  // A capture path overrides the requested device.
  if (!options.captureFile.empty()) kind = audio::DeviceKind::Loopback;
  // From here on the kind is what the service reports, which is also what the caller gets back.
  kind = service.openDevice(kind);
  if (!options.captureFile.empty()) {
    std::string error;
    // A failed capture is only logged; the sounds are still made and registered.
    if (service.startCapture(options.captureFile, &error))
      context.log().info("audio: capturing output to " + options.captureFile.string());
    else
      context.log().error("audio: " + error);
  }

  const auto start = std::chrono::steady_clock::now();
  const auto sounds = generateGameSounds(options.seed, options.threads);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  registerGameSounds(context, sounds);
  context.log().info("audio: made " + std::to_string(sounds.size()) + " sounds in " + std::to_string(static_cast<int>(ms)) +
                     " ms");
  return kind;
}

void registerGameSounds(engine::GameContext& context, const std::vector<GeneratedSound>& sounds) {
  registerGameSounds(audio::audioService(context).clips(), sounds);
}

}  // namespace bh::content

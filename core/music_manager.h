#pragma once
// The background music of the whole run: the menu's, the lobby's and the
// matches' tracks, chosen by the loaded scene's build index (0 menu, 1
// lobby, any other a match) at that kind's volume. A list of several tracks
// plays a random one, and when it ends another one than the track just
// heard; a single track repeats; an empty list is silence. The object lives
// across scene loads.
#include <vector>

#include "platform/audio/clip.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/random.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class MusicManager : public engine::Component {
 public:
  std::vector<audio::ClipPtr> menuMusic, lobbyMusic, gameMusic;
  float menuVolume = 1.f, lobbyVolume = 1.f, gameVolume = 1.f;
  float currentVolume = 0.f;
  std::vector<audio::ClipPtr> currentMusic;
  audio::AudioSource* musicSource = nullptr;  // found on creation
  audio::ClipPtr lastPlayedClip;              // the track the next pick avoids

  // Gives the source a track of `currentMusic` (see above) and plays it.
  void PlayMusic();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void sceneLoaded(int buildIndex);
  engine::Subscription sceneSub_;
  // Its own draws, so the music never shifts the game's random sequence.
  engine::Random picks_{0x6d75736963ull};
};

}  // namespace bh

/*
 * Picks the track list and volume when a scene loads and keeps music going by polling the source
 * each update. Scene loads, the first start and the end of a track all lead to PlayMusic, which
 * shares currentMusic and lastPlayedClip with them.
 */
#include "core/music_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh {

void MusicManager::onCreate() {
  gameObject().markPersistent();
  if (!musicSource) musicSource = getComponent<audio::AudioSource>();
  sceneSub_ = context().scenes().sceneLoaded().subscribe(
      [this](const engine::SceneInfo& scene) { sceneLoaded(scene.buildIndex); });
}

void MusicManager::onStart() {
  // Fills in the menu's list when no scene load has chosen one yet.
  if (currentMusic.empty()) currentMusic = menuMusic;
  PlayMusic();
}

void MusicManager::sceneLoaded(int buildIndex) {
  if (!musicSource) return;
  musicSource->stop();
  // Without this an empty list would replay the previous scene's track; with no clip, both
  // PlayMusic and onUpdate do nothing.
  musicSource->clip = nullptr;
  if (buildIndex == engine::kSceneMenu) {
    currentMusic = menuMusic;
    currentVolume = menuVolume;
  } else if (buildIndex == engine::kSceneLobby) {
    currentMusic = lobbyMusic;
    currentVolume = lobbyVolume;
  } else {
    currentMusic = gameMusic;
    currentVolume = gameVolume;
  }
  musicSource->volume = currentVolume;
  PlayMusic();
}

void MusicManager::PlayMusic() {
  if (!musicSource) return;
  if (currentMusic.size() > 1) {
    // Another track than the one just heard, when the list has one.
    std::vector<audio::ClipPtr> others;
    // With tracks A and B and A just heard, the candidates are B alone, so two tracks alternate.
    for (const audio::ClipPtr& clip : currentMusic)
      if (clip && clip != lastPlayedClip) others.push_back(clip);
    // Reached when the list holds nothing but the last track and nulls; repeating it is then
    // allowed.
    if (others.empty())
      for (const audio::ClipPtr& clip : currentMusic)
        if (clip) others.push_back(clip);
    if (!others.empty()) musicSource->clip = others[static_cast<size_t>(picks_.range(0, static_cast<int>(others.size())))];
  } else if (currentMusic.size() == 1) {
    musicSource->clip = currentMusic.front();
  }
  if (!musicSource->clip) return;
  lastPlayedClip = musicSource->clip;
  musicSource->play();
}

void MusicManager::onUpdate() {
  if (musicSource && musicSource->clip && !musicSource->isPlaying()) PlayMusic();
}

}  // namespace bh

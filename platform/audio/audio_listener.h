#pragma once
// The ears of the scene: sources are heard from this object's position and
// orientation (put it on the active camera's object). With several enabled
// listeners the most recently enabled one is used.
#include "platform/engine/component.h"

namespace bh::audio {

class ContextAudio;

class AudioListener : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  bool isActiveListener() const;

 private:
  ContextAudio* audio_ = nullptr;
};

}  // namespace bh::audio

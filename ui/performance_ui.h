#pragma once
// The frame-rate counter: each frame fps = 1 / frame time (read as 60 when
// strictly between 59 and 61) and ms = frame time x 1000, from the real
// (unscaled) frame time; every 1 / `updateRate` seconds the text becomes
// "16.7 ms 60.0 fps". Shown while the "fps_counter" setting is on (and the
// options panel is closed); the setting is re-read whenever settings are saved.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class PerformanceUI : public engine::Component {
 public:
  engine::Ref<ui::Text> performanceText;
  float fps = 0.f;
  float ms = 0.f;
  float updateRate = 3.f;  // text refreshes per second

  struct Reading {
    float fps = 0.f;
    float ms = 0.f;
  };
  // What a frame of `frameSeconds` reads as.
  static Reading Measure(float frameSeconds);
  // "{ms:0.0} ms {fps:0.0} fps".
  static std::string Format(float fps, float ms);

  void ApplySetting();

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  double sinceText_ = 0.0;
  engine::Subscription settingsSub_;
};

}  // namespace bh

#pragma once
// The local time on the HUD ("9:05", "14:30": the hour unpadded, the minute
// to two digits), refreshed every 30 seconds and shown while the
// "local_time" setting is on (and the options panel is closed). The setting
// is re-read whenever settings are saved.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class ClockUI : public engine::Component {
 public:
  struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
  };

  engine::Ref<ui::Text> clockText;
  float refreshSeconds = 30.f;
  // The device's local time; replaceable (tests).
  std::function<LocalTime()> localTime = DeviceLocalTime;

  static LocalTime DeviceLocalTime();
  static std::string Format(LocalTime time);

  void ApplySetting();
  // Writes the current local time into the text.
  void ShowTime();

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscription settingsSub_;
  engine::CallHandle refresh_{};
};

}  // namespace bh

#pragma once
// A small on-screen log of the most recent setting changes. The messages are
// class-wide and outlive scene changes; the label they are drawn into is the
// text of the scene object named "SettingsLog", looked up each time a
// SettingsLog component is enabled. Nothing is drawn while no label is known.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class Text;
}

namespace bh {

class SettingsLog : public engine::Component {
 public:
  // The oldest message goes only once the list already holds more than this,
  // so the log shows up to logLimit + 1 lines.
  static constexpr int logLimit = 7;
  static constexpr std::string_view kLabelObjectName = "SettingsLog";

  struct Shared {
    engine::Ref<ui::Text> log;      // the label, or none
    std::vector<std::string> msgs;  // oldest first
  };
  static Shared& shared(engine::GameContext& context);

  static void AddLogMsg(engine::GameContext& context, std::string msg);
  // Writes every message, each followed by a line break, into the label.
  static void UpdateLog(engine::GameContext& context);

  void onEnable() override;
};

}  // namespace bh

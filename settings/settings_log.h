#pragma once
// A small on-screen log of the most recent setting changes. The messages are
// class-wide and outlive scene changes; the label they are drawn into is the
// text of the scene object named "SettingsLog", looked up each time a
// SettingsLog component is enabled. Nothing is drawn while no label is known.
//
// The messages are the log's short codes ("field_of_view = 90"); the label
// shows the player's words for them (settings_log_words.h): each setting
// once, at its latest value, nothing for the game's own bookkeeping, and
// nothing from before StartPlayerLog (the first run's defaults are not
// changes the player made).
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
    std::size_t added = 0;          // messages ever added
    std::size_t playerFrom = 0;     // the first one (by `added`) the label shows
  };
  static Shared& shared(engine::GameContext& context);

  static void AddLogMsg(engine::GameContext& context, std::string msg);
  // Writes the player's line of each shown message, each followed by a line
  // break and under a heading, into the label (empty when none is shown).
  static void UpdateLog(engine::GameContext& context);
  // The messages so far stay off the label.
  static void StartPlayerLog(engine::GameContext& context);
  // What UpdateLog writes.
  static std::string PlayerText(engine::GameContext& context);
  static constexpr std::string_view kHeading = "RECENT CHANGES";

  void onEnable() override;
};

}  // namespace bh

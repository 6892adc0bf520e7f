/*
 * Collects setting-change messages in state held by the game context and redraws the label after
 * each AddLogMsg. Messages are numbered by a running count, so PlayerText can still tell those
 * before StartPlayerLog from later ones once old entries are dropped. A component only supplies
 * the label; the static methods also work without one.
 */
#include "settings/settings_log.h"

#include <optional>

#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "settings/settings_log_words.h"

namespace bh {

SettingsLog::Shared& SettingsLog::shared(engine::GameContext& context) { return context.state<Shared>(); }

void SettingsLog::AddLogMsg(engine::GameContext& context, std::string msg) {
  Shared& s = shared(context);
  // At 8 entries the oldest goes, so the push brings the list back to 8.
  if (s.msgs.size() > static_cast<std::size_t>(logLimit)) s.msgs.erase(s.msgs.begin());
  s.msgs.push_back(std::move(msg));
  ++s.added;
  UpdateLog(context);
}

void SettingsLog::StartPlayerLog(engine::GameContext& context) {
  Shared& s = shared(context);
  s.playerFrom = s.added;
  UpdateLog(context);
}

std::string SettingsLog::PlayerText(engine::GameContext& context) {
  const Shared& s = shared(context);
  const std::size_t firstNumber = s.added - s.msgs.size();  // `added` count of msgs[0]
  // Newest first, so a setting keeps its latest line; then shown oldest first.
  std::vector<SettingChangeWords> lines;
  for (std::size_t i = s.msgs.size(); i-- > 0;) {
    // With 10 messages added and 8 kept, firstNumber is 2; if playerFrom is 9, index 7 passes and
    // the walk ends at index 6.
    if (firstNumber + i < s.playerFrom) break;
    std::optional<SettingChangeWords> words = SettingChangeInWords(s.msgs[i]);
    if (!words) continue;
    bool seen = false;
    for (const SettingChangeWords& l : lines) seen = seen || l.setting == words->setting;
    if (!seen) lines.push_back(std::move(*words));
  }
  if (lines.empty()) return {};
  std::string text = std::string(kHeading) + "\n";
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) text += it->text + "\n";
  return text;
}

void SettingsLog::UpdateLog(engine::GameContext& context) {
  Shared& s = shared(context);
  if (ui::Text* label = s.log.get()) label->setText(PlayerText(context));
}

void SettingsLog::onEnable() {
  engine::GameObject* object = context().scenes().find(kLabelObjectName);
  shared(context()).log = engine::makeRef(object ? object->getComponent<ui::Text>() : nullptr);
  // Draws at once what was logged while no label was known.
  UpdateLog(context());
}

}  // namespace bh

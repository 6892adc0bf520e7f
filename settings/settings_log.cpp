/*
 * Keeps recent setting messages as shared state and redraws the whole label after each new one;
 * enabling the component finds the label and shows what was logged before it.
 */
#include "settings/settings_log.h"

#include "platform/engine/context.h"
#include "platform/ui/text.h"

namespace bh {

SettingsLog::Shared& SettingsLog::shared(engine::GameContext& context) { return context.state<Shared>(); }

void SettingsLog::AddLogMsg(engine::GameContext& context, std::string msg) {
  Shared& s = shared(context);
  // Checked before the push: with 8 held, one goes and one comes, leaving 8.
  if (s.msgs.size() > static_cast<std::size_t>(logLimit)) s.msgs.erase(s.msgs.begin());
  s.msgs.push_back(std::move(msg));
  UpdateLog(context);
}

void SettingsLog::UpdateLog(engine::GameContext& context) {
  Shared& s = shared(context);
  ui::Text* label = s.log.get();
  if (!label) return;
  std::string text;
  for (const std::string& m : s.msgs) {
    text += m;
    text += '\n';
  }
  label->setText(std::move(text));
}

void SettingsLog::onEnable() {
  engine::GameObject* object = context().scenes().find(kLabelObjectName);
  shared(context()).log = engine::makeRef(object ? object->getComponent<ui::Text>() : nullptr);
  UpdateLog(context());
}

}  // namespace bh

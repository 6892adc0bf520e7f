#include "settings/input_prompt.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "settings/input_bindings.h"

namespace bh {

std::string InputPrompt::Expand(engine::GameContext& context, const std::string& format) {
  std::string out;
  std::size_t at = 0;
  while (at < format.size()) {
    const std::size_t open = format.find('{', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : format.find('}', open);
    if (close == std::string::npos) {
      out += format.substr(at);
      break;
    }
    out += format.substr(at, open - at);
    const std::string label = bindings::promptLabel(context, std::string_view(format).substr(open + 1, close - open - 1));
    out += label.empty() ? "?" : label;
    at = close + 1;
  }
  return out;
}

void InputPrompt::onEnable() {
  device_ = -1;  // the text may have changed while disabled
  apply();
}
void InputPrompt::onUpdate() { apply(); }

void InputPrompt::apply() {
  if (format.empty()) return;
  const input::InputState& in = input::inputState(context());
  const int device = static_cast<int>(in.lastDevice());
  const std::string* now = nullptr;
  if (auto* text = getComponent<ui::Text>())
    now = &text->text();
  else if (auto* mesh = getComponent<render::TextMesh>())
    now = &mesh->text;
  // The common frame: same device, same bindings, our caption still there.
  if (device == device_ && in.bindings().revision() == revision_ && now && !written_.empty() &&
      *now == written_.back())
    return;
  device_ = device;
  revision_ = in.bindings().revision();
  const std::string want = Expand(context(), format);
  // The data's own caption is a placeholder; after that only text this
  // prompt wrote is replaced.
  auto replaceable = [&](const std::string& shown) {
    return written_.empty() || std::find(written_.begin(), written_.end(), shown) != written_.end();
  };
  if (auto* text = getComponent<ui::Text>()) {
    if (text->text() != want && replaceable(text->text())) text->setText(want);
  } else if (auto* mesh = getComponent<render::TextMesh>()) {
    if (mesh->text != want && replaceable(mesh->text)) mesh->text = want;
  } else {
    return;
  }
  // The newest caption last (the quick check above compares with it).
  std::erase(written_, want);
  written_.push_back(want);
}

}  // namespace bh

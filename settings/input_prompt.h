#pragma once
// A caption that names a control the way the player will press it:
// `format` with "{Action}" (an input action's name, "{Interact}") replaced by
// that action's key ("E") or, when the player last used a game controller,
// its pad button ("A"), following rebinding and the device in use. It
// writes the ui::Text or TextMesh on its object, and only over text it wrote
// itself, so a message another component puts there for a while (a refused
// purchase) is left alone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class InputPrompt : public engine::Component {
 public:
  std::string format;  // "HOLD [{Interact}]"

  // `format` as the controls are bound and used now; an action without a
  // binding on that device reads "?".
  static std::string Expand(engine::GameContext& context, const std::string& format);

  void onEnable() override;
  void onUpdate() override;

 private:
  void apply();
  std::vector<std::string> written_;  // every caption this prompt has shown
  // What the last caption was made from: nothing to redo while these hold.
  std::uint64_t revision_ = ~std::uint64_t{0};
  int device_ = -1;
};

}  // namespace bh

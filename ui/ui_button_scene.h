#pragma once
// A button that loads a scene by name.
#include <string>

#include "platform/engine/component.h"

namespace bh {

class UIButtonScene : public engine::Component {
 public:
  // Nothing for an empty name; an unknown one is refused with an error line.
  void LoadScene(const std::string& sceneName);
};

}  // namespace bh

#pragma once
// Escape (the phone's back key) quits the game, unless a shared window is
// open or a text field is being edited: there Escape closes or ends that.
#include "platform/engine/component.h"

namespace bh {

class QuitOnEscapeOrBack : public engine::Component {
 public:
  void onUpdate() override;

 private:
  bool busy_ = false;  // a window open or a field edited in the last frame
};

}  // namespace bh

#pragma once
// The E key as a mouse click at the screen centre while the pointer is
// locked, so a player who looks at a world button can press it. Pressing E
// is pointer down, releasing it pointer up and, when the pointer is still
// over the pressed object, a click; looking away before the release still
// releases the button but does not click it. The hover follows the centre
// with enter and exit events while the interface is drawn; in a client that
// draws nothing it is updated only when E goes down or up. While the pointer is unlocked nothing happens,
// except that whatever was entered or pressed gets its exit and up once.
//
// The hits are those of every active interface raycaster plus the raycaster
// of each VirtualMouseSub, in order of depth, highest first.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_data.h"

namespace bh {

class VirtualMouseClick : public engine::Component {
 public:
  // 0 none, 1 E went down this frame, 2 E went up this frame.
  enum class Interaction { None = 0, Press = 1, Release = 2 };

  std::vector<ui::RaycastResult> raycastResults;
  engine::Ref<engine::GameObject> entered;  // the object under the virtual pointer
  engine::Ref<engine::GameObject> pressed;  // the object that got the press
  ui::PointerEventData eventData;

  void onUpdate() override;

 private:
  void process(Interaction interaction);
  void hitTest();
  void releaseAll();
};

}  // namespace bh

#pragma once
// The hits of one interface raycaster under a window pixel, whether the
// raycaster is enabled or not. The toolkit's own hit test only serves
// enabled raycasters; the virtual pointer also tests raycasters that are
// switched off for ordinary pointers (VirtualMouseSub), so for those this
// tests the graphics of its canvas the same way.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/event_data.h"

namespace bh::ui {
class GraphicRaycaster;
class UiSystem;
}  // namespace bh::ui

namespace bh {

void raycasterHits(const ui::UiSystem& ui, const ui::GraphicRaycaster& raycaster, glm::vec2 windowPixels,
                   std::vector<ui::RaycastResult>& out);

}  // namespace bh

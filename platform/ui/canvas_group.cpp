/*
 * Combines the enabled canvas groups from an object up to the root, so two nested alphas of 0.5
 * give 0.25.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/object.h"

namespace bh::ui {

GroupState groupStateOf(const engine::GameObject& object) {
  GroupState s;
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha();
      s.interactable = s.interactable && g->interactable();
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
      // Stops the climb only after this object's remaining groups are counted too.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) break;
  }
  return s;
}

}  // namespace bh::ui

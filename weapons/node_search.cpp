/*
 * Returns the first match in pre-order, so a child beats its own descendants and they beat its
 * later siblings.
 */
#include "weapons/node_search.h"

namespace bh {

engine::Transform* findDescendant(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    // Skips everything below a destroyed child too.
    if (child->gameObject().destroyed()) continue;
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* found = findDescendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace bh

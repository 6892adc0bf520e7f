#pragma once
// Which parts of a gun wear its camouflage. A gun model names its parts'
// materials: "Fixed..." parts (grips, steel, wood) and glowing parts keep
// their look under any camouflage, and "Paint..." parts show the model's
// own finish as the standard look. Parts of other materials (guns built
// from primitives) wear every camouflage, the standard one included.
#include <glm/vec3.hpp>

#include "platform/render/material.h"

namespace bh {

inline bool wearsCamouflage(const render::MaterialPtr& own, bool standardCamouflage) {
  if (!own) return true;
  if (own->name.starts_with("Fixed") || own->emission != glm::vec3(0.0f)) return false;
  return !(standardCamouflage && own->name.starts_with("Paint"));
}

}  // namespace bh

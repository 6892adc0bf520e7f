#pragma once
// Depth-first search for a descendant by name (the object itself excluded),
// inactive objects included: weapon objects find their mount points while
// they are still being assembled.
#include <string_view>

#include "platform/engine/object.h"

namespace bh {

engine::Transform* findDescendant(engine::Transform& root, std::string_view name);

}  // namespace bh

#pragma once
#include <string>

#include "platform/render/ui_draw_list.h"

namespace bh::render {

// True when every batch's index range lies inside the list's indices and
// every index names a vertex; otherwise `why` says what is wrong.
bool validateUiDrawList(const UiDrawList& list, std::string* why);

}  // namespace bh::render

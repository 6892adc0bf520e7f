#pragma once
// A screen that shows every widget of the toolkit working: texts (rich,
// bold, wrapped, 300 units tall), images (plain, sliced, filled bar),
// buttons, a toggle, a slider, an input field, a fading canvas group, a
// scrolling list like the server browser, and a touch stick and look pad
// with their axes. `--ui-demo` opens it (see ui_demo.h).
#include "platform/engine/context.h"

namespace bh::ui {

class Canvas;

struct UiDemo {
  Canvas* canvas = nullptr;
};

UiDemo buildUiDemo(engine::GameContext& context);

}  // namespace bh::ui

#include "ui/quit_on_escape_or_back.h"

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"

namespace bh {

void QuitOnEscapeOrBack::onUpdate() {
  // The Escape that ended an edit or closed a window (both may be handled
  // before this runs) was meant for them: so was a field or window busy in
  // this frame or the one before, Escape is theirs.
  const bool busyBefore = busy_;
  busy_ = MenuWindows::AnyOpen(context()) || ui::UiSystem::of(context()).keyboardFocused();
  if (busyBefore || busy_ || !input::inputState(context()).keyDown(input::Key::Escape)) return;
  log().info("Escape: quitting");
  context().quit();
}

}  // namespace bh

#pragma once
// The class-wide profile-saved event (`ProfileController.onSaveProfile`):
// raised after every save of the player's name and once when the profile
// controller first becomes active. Header-only, so the lobby and other
// screens can listen without linking the menus.
#include "platform/engine/context.h"
#include "platform/engine/event.h"

namespace bh {

struct ProfileEvents {
  engine::Event<> onSaveProfile;

  static ProfileEvents& of(engine::GameContext& context) { return context.state<ProfileEvents>(); }
};

}  // namespace bh

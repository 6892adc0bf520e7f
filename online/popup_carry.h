#pragma once
// Popup messages for the scene that is about to come: a scene load ends the
// current scene's message box, so what is said just before the load
// ("Connection failed.", the leave penalty) waits and is queued on the next
// scene's box as soon as that scene is built.
#include <string>

namespace bh::engine {
class GameContext;
}

namespace bh::online {

void ShowInNextScene(engine::GameContext& context, const std::string& message);

}  // namespace bh::online

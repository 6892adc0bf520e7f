#pragma once
// Interface sprites of the client's textures by resource path ("Ranks/Rank3"):
// an image draws a renderer texture, made once per path and renderer.
// Nothing without a renderer (headless) or for an unknown path.
#include <optional>
#include <string>

#include "platform/ui/sprite.h"

namespace bh::engine {
class GameContext;
}

namespace bh::ui {

std::optional<Sprite> textureSprite(engine::GameContext& context, const std::string& path);

}  // namespace bh::ui

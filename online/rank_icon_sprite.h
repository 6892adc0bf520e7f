#pragma once
// Interface sprites of the rank icons: the icons are textures of the
// client's material library by resource path ("Ranks/Rank3"); an image
// draws a renderer texture, made once per path and renderer. Nothing
// without a renderer (headless) or for an unknown path.
#include <optional>
#include <string>

#include "platform/ui/sprite.h"

namespace bh::engine {
class GameContext;
}

namespace bh::online {

std::optional<ui::Sprite> RankIconSprite(engine::GameContext& context, const std::string& path);

}  // namespace bh::online

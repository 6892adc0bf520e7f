#pragma once
// Pictures of the HUD drawn in code, as renderer textures made once per
// client and renderer (none without a renderer: the images stay plain
// tinted rectangles):
// - the four frames of the touch buttons ("button_frame" 0..3), sliced
//   sprites: 0 a filled rounded plate, 1 a rounded outline, 2 a square
//   outline, 3 corner brackets;
// - the screen blood: dark red soaking in from the screen's edges, clear in
//   the middle, so the player still sees ahead at full strength.
#include <optional>
#include <vector>

#include "platform/ui/sprite.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

inline constexpr int kButtonFrameCount = 4;

// The frames in "button_frame" order, or an empty list without a renderer.
std::vector<ui::Sprite> buttonFrameSprites(engine::GameContext& context);

// Coverage (0..1) of frame `frame` at pixel (x, y) of a `size` x `size`
// picture: what the sprites are drawn from.
float buttonFrameCoverage(int frame, int x, int y, int size);

// The screen blood sprite, or none without a renderer.
std::optional<ui::Sprite> screenBloodSprite(engine::GameContext& context);
// Its alpha at (u, v) in 0..1 over the screen.
float screenBloodAlpha(float u, float v);

}  // namespace bh

#pragma once
// The renderer without a window: keeps textures' sizes, counts what would be
// drawn, draws nothing. Headless clients, servers and logic tests use it.
#include <memory>

#include "platform/render/renderer.h"

namespace bh::render {

std::unique_ptr<Renderer> createNullRenderer(glm::ivec2 screenSize = {1280, 720});

}  // namespace bh::render

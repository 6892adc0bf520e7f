#pragma once
// The OpenGL 3.3 core renderer drawing into a Window.
#include <memory>
#include <string>

#include "platform/render/renderer.h"

namespace bh::render {

class Window;

// Null with `error` filled when the programs cannot be built. The window
// must outlive the renderer; its GL context is made current here.
std::unique_ptr<Renderer> createGlRenderer(Window& window, std::string* error = nullptr);

}  // namespace bh::render

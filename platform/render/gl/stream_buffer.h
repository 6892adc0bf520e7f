#pragma once
// A vertex and index buffer refilled for every draw of generated geometry
// (interface lists, billboards, ribbons).
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/effect_geometry.h"

namespace bh::render::gl {

using StreamVertex = EffectVertex;

class StreamBuffer {
 public:
  void create();
  ~StreamBuffer();
  // Uploads and leaves the vertex array bound.
  void upload(const StreamVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
              std::size_t indexCount);
  void draw(std::size_t firstIndex, std::size_t indexCount) const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace bh::render::gl

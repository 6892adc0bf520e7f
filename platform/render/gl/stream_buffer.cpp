/*
 * Sends generated triangles to the GPU through one vertex array with its own vertex and index
 * buffer. create() runs once, then each upload() replaces the whole contents and draw() can be
 * called for several index ranges, as long as that vertex array stays bound.
 */
#include "platform/render/gl/stream_buffer.h"

#include <cstddef>

namespace bh::render::gl {

void StreamBuffer::create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so it must be bound first; upload() relies on that
  // and never binds the index buffer itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, position)));
  // Slot 1 is skipped because the unlit shaders take no normal.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, color)));
  glBindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void StreamBuffer::upload(const StreamVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                          std::size_t indexCount) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphaning the old storage lets the driver keep drawing from it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(StreamVertex)), vertices,
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
               GL_STREAM_DRAW);
}

void StreamBuffer::draw(std::size_t firstIndex, std::size_t indexCount) const {
  // GL wants a byte offset here: firstIndex 6 becomes 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace bh::render::gl

#pragma once
// Framebuffers of the frame: the scene target (multisampled or not) at the
// render size, its single-sample resolve, and the window-sized present
// target the interface is drawn onto and screenshots are read from.
#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace bh::render::gl {

class ColorDepthTarget {
 public:
  ~ColorDepthTarget() { release(); }
  // Recreates the buffers when the size or sample count changed.
  void ensure(glm::ivec2 size, int samples);
  void bind() const;
  GLuint framebuffer() const { return fbo_; }
  GLuint colorTexture() const { return colorTexture_; }  // 0 when multisampled
  glm::ivec2 size() const { return size_; }
  int samples() const { return samples_; }
  void release();

 private:
  GLuint fbo_ = 0, colorTexture_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  glm::ivec2 size_{0, 0};
  int samples_ = -1;
};

class ShadowTarget {
 public:
  ~ShadowTarget() { release(); }
  void ensure(int resolution);
  void bind() const;
  GLuint depthTexture() const { return depthTexture_; }
  int resolution() const { return resolution_; }

 private:
  void release();
  GLuint fbo_ = 0, depthTexture_ = 0;
  int resolution_ = 0;
};

// Copies `from` into `to` (whole framebuffers), scaling with bilinear
// filtering when the sizes differ.
void blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize);

}  // namespace bh::render::gl

#pragma once
// GPU copies of CPU meshes and textures, uploaded on first use and after a
// version change, dropped once the CPU object is gone; plus the textures the
// interface creates by id, and the shared samplers that carry the quality
// settings (anisotropy, mipmap limit).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace bh::render::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  ~MeshCache();
  // Null for an invalid or empty mesh.
  const GpuMesh* get(const std::shared_ptr<const Mesh>& mesh);
  void collect();  // frees GPU copies of meshes that no longer exist
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    GpuMesh gpu;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

// Sampler objects for every wrap/filter/mipmap combination.
class Samplers {
 public:
  void create();
  ~Samplers();
  void apply(const QualitySettings& quality, float maxAnisotropy);
  GLuint get(bool repeat, bool filtering, bool mipmaps) const {
    return ids_[(repeat ? 4 : 0) + (filtering ? 2 : 0) + (mipmaps ? 1 : 0)];
  }

 private:
  GLuint ids_[8] = {};
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  bool filtering = true;
};

class TextureCache {
 public:
  ~TextureCache();
  GLuint get(const std::shared_ptr<const Texture>& texture);
  void collect();

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    std::uint64_t version = 0;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

// Textures made by id through the Renderer interface. Id 0 is white.
class IdTextures {
 public:
  void create();
  ~IdTextures();
  TextureId add(int width, int height, TextureFormat format, const void* pixels, bool filtering);
  bool update(TextureId id, int x, int y, int width, int height, const void* pixels);
  void remove(TextureId id);
  const GpuTexture* find(TextureId id) const;
  GLuint white() const { return white_.id; }

 private:
  GpuTexture white_;
  std::unordered_map<TextureId, GpuTexture> textures_;
  TextureId next_ = 1;
};

// Uploads pixels (top row first) into the bound 2D texture as they are, so
// texture coordinate v = 0 is the top row of the image.
void uploadImage(int width, int height, TextureFormat format, const void* pixels);
void applyFormatSwizzle(TextureFormat format);

}  // namespace bh::render::gl

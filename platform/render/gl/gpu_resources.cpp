/*
 * Keeps GPU copies of meshes and textures, along with the sampler objects used to read them. The
 * mesh and texture caches key their entries by the source object's address and hold only a weak
 * pointer, so they do not keep sources alive. Their get methods upload on first use or when the
 * version changes, and collect frees entries whose source is gone. Textures by id are different:
 * the caller adds, updates and removes them explicitly. All of this, destructors included, needs
 * the GL context to be current.
 */
#include "platform/render/gl/gpu_resources.h"

#include <algorithm>
#include <vector>

#include <glm/vec4.hpp>

namespace bh::render::gl {
namespace {

// One interleaved vertex of twelve floats, 48 bytes, with the attributes at offsets 0, 12, 24 and
// 32. The order must match the attribute pointers set in MeshCache::get.
struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

}  // namespace

// ---- meshes ----------------------------------------------------------------

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) {
    glDeleteVertexArrays(1, &e.gpu.vao);
    glDeleteBuffers(1, &e.gpu.vbo);
    glDeleteBuffers(1, &e.gpu.ibo);
  }
}

// Returns null for a mesh that cannot be drawn, so callers must check. The returned pointer must
// not be kept past collect, which may erase its entry.
const GpuMesh* MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || !mesh->valid() || mesh->indices.empty()) return nullptr;
  Entry& e = entries_[mesh.get()];
  // A dead weak pointer at this address means an older mesh lived here.
  const bool fresh = e.gpu.vao == 0 || e.source.expired() || e.version != mesh->version();
  if (!fresh) return &e.gpu;
  // Only a new entry needs GL objects. A changed mesh, or a new one at an old address, refills the
  // existing ones.
  if (e.gpu.vao == 0) {
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vbo);
    glGenBuffers(1, &e.gpu.ibo);
  }
  e.source = mesh;
  e.version = mesh->version();

  const std::size_t n = mesh->positions.size();
  std::vector<PackedVertex> vertices(n);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 p = mesh->positions[i];
    // A stream is used only if it has one value per position. Otherwise each vertex gets a
    // default: normal up, UV zero, colour white.
    const glm::vec3 nn = mesh->normals.size() == n ? mesh->normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = mesh->uvs.size() == n ? mesh->uvs[i] : glm::vec2(0.0f);
    const glm::vec4 c = mesh->colors.size() == n ? mesh->colors[i] : glm::vec4(1.0f);
    vertices[i] = PackedVertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  glBindVertexArray(e.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is recorded in the vertex array, so it has to happen while that array
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
  e.gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
  return &e.gpu;
}

// erase returns the next entry, so the iterator advances in only one of the two branches.
void MeshCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.gpu.vao);
      glDeleteBuffers(1, &it->second.gpu.vbo);
      glDeleteBuffers(1, &it->second.gpu.ibo);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- samplers --------------------------------------------------------------

void Samplers::create() { glGenSamplers(8, ids_); }

Samplers::~Samplers() {
  // The ids stay unset if create was never called, and then there is nothing to delete.
  if (ids_[0]) glDeleteSamplers(8, ids_);
}

// Sets up all eight combinations of repeat, filtering and mipmaps. Sampler settings override those
// of the texture, so a quality change takes effect without uploading any texture again.
void Samplers::apply(const QualitySettings& quality, float maxAnisotropy) {
  for (int repeat = 0; repeat < 2; ++repeat) {
    for (int filtering = 0; filtering < 2; ++filtering) {
      for (int mip = 0; mip < 2; ++mip) {
        const GLuint s = get(repeat, filtering, mip);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filtering ? GL_LINEAR : GL_NEAREST);
        GLint minFilter = filtering ? GL_LINEAR : GL_NEAREST;
        if (mip) minFilter = filtering ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
        // The mipmap limit: sampling never uses the top `mipmapLimit` levels.
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, mip ? static_cast<float>(std::clamp(quality.mipmapLimit, 0, 3)) : 0.0f);
        if (maxAnisotropy > 1.0f) {
          // Without mipmaps, or with the option off, the value is set back to 1 so that an earlier
          // setting does not linger. A driver limit above 16 is cut to 16.
          const float a = (mip && quality.anisotropic) ? std::min(maxAnisotropy, 16.0f) : 1.0f;
          glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, a);
        }
      }
    }
  }
}

// ---- texture uploads -------------------------------------------------------

void applyFormatSwizzle(TextureFormat format) {
  if (format == TextureFormat::R8) {
    // Single-channel textures read as white with the byte as alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    // Applies to the currently bound texture. A byte of 128 is read as (1, 1, 1, 0.5), so the
    // colour comes entirely from the vertex or material.
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
}

void uploadImage(int width, int height, TextureFormat format, const void* pixels) {
  const bool r8 = format == TextureFormat::R8;
  // Rows are tightly packed. A single-channel image 5 pixels wide has 5 bytes per row, while GL's
  // default alignment of 4 would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, width, height, 0, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
  applyFormatSwizzle(format);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
}

// Returns 0 for a null texture. An upload leaves the texture bound on the active unit, but a cache
// hit binds nothing, so callers have to bind the result themselves.
GLuint TextureCache::get(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return 0;
  Entry& e = entries_[texture.get()];
  if (e.id != 0 && !e.source.expired() && e.version == texture->version()) return e.id;
  if (e.id == 0) glGenTextures(1, &e.id);
  e.source = texture;
  e.version = texture->version();
  glBindTexture(GL_TEXTURE_2D, e.id);
  uploadImage(texture->width(), texture->height(), texture->format(), texture->pixels().data());
  if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // Without mipmaps only level 0 exists, and limiting the range to it keeps the texture complete.
  // 1000 is GL's default, which allows the full chain.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture->mipmaps ? 1000 : 0);
  return e.id;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- textures by id --------------------------------------------------------

void IdTextures::create() {
  // White lives outside the id map, so remove cannot delete it and find can always return it.
  glGenTextures(1, &white_.id);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  uploadImage(1, 1, TextureFormat::RGBA8, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  white_.width = white_.height = 1;
}

IdTextures::~IdTextures() {
  if (white_.id) glDeleteTextures(1, &white_.id);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

// Expects a positive size. Ids count upwards, and remove does not hand them out again.
TextureId IdTextures::add(int width, int height, TextureFormat format, const void* pixels, bool filtering) {
  GpuTexture t;
  t.width = width;
  t.height = height;
  t.format = format;
  t.filtering = filtering;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  std::vector<std::uint8_t> zeros;
  // Starts from zeroed memory because GL leaves a texture created without pixels undefined. An
  // RGBA8 texture of 100x50 takes 20000 bytes here.
  if (!pixels) {
    zeros.assign(static_cast<std::size_t>(width) * height * bytesPerPixel(format), 0);
    pixels = zeros.data();
  }
  uploadImage(width, height, format, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  const TextureId id = next_++;
  textures_.emplace(id, t);
  return id;
}

// The pixels must be tightly packed and in the texture's own format, as no conversion is done.
bool IdTextures::update(TextureId id, int x, int y, int width, int height, const void* pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end() || !pixels) return false;
  const GpuTexture& t = it->second;
  // The rectangle must lie fully inside the texture: with a width of 64, x = 60 and width 8 reach
  // 68 and are refused.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height) return false;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool r8 = t.format == TextureFormat::R8;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return true;
}

void IdTextures::remove(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

// The pointer refers to the stored entry, so it must not be used after that id is removed.
const GpuTexture* IdTextures::find(TextureId id) const {
  if (id == kWhiteTexture) return &white_;
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace bh::render::gl

// glTF 2.0 files into ModelAssets, through tinygltf. Every index and byte
// range the file gives is checked before it is read: a truncated or
// hand-broken file is an error naming the file, never a crash.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include "platform/render/model.h"

namespace bh::render {

namespace {

// The file's world is right-handed; ours is left-handed. Mirroring x maps
// one onto the other (and turns every triangle's winding round).
glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirrored rotation keeps its x axis part and turns round the other two: a quarter turn about y
// becomes a quarter turn the other way, while one about x is unchanged. The glm constructor takes
// w first.
glm::quat mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// The mirror is its own inverse, so s * m * s takes a point from our space to the file's, applies
// m and brings the result back. A translation of (2, 0, 0) becomes (-2, 0, 0).
glm::mat4 mirror(const glm::mat4& m) {
  const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
  return s * m * s;
}

// Carries a message from any depth of the import to finish(), which adds the file name. It does
// not derive from std::exception, so only a handler for this type catches it.
struct ImportError {
  std::string what;
};

// Never returns, so the code after a failed check can rely on the condition that was tested.
[[noreturn]] void fail(std::string what) { throw ImportError{std::move(what)}; }

// Turns one parsed file into a ModelAsset. Textures and materials are remembered by their index in
// the file, so primitives naming the same one share a single object. Any error leaves through
// fail() and the half-built asset is dropped.
class Importer {
 public:
  explicit Importer(const tinygltf::Model& m) : m_(m) {}

  // The order matters: skins check their joints against the nodes and the vertices' joint numbers
  // against the skins, and animations address nodes by paths that need the parents and final names
  // set by readNodes().
  ModelAsset run() {
    ModelAsset out;
    readNodes(out);
    readSkins(out);
    readAnimations(out);
    return out;
  }

 private:
  // The elements of an accessor as floats (normalised integers scaled to
  // 0..1 or -1..1, plain integers as they are), `width` per element.
  std::vector<float> readFloats(int index, int width, const char* what) {
    const tinygltf::Accessor& a = accessor(index, what);
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // Callers index the result in steps of width, so a differing component count is refused here
    // rather than read as shifted data.
    if (comps != width) fail(std::string(what) + " accessor " + std::to_string(index) + " has " +
                             std::to_string(comps) + " components, expected " + std::to_string(width));
    std::vector<float> out(a.count * static_cast<size_t>(width));
    const std::uint8_t* base = nullptr;
    size_t stride = 0;
    locate(a, index, what, base, stride);
    const size_t compSize = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)));
    // Elements are stride bytes apart, which can exceed their own size when attributes are
    // interleaved; the components within one element are packed.
    for (size_t i = 0; i < a.count; ++i) {
      const std::uint8_t* e = base + i * stride;
      for (int c = 0; c < width; ++c) out[i * width + c] = component(e + c * compSize, a.componentType, a.normalized);
    }
    return out;
  }

  // Widens 8, 16 or 32-bit indices to 32 bits. vertexCount is the number of positions in the same
  // primitive, so every returned index can address its vertex arrays.
  std::vector<std::uint32_t> readIndices(int index, size_t vertexCount) {
    const tinygltf::Accessor& a = accessor(index, "index");
    if (a.type != TINYGLTF_TYPE_SCALAR) fail("index accessor " + std::to_string(index) + " is not scalar");
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      fail("index accessor " + std::to_string(index) + " is not of unsigned integers");
    const std::uint8_t* base = nullptr;
    size_t stride = 0;
    locate(a, index, "index", base, stride);
    std::vector<std::uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      // Normalisation is off whatever the accessor says, because scaling to 0..1 would destroy the
      // index.
      out[i] = static_cast<std::uint32_t>(component(base + i * stride, a.componentType, false));
      if (out[i] >= vertexCount)
        fail("index accessor " + std::to_string(index) + " points past the " + std::to_string(vertexCount) +
             " vertices");
    }
    return out;
  }

  // The shared gate for accessor lookups: it turns a bad index into an error before the array is
  // touched.
  const tinygltf::Accessor& accessor(int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
      fail(std::string(what) + " accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
    // A sparse accessor lists replacements for some elements, and locate() reads just the plain
    // buffer view, so it is refused instead of giving wrong values.
    if (a.sparse.isSparse) fail("sparse accessor " + std::to_string(index) + " is not supported");
    return a;
  }

  // The first element's bytes and the distance between elements, after
  // checking that all `count` elements lie inside the buffer view and the
  // view inside its buffer.
  void locate(const tinygltf::Accessor& a, int index, const char* what, const std::uint8_t*& base, size_t& stride) {
    const std::string name = std::string(what) + " accessor " + std::to_string(index);
    // An accessor without a view carries -1 here, which is refused together with indices past the
    // end.
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
      fail(name + " names no buffer view");
    const tinygltf::BufferView& v = m_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m_.buffers.size()) fail(name + " names no buffer");
    const tinygltf::Buffer& b = m_.buffers[static_cast<size_t>(v.buffer)];
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (compSize <= 0 || comps <= 0) fail(name + " has an unknown component type");
    const size_t elemSize = static_cast<size_t>(compSize) * static_cast<size_t>(comps);
    // When the view gives no stride, ByteStride returns the packed element size. A value that is
    // not positive means it is invalid, and one below elemSize would make elements overlap.
    const int s = a.ByteStride(v);
    if (s <= 0 || static_cast<size_t>(s) < elemSize) fail(name + " has an invalid byte stride");
    stride = static_cast<size_t>(s);
    // The offset is compared first so that the subtraction cannot wrap. Adding offset and length
    // instead could overflow and let a huge view pass.
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
      fail(name + ": its buffer view reaches past the end of buffer " + std::to_string(v.buffer) + " (" +
           std::to_string(b.data.size()) + " bytes)");
    // Must come before the range computation, where count - 1 would wrap round for a count of
    // zero.
    if (a.count == 0) fail(name + " is empty");
    // The last element needs only its own bytes, not a full stride. Three vec3 floats at offset 12
    // with stride 32 need 12 + 2 * 32 + 12 = 88 bytes, so interleaved data that ends with its last
    // element is accepted.
    const size_t need = a.byteOffset + (a.count - 1) * stride + elemSize;
    // The final comparison covers the multiplication above: a huge count could wrap need to a
    // small number, but it would still exceed the number of strides that fit in the view.
    if (a.byteOffset > v.byteLength || need > v.byteLength || (a.count - 1) > (v.byteLength / stride))
      fail(name + " reaches past the end of its buffer view (" + std::to_string(a.count) + " elements)");
    base = b.data.data() + v.byteOffset + a.byteOffset;
  }

  // Reads one number from raw bytes. Wider types are copied with memcpy because the file does not
  // guarantee their alignment in memory.
  static float component(const std::uint8_t* p, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        // NaN and infinity become 0, so they cannot spread into positions, bounds or key times.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<std::int8_t>(*p);
        // Signed ranges have one more negative value than positive: -128 / 127 is about -1.008,
        // and the clamp brings it to -1. The 16-bit case below does the same.
        return normalized ? std::max(v / 127.0f, -1.0f) : static_cast<float>(v);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : static_cast<float>(v);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
      default: return 0.0f;
    }
  }

  // A negative index means the material has no texture and gives null. Otherwise the image is
  // expanded to four bytes per pixel once, and later calls for the same index return the same
  // object.
  TexturePtr texture(int index) {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= m_.textures.size()) fail("texture " + std::to_string(index) + " does not exist");
    if (auto it = textures_.find(index); it != textures_.end()) return it->second;
    const tinygltf::Texture& t = m_.textures[static_cast<size_t>(index)];
    if (t.source < 0 || static_cast<size_t>(t.source) >= m_.images.size())
      fail("texture " + std::to_string(index) + " names no image");
    const tinygltf::Image& img = m_.images[static_cast<size_t>(t.source)];
    // Only 8-bit channels are taken. The size test guarantees that the copy loop below stays
    // inside the decoded image even if the stated dimensions do not match the data.
    if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 1 || img.component > 4 ||
        img.image.size() < static_cast<size_t>(img.width) * img.height * img.component)
      fail("image " + std::to_string(t.source) + " could not be decoded");
    auto tex = std::make_shared<Texture>(img.width, img.height);
    tex->name = img.name.empty() ? img.uri : img.name;
    auto& px = tex->pixels();
    const size_t n = static_cast<size_t>(img.width) * img.height;
    for (size_t i = 0; i < n; ++i) {
      const unsigned char* s = &img.image[i * img.component];
      // One or two channels mean grey, or grey with alpha. The grey value fills red, green and
      // blue, and alpha comes from the last channel if there is one: (90, 128) becomes (90, 90,
      // 90, 128), while a lone 90 becomes (90, 90, 90, 255).
      const bool grey = img.component < 3;
      px[i * 4 + 0] = s[0];
      px[i * 4 + 1] = grey ? s[0] : s[1];
      px[i * 4 + 2] = grey ? s[0] : s[2];
      px[i * 4 + 3] = img.component == 4 ? s[3] : img.component == 2 ? s[1] : 255;
    }
    // A missing or out-of-range sampler is not an error; the texture then keeps its own defaults.
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < m_.samplers.size()) {
      const tinygltf::Sampler& s = m_.samplers[static_cast<size_t>(t.sampler)];
      // The horizontal wrap mode decides for both directions, and mirrored repeat counts as
      // repeat. Filtering likewise follows the magnification filter alone and stays on when the
      // file leaves it unset.
      tex->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
      tex->filtering = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
    }
    textures_[index] = tex;
    return tex;
  }

  MaterialPtr material(int index) {
    // Primitives without a material share one default, created when first needed.
    if (index < 0) {
      if (!defaultMaterial_) defaultMaterial_ = std::make_shared<Material>();
      return defaultMaterial_;
    }
    if (static_cast<size_t>(index) >= m_.materials.size()) fail("material " + std::to_string(index) + " does not exist");
    if (auto it = materials_.find(index); it != materials_.end()) return it->second;
    const tinygltf::Material& src = m_.materials[static_cast<size_t>(index)];
    auto mat = std::make_shared<Material>();
    mat->name = src.name;
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      mat->color = glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2], pbr.baseColorFactor[3]);
    mat->texture = texture(pbr.baseColorTexture.index);
    // The strength extension multiplies the factor and may lift it above 1: a factor of 0.5 with
    // strength 4 gives an emission of 2. Without the extension the factor is used as it is.
    if (src.emissiveFactor.size() == 3) {
      float strength = 1.0f;
      if (auto e = src.extensions.find("KHR_materials_emissive_strength"); e != src.extensions.end() &&
                                                                          e->second.Has("emissiveStrength"))
        strength = static_cast<float>(e->second.Get("emissiveStrength").GetNumberAsDouble());
      mat->emission = glm::vec3(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2]) * strength;
    }
    if (src.alphaMode == "BLEND") mat->blend = BlendMode::Transparent;
    // The cutoff is taken from the file only in this mode; other materials keep the value a new
    // Material starts with.
    if (src.alphaMode == "MASK") {
      mat->blend = BlendMode::Cutout;
      mat->alphaCutoff = static_cast<float>(src.alphaCutoff);
    }
    mat->doubleSided = src.doubleSided;
    // The presence of the extension is enough; its contents are not read.
    if (src.extensions.count("KHR_materials_unlit")) mat->lit = false;
    materials_[index] = mat;
    return mat;
  }

  // Builds new meshes at each call, so two nodes naming the same mesh get separate geometry but
  // share materials and textures. The number of positions fixes the vertex count, and every other
  // attribute must match it.
  std::vector<ModelPrimitive> mesh(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_.meshes.size()) fail("mesh " + std::to_string(index) + " does not exist");
    std::vector<ModelPrimitive> out;
    for (const tinygltf::Primitive& p : m_.meshes[static_cast<size_t>(index)].primitives) {
      // A mode of -1 is one left unset, which counts as triangles, the default of the format.
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;  // points and lines are not drawn
      auto pos = p.attributes.find("POSITION");
      if (pos == p.attributes.end()) fail("mesh " + std::to_string(index) + " has a primitive without positions");
      auto m = std::make_shared<Mesh>();
      const std::vector<float> v = readFloats(pos->second, 3, "position");
      const size_t n = v.size() / 3;
      m->positions.resize(n);
      for (size_t i = 0; i < n; ++i) m->positions[i] = mirror(glm::vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]));
      if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
        const std::vector<float> f = readFloats(it->second, 3, "normal");
        if (f.size() != v.size()) fail("mesh " + std::to_string(index) + ": normal and position counts differ");
        m->normals.resize(n);
        // Normals take the same mirror as positions: a reflection is its own inverse transpose, so
        // no separate normal transform is needed.
        for (size_t i = 0; i < n; ++i) m->normals[i] = mirror(glm::vec3(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]));
      }
      if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
        const std::vector<float> f = readFloats(it->second, 2, "texture coordinate");
        if (f.size() / 2 != n) fail("mesh " + std::to_string(index) + ": texture coordinate and position counts differ");
        m->uvs.resize(n);
        // glTF's v runs down from the top of the image, as ours does.
        for (size_t i = 0; i < n; ++i) m->uvs[i] = glm::vec2(f[i * 2], f[i * 2 + 1]);
      }
      if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end()) {
        // Colours may have three or four components. Anything else is requested as four and so
        // fails in readFloats() with a message; three-component colours get an alpha of 1.
        const int width = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor(it->second, "colour").type));
        const std::vector<float> f = readFloats(it->second, width == 3 ? 3 : 4, "colour");
        const size_t w = width == 3 ? 3 : 4;
        if (f.size() / w != n) fail("mesh " + std::to_string(index) + ": colour and position counts differ");
        m->colors.resize(n);
        for (size_t i = 0; i < n; ++i)
          m->colors[i] = glm::vec4(f[i * w], f[i * w + 1], f[i * w + 2], w == 4 ? f[i * w + 3] : 1.0f);
      }
      if (p.indices >= 0) {
        m->indices = readIndices(p.indices, n);
      } else {
        // Without an index list the vertices form triangles in stored order, so the indices 0, 1,
        // 2 and so on are written out and the steps below treat both cases alike.
        m->indices.resize(n);
        for (size_t i = 0; i < n; ++i) m->indices[i] = static_cast<std::uint32_t>(i);
      }
      if (m->indices.size() % 3 != 0) fail("mesh " + std::to_string(index) + " has a partial triangle");
      // Undoes the winding change caused by mirroring x: triangle (0, 1, 2) becomes (0, 2, 1), so
      // front faces stay front faces. It needs whole triangles, hence the check before it.
      for (size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
      ModelPrimitive prim;
      auto joints = p.attributes.find("JOINTS_0");
      auto weights = p.attributes.find("WEIGHTS_0");
      // Skinning needs both attributes; with only one of them the primitive keeps empty skin
      // weights.
      if (joints != p.attributes.end() && weights != p.attributes.end()) {
        const std::vector<float> j = readFloats(joints->second, 4, "joint");
        const std::vector<float> w = readFloats(weights->second, 4, "weight");
        if (j.size() != n * 4 || w.size() != n * 4) fail("mesh " + std::to_string(index) + ": joint, weight and position counts differ");
        prim.skinWeights.joints.resize(n);
        prim.skinWeights.weights.resize(n);
        for (size_t i = 0; i < n; ++i) {
          glm::vec4 wi(w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]);
          const float sum = wi.x + wi.y + wi.z + wi.w;
          // Weights are scaled to sum to 1, so (0.2, 0.2, 0, 0) becomes (0.5, 0.5, 0, 0). A vertex
          // whose weights sum to almost nothing would cause a division by zero and is tied wholly
          // to its first joint.
          wi = sum > 1e-6f ? wi / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
          prim.skinWeights.weights[i] = wi;
          // The joint numbers index the skin's joint list, not the nodes. Their range is checked
          // later in readSkins(), because the skin belongs to the node using the mesh.
          prim.skinWeights.joints[i] = glm::uvec4(static_cast<unsigned>(j[i * 4]), static_cast<unsigned>(j[i * 4 + 1]),
                                                  static_cast<unsigned>(j[i * 4 + 2]), static_cast<unsigned>(j[i * 4 + 3]));
        }
      }
      // Called once all attributes and the final index order are in place, before the mesh is
      // handed over as part of the primitive.
      if (!m->finish()) fail("mesh " + std::to_string(index) + " has inconsistent vertex data");
      prim.mesh = std::move(m);
      prim.material = material(p.material);
      out.push_back(std::move(prim));
    }
    return out;
  }

  void readNodes(ModelAsset& out) {
    const size_t count = m_.nodes.size();
    // All nodes exist before any is filled, so a parent can set the parent field of a child that
    // comes later in the file, and the reference taken in the loop stays valid.
    out.nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const tinygltf::Node& n = m_.nodes[i];
      ModelNode& node = out.nodes[i];
      node.name = n.name;
      // A node gives either a matrix or separate parts. The matrix is column-major in both the
      // file and glm, and it is mirrored as a whole before being split; any skew or perspective
      // found is dropped.
      if (n.matrix.size() == 16) {
        glm::mat4 mat = mirror(glm::make_mat4(std::vector<float>(n.matrix.begin(), n.matrix.end()).data()));
        glm::vec3 skew;
        glm::vec4 persp;
        glm::decompose(mat, node.scale, node.rotation, node.position, skew, persp);
      } else {
        if (n.translation.size() == 3) node.position = mirror(glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
        // The file stores x, y, z, w while the constructor takes w first, hence index 3 in front.
        if (n.rotation.size() == 4)
          node.rotation = glm::normalize(mirror(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
        // Scale is not mirrored: flipping x before and after a scale along the axes cancels out.
        if (n.scale.size() == 3) node.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
      }
      for (int c : n.children) {
        if (c < 0 || static_cast<size_t>(c) >= count || static_cast<size_t>(c) == i)
          fail("node " + std::to_string(i) + " has an invalid child " + std::to_string(c));
        // A parent of -1 means not yet claimed. This also catches a child listed twice by the same
        // node.
        if (out.nodes[static_cast<size_t>(c)].parent != -1) fail("node " + std::to_string(c) + " has two parents");
        out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
        node.children.push_back(c);
      }
      if (n.mesh >= 0) node.primitives = mesh(n.mesh);
      if (n.skin >= 0) {
        // Later code uses this number to index the skins directly, and readSkins() keeps the
        // file's order, so the check here covers it.
        if (static_cast<size_t>(n.skin) >= m_.skins.size()) fail("node " + std::to_string(i) + " names no skin");
        node.skin = n.skin;
      }
    }
    // A cycle leaves nodes that never reach a root.
    for (size_t i = 0; i < count; ++i) {
      // A walk up to a root takes at most count - 1 steps. With three nodes the longest valid walk
      // has two, so a fourth step proves that a node was visited again. Without this check, code
      // following parents could loop forever.
      size_t steps = 0;
      for (int p = out.nodes[i].parent; p != -1; p = out.nodes[static_cast<size_t>(p)].parent)
        if (++steps > count) fail("the node tree has a cycle");
    }
    std::vector<int> roots;
    // An unset default scene falls back to the first one. A file with no such scene takes every
    // node without a parent as a root.
    const int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (static_cast<size_t>(sceneIndex) < m_.scenes.size()) {
      for (int r : m_.scenes[static_cast<size_t>(sceneIndex)].nodes) {
        if (r < 0 || static_cast<size_t>(r) >= count) fail("the scene names no node " + std::to_string(r));
        // A listed node that has a parent is left out, so roots holds only tops of trees. Nodes
        // outside the scene stay in the node list, which keeps file indices valid for skins and
        // animations.
        if (out.nodes[static_cast<size_t>(r)].parent == -1) roots.push_back(r);
      }
    } else {
      for (size_t i = 0; i < count; ++i)
        if (out.nodes[i].parent == -1) roots.push_back(static_cast<int>(i));
    }
    out.roots = roots;
    // Paths address nodes by name: give unnamed and repeated names a suffix.
    auto uniquify = [&out](const std::vector<int>& siblings) {
      // Names need to differ only among siblings. Three siblings called Arm become Arm, Arm.2 and
      // Arm.3, and an unnamed node 7 becomes node7. Slashes turn into underscores first, so two
      // names that differ only in that way are still told apart.
      std::set<std::string> seen;
      for (int s : siblings) {
        std::string& name = out.nodes[static_cast<size_t>(s)].name;
        if (name.empty()) name = "node" + std::to_string(s);
        std::replace(name.begin(), name.end(), '/', '_');
        std::string unique = name;
        for (int k = 2; seen.count(unique); ++k) unique = name + "." + std::to_string(k);
        name = unique;
        seen.insert(unique);
      }
    };
    uniquify(out.roots);
    for (ModelNode& n : out.nodes) uniquify(n.children);
  }

  // Copies each skin's joint list and inverse bind matrices, which match by position. It then
  // checks the joint numbers that mesh() stored, which is possible only now that all skins are
  // known.
  void readSkins(ModelAsset& out) {
    for (size_t s = 0; s < m_.skins.size(); ++s) {
      const tinygltf::Skin& src = m_.skins[s];
      ModelSkin skin;
      for (int j : src.joints) {
        if (j < 0 || static_cast<size_t>(j) >= out.nodes.size()) fail("skin " + std::to_string(s) + " names no joint node " + std::to_string(j));
        skin.joints.push_back(j);
      }
      if (src.inverseBindMatrices >= 0) {
        const std::vector<float> f = readFloats(src.inverseBindMatrices, 16, "inverse bind matrix");
        if (f.size() / 16 != skin.joints.size()) fail("skin " + std::to_string(s) + ": inverse bind matrices and joints differ in count");
        // These matrices act on mirrored vertices, so they are mirrored too; left as they were,
        // the mesh would be distorted when skinned.
        for (size_t j = 0; j < skin.joints.size(); ++j) skin.inverseBind.push_back(mirror(glm::make_mat4(&f[j * 16])));
      } else {
        // With no matrices in the file, each joint gets the identity, the format's default.
        skin.inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
      }
      out.skins.push_back(std::move(skin));
    }
    for (const ModelNode& n : out.nodes) {
      if (n.skin < 0) continue;
      // All four slots of a vertex are checked, even those with zero weight. A skin of 20 joints
      // accepts 0 to 19; primitives without skin weights have nothing to check.
      const size_t joints = out.skins[static_cast<size_t>(n.skin)].joints.size();
      for (const ModelPrimitive& p : n.primitives)
        for (const glm::uvec4& j : p.skinWeights.joints)
          for (int k = 0; k < 4; ++k)
            if (j[k] >= joints) fail("a skinned vertex names joint " + std::to_string(j[k]) + " of " + std::to_string(joints));
    }
  }

  // Makes one clip per animation, with keys filed under the path of the target node. Several
  // channels may feed the same clip, each with its own times and values.
  void readAnimations(ModelAsset& out) {
    for (size_t a = 0; a < m_.animations.size(); ++a) {
      const tinygltf::Animation& src = m_.animations[a];
      auto clip = std::make_shared<AnimationClip>(src.name.empty() ? "Animation" + std::to_string(a) : src.name);
      for (const tinygltf::AnimationChannel& ch : src.channels) {
        if (ch.target_path == "weights") continue;  // morph targets are not shown
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= out.nodes.size())
          fail("animation '" + clip->name + "' targets no node " + std::to_string(ch.target_node));
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size())
          fail("animation '" + clip->name + "' names no sampler " + std::to_string(ch.sampler));
        const tinygltf::AnimationSampler& sm = src.samplers[static_cast<size_t>(ch.sampler)];
        const std::vector<float> times = readFloats(sm.input, 1, "animation time");
        const int width = ch.target_path == "rotation" ? 4 : 3;
        const std::vector<float> values = readFloats(sm.output, width, "animation value");
        const bool cubic = sm.interpolation == "CUBICSPLINE";
        // A cubic channel stores three entries per key: in-tangent, value and out-tangent. Five
        // rotation keys therefore need 5 * 4 * 3 = 60 floats, against 20 for the other modes.
        const size_t per = cubic ? 3 : 1;
        if (values.size() != times.size() * width * per)
          fail("animation '" + clip->name + "' has " + std::to_string(values.size() / width) + " values for " +
               std::to_string(times.size()) + " times");
        const std::string path = out.pathOf(ch.target_node);
        const bool step = sm.interpolation == "STEP";
        for (size_t k = 0; k < times.size(); ++k) {
          // For cubic channels the extra 1 skips the in-tangent, so only the value itself is read
          // and the tangents are dropped. With three components, key 2 starts at float (2 * 3 + 1)
          // * 3 = 21.
          const float* v = &values[(k * per + (cubic ? 1 : 0)) * width];
          auto add = [&](float t, const float* val) {
            // Each kind gets the same mirroring as the node's rest pose in readNodes(); a
            // difference would make parts jump when a clip starts.
            if (ch.target_path == "translation") clip->addPositionKey(path, t, mirror(glm::vec3(val[0], val[1], val[2])));
            else if (ch.target_path == "scale") clip->addScaleKey(path, t, glm::vec3(val[0], val[1], val[2]));
            else if (ch.target_path == "rotation")
              clip->addRotationKey(path, t, glm::normalize(mirror(glm::quat(val[3], val[0], val[1], val[2]))));
          };
          add(times[k], v);
          // A held value until the next key: repeat it just before that key.
          if (step && k + 1 < times.size()) add(std::max(times[k], times[k + 1] - 1e-4f), v);
        }
      }
      out.clips.push_back(std::move(clip));
    }
  }

  // Held by reference, so the parsed model must outlive the importer.
  const tinygltf::Model& m_;
  std::map<int, TexturePtr> textures_;
  std::map<int, MaterialPtr> materials_;
  MaterialPtr defaultMaterial_;
};

// Joins the parsing and import outcomes into one result, holding either a model or an error that
// names the file. If parsing failed, the model is not looked at.
ModelLoadResult finish(const tinygltf::Model& model, bool ok, const std::string& err, const std::string& name) {
  ModelLoadResult result;
  if (!ok) {
    result.error = "model file " + name + " could not be read: " + (err.empty() ? std::string("unknown error") : err);
    while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' ')) result.error.pop_back();
    return result;
  }
  try {
    auto asset = std::make_shared<ModelAsset>(Importer(model).run());
    asset->source = name;
    // A file can parse correctly and still have nothing to show, which is reported as an error so
    // that a returned model has at least one root.
    if (asset->roots.empty()) {
      result.error = "model file " + name + " holds no nodes";
      return result;
    }
    result.model = std::move(asset);
  } catch (const ImportError& e) {
    result.error = "model file " + name + " is broken: " + e.what;
  }
  return result;
}

// Tests the four-byte marker at the start of the binary form; the size test keeps the comparison
// within the data.
bool isBinary(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

}  // namespace

// The form is chosen from the bytes and not from a file extension. baseDir is where the loader
// looks for buffers and images kept in separate files.
ModelLoadResult loadModelFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                    const std::string& baseDir) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err;
  std::string warn;
  bool ok = false;
  try {
    const bool looksJson = !bytes.empty() && (bytes.front() == '{' || bytes.front() == ' ' || bytes.front() == '\n');
    // Twelve bytes is the header of the binary form. Text may be shorter, so input that looks like
    // JSON goes on to the parser, which reports its own error.
    if (bytes.size() < 12 && !looksJson) {
      err = "the file is too short (" + std::to_string(bytes.size()) + " bytes)";
    } else if (isBinary(bytes)) {
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), baseDir);
    } else if (looksJson) {
      ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<unsigned>(bytes.size()), baseDir);
    } else {
      err = "not a glTF file (wrong magic)";
    }
  } catch (const std::exception& e) {
    // An exception thrown while parsing is treated like a reported failure, so callers receive it
    // as an error text.
    ok = false;
    err = e.what();
  }
  return finish(model, ok, err, name);
}

// Reads the whole file into memory, then passes the path on both as the name used in messages and,
// through its parent directory, as the base for files it refers to.
ModelLoadResult loadModelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "model file " + path + " could not be opened"};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return loadModelFromMemory(bytes, path, std::filesystem::path(path).parent_path().string());
}

}  // namespace bh::render

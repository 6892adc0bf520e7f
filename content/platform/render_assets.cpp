/*
 * Turns JSON values into shared meshes, materials and textures. Mesh values and material objects
 * are first looked up in per-context maps keyed by their own JSON text; a miss builds the asset
 * and stores it, while a failed build returns null and is not stored. Material paths and textures
 * go to the context's material library instead. readMaterial calls itself for a "base" and calls
 * readTexture for a "texture", so a failure in either makes the outer material null as well.
 */
#include "content/platform/render_assets.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/primitives.h"
#include "platform/render/render_world.h"

namespace bh::content {

namespace {

// Meshes and materials made from data, by their description's text.
struct DataAssets {
  // Sharing depends on how the data is spelled: "Box" and {"kind": "Box"} build equal boxes but
  // make two entries, and a size of 2 is a different key from 2.0.
  std::map<std::string, render::MeshPtr, std::less<>> meshes;
  std::map<std::string, render::MaterialPtr, std::less<>> materials;
};

// A missing key or a value of another type gives the fallback without an error, so a sphere with
// "radius": "2" gets radius 0.5.
float number(const Json& o, const char* key, float fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// Stricter than number(): 24.0 is stored as a float and gives the fallback, while 24 is taken.
int whole(const Json& o, const char* key, int fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

render::MeshPtr makeMesh(const std::string& kind, const Json& o, FieldContext& ctx) {
  using namespace render;
  if (kind == "Box") {
    glm::vec3 size(1.f);
    if (auto it = o.find("size"); it != o.end()) {
      // A single number makes a cube, so 2 becomes (2, 2, 2); other values must read as a vector.
      if (it->is_number()) size = glm::vec3(it->get<float>());
      else if (!readField(*it, size, ctx)) return nullptr;
    }
    return makeBox(size);
  }
  if (kind == "Sphere") return makeSphere(number(o, "radius", 0.5f), whole(o, "segments", 24), whole(o, "rings", 16));
  if (kind == "Cylinder") return makeCylinder(number(o, "radius", 0.5f), number(o, "height", 2.f), whole(o, "segments", 24));
  if (kind == "Capsule") return makeCapsule(number(o, "radius", 0.5f), number(o, "height", 2.f), whole(o, "segments", 24));
  if (kind == "Plane") return makePlane(number(o, "size", 10.f), whole(o, "subdivisions", 10));
  if (kind == "Quad") return makeQuad(number(o, "width", 1.f), number(o, "height", 1.f));
  ctx.fieldError("unknown mesh kind '" + kind + "' (Box, Sphere, Cylinder, Capsule, Plane or Quad)");
  return nullptr;
}

}  // namespace

render::MeshPtr readMesh(engine::GameContext& context, const Json& v, FieldContext& ctx) {
  std::string kind;
  // A bare kind name carries no options, so the lookups in makeMesh run against this empty object
  // and each size takes its default.
  static const Json kNoOptions = Json::object();
  const Json* options = &kNoOptions;
  if (v.is_string()) {
    kind = v.get<std::string>();
  } else if (v.is_object() && v.contains("kind") && v["kind"].is_string()) {
    kind = v["kind"].get<std::string>();
    options = &v;
  } else {
    ctx.fieldError("a mesh is a primitive kind or {\"kind\": ..., sizes}");
    return nullptr;
  }
  auto& cache = context.state<DataAssets>().meshes;
  const std::string key = v.dump();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  render::MeshPtr mesh = makeMesh(kind, *options, ctx);
  // A null mesh is kept out of the map, so a bad description is tried again on its next use
  // instead of being remembered.
  if (mesh) cache.emplace(key, mesh);
  return mesh;
}

render::TexturePtr readTexture(engine::GameContext& context, const Json& v, FieldContext& ctx) {
  if (!v.is_string()) {
    ctx.fieldError("a texture is a resource path");
    return nullptr;
  }
  const std::string path = v.get<std::string>();
  render::TexturePtr texture = render::RenderWorld::of(context).materials().texture(path);
  if (!texture) ctx.fieldError("no texture '" + path + "'");
  return texture;
}

render::MaterialPtr readMaterial(engine::GameContext& context, const Json& v, FieldContext& ctx) {
  render::MaterialLibrary& library = render::RenderWorld::of(context).materials();
  if (v.is_string()) {
    const std::string path = v.get<std::string>();
    render::MaterialPtr material = library.material(path);
    if (!material) ctx.fieldError("no material '" + path + "'");
    return material;
  }
  if (!v.is_object()) {
    ctx.fieldError("a material is a resource path or a description object");
    return nullptr;
  }
  auto& cache = context.state<DataAssets>().materials;
  const std::string key = v.dump();
  // A hit hands out the same object, so a change made through one holder is seen by the others.
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  render::MaterialPtr material;
  if (auto base = v.find("base"); base != v.end()) {
    render::MaterialPtr from = readMaterial(context, *base, ctx);
    if (!from) return nullptr;
    // The base may be shared with other users, so the fields below are written to a clone and
    // leave the base as it was.
    material = from->clone();
  } else {
    material = std::make_shared<render::Material>();
  }
  // Without a "name" the description's own text becomes the name; a name taken from the base is
  // replaced either way.
  material->name = v.value("name", key);
  // The &= below does not short-circuit, so the remaining fields are still read after a bad one
  // and one load can report several mistakes.
  bool ok = true;
  for (const auto& [field, value] : v.items()) {
    if (field == "base" || field == "name") continue;
    if (field == "color") ok &= readField(value, material->color, ctx);
    else if (field == "texture") ok &= (material->texture = readTexture(context, value, ctx)) != nullptr;
    else if (field == "textureScale") ok &= readField(value, material->textureScale, ctx);
    else if (field == "textureOffset") ok &= readField(value, material->textureOffset, ctx);
    else if (field == "emission") ok &= readField(value, material->emission, ctx);
    else if (field == "alphaCutoff") ok &= readField(value, material->alphaCutoff, ctx);
    else if (field == "lit") ok &= readField(value, material->lit, ctx);
    else if (field == "doubleSided") ok &= readField(value, material->doubleSided, ctx);
    else if (field == "receiveShadows") ok &= readField(value, material->receiveShadows, ctx);
    else if (field == "blend")
      ok &= readEnumNamed(value, material->blend, ctx,
                          {{"Opaque", render::BlendMode::Opaque},
                           {"Cutout", render::BlendMode::Cutout},
                           {"Transparent", render::BlendMode::Transparent},
                           {"Additive", render::BlendMode::Additive}});
    else {
      ctx.fieldError("a material has no field '" + field + "'");
      ok = false;
    }
  }
  if (!ok) return nullptr;
  cache.emplace(key, material);
  return material;
}

}  // namespace bh::content

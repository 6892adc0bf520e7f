#pragma once
// Meshes and materials named in data.
//
// A mesh: a primitive kind ("Box", "Sphere", "Cylinder", "Capsule", "Plane",
// "Quad") or an object {"kind": "Box", "size": [x, y, z]}, with "radius",
// "height", "segments", "width", "subdivisions" as the kind takes them.
//
// A material: a resource path of the context's material library
// ("Environment/Floor"), or an object {"base": path, "color": [r, g, b, a],
// "texture": path, "textureScale": [u, v], "textureOffset": [u, v],
// "emission": [r, g, b], "blend": "Opaque"|"Cutout"|"Transparent"|"Additive",
// "lit": bool, "doubleSided": bool}. Equal descriptions share one mesh or
// one material within a context, so a hundred walls of one look are one
// material.
#include "content/loader/component_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bh::engine {
class GameContext;
}

namespace bh::content {

// Null (after ctx.fieldError) when the description does not fit.
render::MeshPtr readMesh(engine::GameContext& context, const Json& v, FieldContext& ctx);
render::MaterialPtr readMaterial(engine::GameContext& context, const Json& v, FieldContext& ctx);
render::TexturePtr readTexture(engine::GameContext& context, const Json& v, FieldContext& ctx);

}  // namespace bh::content

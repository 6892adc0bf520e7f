#pragma once
// Procedural meshes, all centred on the origin like the engine's built-in
// shapes: box 1 x 1 x 1, sphere of diameter 1, cylinder and capsule 2 high
// with diameter 1, plane 10 x 10 facing up, quad 1 x 1 facing -z (towards a
// camera looking along +z).
#include "platform/render/mesh.h"

namespace bh::render {

MeshPtr makeBox(glm::vec3 size = glm::vec3(1.0f));
MeshPtr makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr makeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
MeshPtr makePlane(float size = 10.0f, int subdivisions = 10);
MeshPtr makeQuad(float width = 1.0f, float height = 1.0f);

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };
MeshPtr makePrimitive(PrimitiveType type);

}  // namespace bh::render

#pragma once
// One frame of the 3D scene as plain data: what the render components hand
// to a Renderer. Nothing here refers to game objects, so the GL backend can
// be driven (and tested) without the engine.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"

namespace bh::render {

class Camera;

enum class ClearFlags : std::uint8_t {
  Skybox,      // the sky gradient, and depth
  SolidColor,  // clearColor, and depth
  DepthOnly,   // keeps the colour of the cameras before (weapon camera over the player camera)
  Nothing,
};

struct CameraView {
  const Camera* source = nullptr;  // the component, to match world-space interface lists; may be null
  glm::mat4 view{1.0f};            // world to GL view space (right-handed, looking along -z)
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  float fieldOfView = 60.0f;       // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y (from bottom-left), width, height, as fractions
  ClearFlags clear = ClearFlags::Skybox;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn (bit n = layer n)
  float depth = 0.0f;              // lower draws first
  bool orthographic = false;
  float orthographicSize = 5.0f;   // half height in world units
};

struct DirectionalLight {
  bool enabled = false;
  glm::vec3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels (world)
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
  bool castShadows = true;
  float shadowStrength = 0.8f;     // 0: shadows invisible, 1: only ambient in shadow
  float shadowBias = 0.002f;
  float shadowNormalBias = 0.02f;  // world units along the normal
  std::optional<ShadowQuality> shadowResolution;  // empty: the renderer's quality setting
};

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  glm::mat4 model{1.0f};
  std::uint32_t layerBit = 1u;     // 1 << layer
  bool castShadows = true;
  bool receiveShadows = true;
};

// Camera-facing quads (particles, billboard sprites).
struct Billboard {
  glm::vec3 position{0.0f};
  glm::vec2 size{1.0f};
  float rotation = 0.0f;           // degrees around the view axis
  glm::vec4 color{1.0f};
};

struct BillboardBatch {
  std::vector<Billboard> billboards;
  std::shared_ptr<const Material> material;  // texture, blend mode; colour multiplies each billboard
  std::uint32_t layerBit = 1u;
};

// A polyline drawn as a camera-facing ribbon (tracers).
struct LineDraw {
  std::vector<glm::vec3> points;   // world space
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  std::shared_ptr<const Material> material;  // null: additive white
  std::uint32_t layerBit = 1u;
};

struct RenderFrame {
  std::vector<CameraView> cameras;
  DirectionalLight light;
  glm::vec3 ambient{0.35f, 0.37f, 0.42f};
  glm::vec3 skyTop{0.36f, 0.55f, 0.82f};
  glm::vec3 skyHorizon{0.78f, 0.84f, 0.90f};
  std::vector<MeshDraw> meshes;
  std::vector<BillboardBatch> billboards;
  std::vector<LineDraw> lines;

  void clear() {
    cameras.clear();
    meshes.clear();
    billboards.clear();
    lines.clear();
    light.enabled = false;
  }
};

// View and projection helpers shared by the camera component and tests.
// The world is left-handed (x right, y up, z forward); GL view space looks
// along -z, so the view matrix mirrors z.
glm::mat4 viewMatrixFrom(const glm::mat4& cameraToWorld);
glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
glm::mat4 orthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);
// The camera's projection for a viewport of the given aspect (width / height).
glm::mat4 projectionFor(const CameraView& camera, float aspect);

}  // namespace bh::render

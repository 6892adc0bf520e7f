#pragma once
// A model as loaded from a glTF 2.0 file: a tree of named nodes carrying
// meshes with materials and textures, skins (joints and inverse bind
// matrices) and animation clips keyed by node path. Plain, immutable data,
// in the engine's left-handed, y-up, +z-forward world (glTF's x axis is
// mirrored on import), shared by every object that shows the model.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/animation_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bh::render {

// Up to four joints per vertex, as indices into the skin's joint list.
struct SkinWeights {
  std::vector<glm::uvec4> joints;
  std::vector<glm::vec4> weights;  // normalised to a sum of 1
};

struct ModelPrimitive {
  MeshPtr mesh;            // the bind pose for a skinned primitive
  MaterialPtr material;
  SkinWeights skinWeights; // empty unless the primitive is skinned
};

struct ModelNode {
  std::string name;        // unique among its siblings
  int parent = -1;
  std::vector<int> children;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<ModelPrimitive> primitives;
  int skin = -1;           // index into ModelAsset::skins for a skinned mesh
};

struct ModelSkin {
  std::vector<int> joints;               // node indices
  std::vector<glm::mat4> inverseBind;    // one per joint
};

struct ModelAsset {
  std::string source;                    // the file, for messages
  std::vector<ModelNode> nodes;
  std::vector<int> roots;                // nodes of the shown scene without a parent
  std::vector<ModelSkin> skins;
  std::vector<AnimationClipPtr> clips;   // tracks keyed by node path below the model's root
  bool fallback = false;                 // the stand-in shown for a file that did not load

  // "A/B/C" for a node below the roots.
  std::string pathOf(int node) const;
  int findNode(const std::string& name) const;
  std::size_t triangleCount() const;
};

using ModelAssetPtr = std::shared_ptr<const ModelAsset>;

struct ModelLoadResult {
  ModelAssetPtr model;   // null on failure
  std::string error;     // names the file and what is wrong with it
};

// Reads a .glb (binary) or .gltf (JSON with external or embedded buffers)
// file. Never throws; a bad file gives an error naming it.
ModelLoadResult loadModelFile(const std::string& path);
// The same from bytes in memory; `name` stands for the file in messages and
// `baseDir` resolves external buffers and images of a .gltf.
ModelLoadResult loadModelFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                    const std::string& baseDir = {});

// A bright magenta box, shown where a model could not be loaded so that the
// hole is seen, not missed.
ModelAssetPtr fallbackModel(const std::string& source);

}  // namespace bh::render

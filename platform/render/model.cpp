/*
 * Walks a model's flat node array by index to name, find and count things, and builds a complete
 * one-node asset for use when loading fails.
 */
#include "platform/render/model.h"

#include "platform/render/primitives.h"

namespace bh::render {

// Climbs parent links, prepending names: C under B under A grows "C", "B/C", "A/B/C". A negative
// node gives an empty path; other indices must be in range.
std::string ModelAsset::pathOf(int node) const {
  std::string path;
  for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
    path = path.empty() ? nodes[static_cast<size_t>(n)].name : nodes[static_cast<size_t>(n)].name + "/" + path;
  return path;
}

// Names are unique only among siblings, so with duplicates the lowest index wins.
int ModelAsset::findNode(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

std::size_t ModelAsset::triangleCount() const {
  std::size_t n = 0;
  for (const ModelNode& node : nodes)
    for (const ModelPrimitive& p : node.primitives) n += p.mesh ? p.mesh->triangleCount() : 0;
  return n;
}

ModelAssetPtr fallbackModel(const std::string& source) {
  auto asset = std::make_shared<ModelAsset>();
  asset->source = source;
  asset->fallback = true;
  ModelNode node;
  node.name = "MissingModel";
  node.position = glm::vec3(0.0f, 0.25f, 0.0f);
  auto material = std::make_shared<Material>();
  material->name = "MissingModel";
  material->color = glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
  material->emission = glm::vec3(0.6f, 0.0f, 0.6f);
  node.primitives.push_back({makeBox(glm::vec3(0.5f)), material, {}});
  asset->nodes.push_back(std::move(node));
  // Index 0 is the node just added, whose parent stays -1.
  asset->roots.push_back(0);
  return asset;
}

}  // namespace bh::render

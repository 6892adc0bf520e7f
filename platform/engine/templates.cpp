/*
 * Builds object trees from registered builder functions. Both instantiate overloads hold back
 * activation, let build create, fill and parent the root, and then set its pose, so component
 * callbacks start with the final placement.
 */
#include "platform/engine/templates.h"

#include "platform/engine/context.h"

namespace bh::engine {

void Templates::add(std::string path, Builder build) { templates_[std::move(path)] = std::move(build); }

bool Templates::has(std::string_view path) const { return templates_.find(path) != templates_.end(); }

std::vector<std::string> Templates::paths() const {
  std::vector<std::string> out;
  for (const auto& [path, build] : templates_) out.push_back(path);
  return out;
}

GameObject* Templates::build(std::string_view path, Transform* parent) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    context_.log().error(fmt::format("Template \"{}\" not found", path));
    return nullptr;
  }
  const Builder builder = it->second;  // the builder may add templates
  const size_t slash = path.rfind('/');
  // "Weapons/SMG_01" names the root "SMG_01"; a path without a slash, such as "Player", is used
  // whole.
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  GameObject& root = context_.createObject(name);
  if (builder) builder(root);
  // Passing false keeps the local values the builder gave the root instead of preserving its world
  // pose.
  if (parent) root.transform().setParent(parent, false);
  return &root;
}

GameObject* Templates::instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent) {
  auto scope = context_.deferActivation();  // onCreate after the copy is built and placed
  GameObject* root = build(path, parent);
  // Must follow the parenting in build, because world values are converted to local ones through
  // the parent.
  if (root) root->transform().setPositionAndRotation(position, rotation);
  return root;
}

GameObject* Templates::instantiate(std::string_view path, Transform& parent) {
  auto scope = context_.deferActivation();
  GameObject* root = build(path, &parent);
  if (root) {
    // Overwrites any root position and rotation set by the builder, but leaves its scale.
    root->transform().setLocalPosition(Vec3{0.f});
    root->transform().setLocalRotation(identityRotation());
  }
  return root;
}

}  // namespace bh::engine

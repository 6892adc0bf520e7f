#pragma once
// Templates ("prefabs") by resource path, e.g. "Player", "Robot", "Weapons/SMG_01".

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace bh::engine {

class GameContext;
class GameObject;
class Transform;

class Templates {
 public:
  using Builder = std::function<void(GameObject& root)>;

  explicit Templates(GameContext& context) : context_(context) {}

  // Adds or replaces the template at `path`. The builder fills a fresh root
  // object (named after the last path segment): components, fields, children.
  void add(std::string path, Builder build);
  bool has(std::string_view path) const;
  std::vector<std::string> paths() const;

  // Creates a copy at a world position and rotation, optionally as a child of
  // `parent`. onCreate/onEnable of its components run after the builder has
  // finished and the copy is placed. Unknown paths give nullptr and an error
  // in the log.
  GameObject* instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* instantiate(std::string_view path) { return instantiate(path, Vec3{0.f}, identityRotation()); }
  // Copy placed at the parent's origin (local position zero, identity local rotation).
  GameObject* instantiate(std::string_view path, Transform& parent);

 private:
  GameObject* build(std::string_view path, Transform* parent);

  GameContext& context_;
  std::map<std::string, Builder, std::less<>> templates_;
};

}  // namespace bh::engine

/*
 * Keeps the list of scenes by build index and swaps the active one. A load request only records an
 * index in pending_. runPendingLoad() later consumes it: it clears out the old roots, runs the
 * builder, then raises sceneLoaded. The searches read the context's object list and tag lists
 * directly, so they hold no state of their own here.
 */
#include "platform/engine/scene.h"

#include "platform/engine/context.h"

namespace bh::engine {

SceneManager::SceneManager(GameContext& context) : context_(context) {
  // Builders start out null, and a scene without one still loads: the old roots go, nothing is
  // built, and sceneLoaded is raised.
  registerScene(kSceneMenu, "Menu", nullptr);
  registerScene(kSceneLobby, "Lobby", nullptr);
  registerScene(kSceneTestLab, "TestLab", nullptr);
  registerScene(kSceneYfelCorp, "YfelCorp", nullptr);
}

void SceneManager::registerScene(int buildIndex, std::string name, Builder build) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(build)};
}

bool SceneManager::setBuilder(int buildIndex, Builder build) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    context_.log().error(fmt::format("Scene with build index {} is not in the build list", buildIndex));
    return false;
  }
  it->second.build = std::move(build);
  return true;
}

std::optional<SceneInfo> SceneManager::scene(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) return std::nullopt;
  return SceneInfo{buildIndex, it->second.name};
}

bool SceneManager::hasBuilder(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  return it != scenes_.end() && static_cast<bool>(it->second.build);
}

// Walks the map in index order, so if two entries share a name the lowest build index wins.
std::optional<SceneInfo> SceneManager::scene(std::string_view name) const {
  for (const auto& [index, entry] : scenes_)
    if (entry.name == name) return SceneInfo{index, entry.name};
  return std::nullopt;
}

bool SceneManager::loadScene(int buildIndex) {
  if (!scenes_.contains(buildIndex)) {
    context_.log().error(fmt::format("Scene with build index {} is not in the build list", buildIndex));
    return false;
  }
  pending_ = buildIndex;
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  const auto info = scene(name);
  if (!info) {
    context_.log().error(fmt::format("Scene \"{}\" is not in the build list", name));
    return false;
  }
  pending_ = info->buildIndex;
  return true;
}

void SceneManager::runPendingLoad() {
  if (!pending_ || context_.shuttingDown_) return;
  const int index = *pending_;
  // Cleared before any callback can run, so a loadScene() made by the builder or a sceneLoaded
  // handler stays queued for the next call instead of being lost.
  pending_.reset();
  auto it = scenes_.find(index);
  if (it == scenes_.end()) return;
  const Builder build = it->second.build;  // the builder may change the build list
  active_ = SceneInfo{index, it->second.name};

  // Only roots are tested, so persistent_ counts on the root alone and a child shares its root's
  // fate.
  for (const auto& o : context_.objects_)
    if (!o->removed_ && !o->transform().parent() && !o->persistent_) context_.destroy(*o);
  context_.runDestruction();
  {
    // The inner block ends the deferral before sceneLoaded is raised, so handlers run after the
    // builder's objects have been released for activation.
    auto scope = context_.deferActivation();
    if (build) build(context_);
  }
  const SceneInfo loaded = active_;
  sceneLoaded_.raise(loaded);
}

GameObject* SceneManager::find(std::string_view name) const {
  for (const auto& o : context_.objects_)
    if (!o->destroyRequested_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

// Takes the first eligible object in the tag's list. With no list, only "Untagged" falls back to
// scanning all objects; another tag gives null at once.
GameObject* SceneManager::findWithTag(std::string_view tag) const {
  if (const std::vector<GameObject*>* list = context_.tagged(tag)) {
    for (GameObject* o : *list)
      if (!o->destroyRequested_ && o->activeInHierarchy_) return o;
    return nullptr;
  }
  if (tag != "Untagged") return nullptr;
  for (const auto& o : context_.objects_)
    if (!o->destroyRequested_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

// includeInactive lifts only the activity test; objects whose destruction was requested stay out
// either way.
std::vector<GameObject*> SceneManager::findGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  if (const std::vector<GameObject*>* list = context_.tagged(tag)) {
    for (GameObject* o : *list)
      if (!o->destroyRequested_ && (includeInactive || o->activeInHierarchy_)) out.push_back(o);
    return out;
  }
  if (tag != "Untagged") return out;
  for (const auto& o : context_.objects_)
    if (!o->removed_ && !o->destroyRequested_ && (includeInactive || o->activeInHierarchy_) && o->tag_ == tag)
      out.push_back(o.get());
  return out;
}

}  // namespace bh::engine

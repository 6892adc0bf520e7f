#pragma once
// Scenes by build index. Loading a scene (deferred to the end of the frame)
// destroys every object whose root is not persistent, runs the scene's
// builder and then raises sceneLoaded.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace bh::engine {

class GameContext;
class GameObject;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  bool operator==(const SceneInfo&) const = default;
};

// The build list every context starts with; content registers the builders.
inline constexpr int kSceneMenu = 0;
inline constexpr int kSceneLobby = 1;
inline constexpr int kSceneTestLab = 2;
inline constexpr int kSceneYfelCorp = 3;

class SceneManager {
 public:
  using Builder = std::function<void(GameContext&)>;

  explicit SceneManager(GameContext& context);

  // Adds or replaces the scene at buildIndex. Objects the builder creates get
  // their onCreate/onEnable calls after the builder returns, so the builder can
  // set fields first.
  void registerScene(int buildIndex, std::string name, Builder build);
  // Replaces only the builder of a listed scene; false (and an error in the
  // log) when the index is not in the build list.
  bool setBuilder(int buildIndex, Builder build);
  std::optional<SceneInfo> scene(int buildIndex) const;
  // Whether the scene at buildIndex has a builder (its content is installed).
  bool hasBuilder(int buildIndex) const;
  std::optional<SceneInfo> scene(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }

  // Deferred to the end of the current (or next) frame; a later request in
  // the same frame replaces an earlier one. Unknown scenes are refused with
  // an error in the log and false.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  bool loadPending() const { return pending_.has_value(); }

  // {-1, ""} until the first load.
  const SceneInfo& activeScene() const { return active_; }
  Event<SceneInfo>& sceneLoaded() { return sceneLoaded_; }

  // Searches over the objects active in the hierarchy and not being
  // destroyed, in scene order (the order of creation).
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  // Called by the context at the end of a frame.
  void runPendingLoad();

 private:
  // Whether a search by type returns this component (its object live and,
  // unless asked otherwise, active).
  static bool foundBySearch(const Component& c, bool includeInactive);
  struct Entry {
    std::string name;
    Builder build;
  };
  GameContext& context_;
  std::map<int, Entry> scenes_;
  std::optional<int> pending_;
  SceneInfo active_;
  Event<SceneInfo> sceneLoaded_;
};

}  // namespace bh::engine

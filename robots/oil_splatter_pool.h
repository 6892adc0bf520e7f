#pragma once
// A small pool of oil-splatter decals for the robots' hit effects, until
// the match scene's local object pool of the weapons takes this over. It
// lives on a scene object of its own, made on first use, so it goes with
// the scene. A decal is free while it is inactive; a shown decal goes back
// to the pool by itself after `oilSplatterLifetime` seconds.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class OilSplatterPool : public engine::Component {
 public:
  // The pool of the context's current scene, created on first use.
  static OilSplatterPool& of(engine::GameContext& context);

  // Template of a decal; when it is not registered a flat dark decal is built.
  std::string oilSplatter = "Effects/OilSplatter";
  int pooledOilSplatterAmount = 15;
  bool oilSplatterWillGrow = false;
  float oilSplatterLifetime = 12.f;
  float decalSize = 0.6f;

  // A free decal (inactive; the caller places and activates it), or null
  // when all are showing and the pool may not grow.
  engine::GameObject* GetPooledObject();
  size_t size() const { return pooled_.size(); }

  void onCreate() override;
  void onUpdate() override;

 private:
  engine::GameObject* makeDecal();

  struct Entry {
    engine::Ref<engine::GameObject> object;
    double shownAt = 0;
    bool wasActive = false;
  };
  std::vector<Entry> pooled_;
};

}  // namespace bh

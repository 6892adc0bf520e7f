#pragma once
// Shows a model on an object: the model's node tree becomes child objects
// (named as the nodes, on the object's layer) with mesh renderers, skinned
// meshes follow their joint objects, and the model's animation clips join
// the Animation component of the object or of its nearest ancestor that has
// one (a new one on the object otherwise), their paths made relative to it.
// The existing triggers then play the model's clips by name. A clip the
// Animation already has under the same name keeps its length and gains the
// model's tracks (a gun's reload clip, whose length is the reload time,
// also drops the model's magazine).
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/model.h"

namespace bh::engine {
class GameObject;
}

namespace bh::render {

class Animation;

class ModelInstance final : public engine::Component {
 public:
  // Loads `path` from the context's model library (the fallback box when it
  // cannot) and builds it below the object. A second call replaces the
  // first model's objects and clips.
  void load(std::string_view path);
  void show(ModelAssetPtr model);

  // Clips played in a loop (a glTF file does not say).
  void setLoopingClips(std::vector<std::string> names);

  const ModelAssetPtr& model() const { return model_; }
  const std::string& path() const { return path_; }
  bool isFallback() const { return model_ && model_->fallback; }
  // The object built for a node of the model, or null.
  engine::GameObject* nodeObject(std::string_view nodeName) const;
  Animation* animation() const { return animation_.get(); }
  const std::vector<std::string>& clipNames() const { return clipNames_; }

 private:
  void clear();
  void applyWrapModes();

  ModelAssetPtr model_;
  std::string path_;
  std::vector<engine::Ref<engine::GameObject>> nodes_;  // by node index
  engine::Ref<Animation> animation_;
  std::vector<std::string> clipNames_;                             // added by the model
  std::vector<std::pair<std::string, AnimationClipPtr>> extended_;  // clips it extended, as they were
  std::vector<std::string> looping_;
};

}  // namespace bh::render

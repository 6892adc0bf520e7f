/*
 * Builds a model's objects and clips under one component and can take them down again. load()
 * fetches an asset and passes it to show(), which first runs clear(), then creates the node
 * objects, attaches renderers, and merges clips into an Animation. What was built is remembered in
 * nodes_, clipNames_ and extended_, and clear() undoes exactly that. The asset is shared, so clips
 * are copied before they are changed.
 */
#include "platform/render/model_instance.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_library.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bh::render {

namespace {

// The path from `ancestor` down to `object` ("" when they are the same).
std::string pathBetween(const engine::GameObject& ancestor, const engine::GameObject& object) {
  std::string path;
  // Climbs from the object and puts each name in front, so Mag under Body under the ancestor gives
  // "Body/Mag". If the ancestor is not above the object, the path runs up to the topmost parent.
  for (const engine::Transform* t = &object.transform(); t && &t->gameObject() != &ancestor; t = t->parent())
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

void ModelInstance::load(std::string_view path) {
  path_ = std::string(path);
  show(ModelLibrary::of(context()).load(path, log()));
}

void ModelInstance::clear() {
  // Only built objects still directly under this one are destroyed here; a model root that was
  // moved to another parent is left alone.
  for (auto& n : nodes_)
    if (engine::GameObject* o = n.get(); o && o->transform().parent() == &transform()) engine::destroy(*o);
  nodes_.clear();
  if (Animation* a = animation_.get()) {
    // Clips this model added are removed, while those it extended are handed back in their
    // original form under the same name. Both lists are emptied afterwards, so a second clear()
    // changes nothing.
    for (const std::string& name : clipNames_) a->removeClip(name);
    for (auto& [name, clip] : extended_) a->addClip(clip, name);
  }
  clipNames_.clear();
  extended_.clear();
}

void ModelInstance::show(ModelAssetPtr model) {
  clear();
  model_ = std::move(model);
  if (!model_) return;
  engine::GameContext& ctx = context();
  const int layer = gameObject().layer();
  // One slot per model node, null until built, so joint indices and nodeObject() can use the
  // model's own node numbers.
  nodes_.assign(model_->nodes.size(), {});
  // Parents before children: walk down from the roots.
  std::vector<std::pair<int, engine::Transform*>> todo;
  // Pushed in reverse because the list is used as a stack: roots 0 and 3 go in as 3, 0 and come
  // out as 0, 3. Children are pushed the same way, which keeps siblings in model order.
  for (auto it = model_->roots.rbegin(); it != model_->roots.rend(); ++it) todo.emplace_back(*it, &transform());
  while (!todo.empty()) {
    auto [index, parent] = todo.back();
    todo.pop_back();
    const ModelNode& node = model_->nodes[static_cast<size_t>(index)];
    engine::GameObject& o = ctx.createObject(node.name, parent);
    o.setLayer(layer);
    o.transform().setLocalPosition(node.position);
    o.transform().setLocalRotation(node.rotation);
    o.transform().setLocalScale(node.scale);
    nodes_[static_cast<size_t>(index)] = engine::makeRef(o);
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) todo.emplace_back(*c, &o.transform());
  }
  // Meshes once every node exists, since a skin's joints may be anywhere.
  for (size_t i = 0; i < model_->nodes.size(); ++i) {
    const ModelNode& node = model_->nodes[i];
    engine::GameObject* o = nodes_[i].get();
    if (!o) continue;  // not below a root of the shown scene
    for (const ModelPrimitive& p : node.primitives) {
      if (node.skin >= 0 && !p.skinWeights.joints.empty()) {
        const ModelSkin& skin = model_->skins[static_cast<size_t>(node.skin)];
        std::vector<engine::Ref<engine::GameObject>> joints;
        // A joint outside the shown scene stays a null reference; its slot must be kept so that
        // joint numbers still match the inverse bind matrices.
        for (int j : skin.joints) joints.push_back(nodes_[static_cast<size_t>(j)]);
        o->addComponent<SkinnedMeshRenderer>().setup(p, std::move(joints), skin.inverseBind);
      } else {
        o->addComponent<MeshRenderer>(p.mesh, p.material);
      }
    }
  }
  if (model_->clips.empty()) return;
  Animation* anim = gameObject().getComponentInParent<Animation>(true);
  if (!anim) anim = &gameObject().addComponent<Animation>();
  animation_ = engine::makeRef(*anim);
  const std::string prefix = pathBetween(anim->gameObject(), gameObject());
  for (const AnimationClipPtr& src : model_->clips) {
    // Work on a copy: the paths below depend on where this instance sits, and other instances
    // share the source clip.
    auto clip = std::make_shared<AnimationClip>(*src);
    // With the Animation on a parent and this object named Body, track "Mag" becomes "Body/Mag",
    // and the empty path, meaning this object, becomes "Body".
    if (!prefix.empty())
      for (TransformTrack& t : clip->tracks) t.path = t.path.empty() ? prefix : prefix + "/" + t.path;
    const AnimationState* existing = anim->state(clip->name);
    if (existing && existing->clip) {
      // A clip the object already has (a gun's reload, whose length is the
      // reload time): the model's parts move within it, its length stays.
      auto merged = std::make_shared<AnimationClip>(*existing->clip);
      // A model track replaces the existing track with the same path, and others are appended.
      // Paths must already carry the prefix for this comparison to work.
      for (TransformTrack& t : clip->tracks) {
        auto same = std::find_if(merged->tracks.begin(), merged->tracks.end(),
                                 [&](const TransformTrack& m) { return m.path == t.path; });
        if (same != merged->tracks.end()) *same = std::move(t);
        else merged->tracks.push_back(std::move(t));
      }
      // Set after the tracks are merged: a 2 second clip given 3 seconds of model keys still lasts
      // 2 seconds.
      merged->setLength(existing->clip->length());
      extended_.emplace_back(clip->name, existing->clip);
      anim->addClip(std::move(merged), clip->name);
      continue;
    }
    clipNames_.push_back(clip->name);
    anim->addClip(std::move(clip));
  }
  // Applies names given before the model was loaded; setLoopingClips() covers those given later,
  // so either order works.
  applyWrapModes();
}

void ModelInstance::setLoopingClips(std::vector<std::string> names) {
  looping_ = std::move(names);
  applyWrapModes();
}

void ModelInstance::applyWrapModes() {
  Animation* a = animation_.get();
  if (!a) return;
  for (const std::string& name : looping_)
    if (AnimationState* s = a->state(name)) s->wrapMode = WrapMode::Loop;
}

engine::GameObject* ModelInstance::nodeObject(std::string_view nodeName) const {
  if (!model_) return nullptr;
  // The first node with the name wins, and the result is null if that node was not built, even
  // when a later one shares its name.
  for (size_t i = 0; i < model_->nodes.size(); ++i)
    if (model_->nodes[i].name == nodeName) return nodes_[i].get();
  return nullptr;
}

}  // namespace bh::render

/*
 * Works out whether an object is active from its own flag, its held state and its parent, and
 * passes each change on to its components and then its children. Components attached later join in
 * at the object's current state. Tags, registration and destruction go through the context.
 */
#include "platform/engine/context.h"

namespace bh::engine {

GameObject::GameObject(GameContext& context, uint64_t id, std::string name)
    : context_(&context),
      id_(id),
      name_(std::move(name)),
      transform_(*this),
      token_(std::make_shared<detail::AliveToken>()) {}

// The token is shared, so its holders can still read the flag after the object is gone.
GameObject::~GameObject() { token_->alive = false; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  context_->retag(*this, tag);
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    context_->log().error(fmt::format("Layer {} for \"{}\" is outside 0-31", layer, name_));
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  refreshActivation();
}

void GameObject::refreshActivation() {
  if (removed_) return;
  const Transform* parent = transform_.parent_;
  // An object with activeSelf_ true under an inactive parent stays inactive, and turns active when
  // the parent's refresh reaches it.
  const bool now = activeSelf_ && !held_ && (!parent || parent->object_->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // A hook may flip the object back; then the nested refresh has done the rest.
    if (now) {
      // The size is read again at each step because a hook may attach components.
      for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) components_[i]->becameActive();
    } else {
      for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) components_[i]->becameInactive();
    }
  }
  if (transform_.children_.empty()) return;
  const std::vector<Transform*> children = transform_.children_;  // hooks may re-parent
  for (Transform* child : children)
    if (child->parent_ == &transform_) child->object_->refreshActivation();
}

void GameObject::attach(std::unique_ptr<Component> component, uint8_t hooks) {
  Component& c = *component;
  // These fields are set before registration and becameActive, since both may use them.
  c.object_ = this;
  c.token_ = std::make_shared<detail::AliveToken>();
  c.hooks_ = hooks;
  c.destroyRequested_ = destroyRequested_;  // goes with its dying object, unstarted
  components_.push_back(std::move(component));
  context_->registerComponent(c);
  if (activeInHierarchy_) c.becameActive();
}

void destroy(GameObject& object, float delay) { object.context().destroy(object, delay); }
void destroy(Component& component) { component.context().destroy(component); }

}  // namespace bh::engine

#pragma once
// Game objects and their transforms. Objects are created by the game context
// (GameContext::createObject, templates, scene builders), owned by it, and keep
// their address until their deferred destruction.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::engine {

class GameObject;
class GameContext;

// Position, rotation and scale of an object, relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *object_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markMoved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markMoved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markMoved();
  }
  Vec3 localEulerAngles() const { return bh::engine::eulerAngles(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = euler(degrees);
    markMoved();
  }

  // World space.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return bh::engine::eulerAngles(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(euler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q);
  // World scale, ignoring the skew that rotated, non-uniformly scaled parents give.
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  // Turns the object so that its +z points along `direction`.
  void setForward(Vec3 direction) { setRotation(lookRotation(direction, kUp)); }

  Mat4 localMatrix() const { return trs(localPosition_, localRotation_, localScale_); }
  // Changes whenever the cached world values are dropped (this transform or
  // an ancestor moved). A reader that also holds a cached value here (calls
  // localToWorld()) can tell by the number alone that nothing moved since.
  uint32_t moveStamp() const { return moveStamp_; }
  // World matrices are cached and recomputed only after this transform or
  // one of its ancestors moved, with the same arithmetic as computing them
  // afresh, so cached and fresh values are bit-identical.
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }  // rotation only
  Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 transformVector(Vec3 v) const;  // rotation and scale

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by name path ("Arm/Hand"), searching direct children at each step.
  Transform* find(std::string_view path) const;
  Transform& root();
  // True for this transform itself and for descendants of `other`.
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;

  // Re-parents (nullptr: to the scene root). With worldPositionStays the
  // world position, rotation and (as far as possible) scale are kept.
  // Parenting to oneself, a descendant or an object of another context is
  // refused with an error in the log.
  void setParent(Transform* parent, bool worldPositionStays = true);
  void detachChildren();

  void lookAt(Vec3 target, Vec3 worldUp = kUp);
  void lookAt(const Transform& target, Vec3 worldUp = kUp) { lookAt(target.position(), worldUp); }
  // Rotates by Euler angles, about local axes unless worldSpace.
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void rotate(Vec3 axis, float degrees, bool worldSpace = false);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Moves by `offset`, along local axes unless worldSpace.
  void translate(Vec3 offset, bool worldSpace = false);

 private:
  void rotateBy(Quat q, bool worldSpace);
  // The cached world values of this transform and its descendants are stale.
  // A stale transform's descendants are always stale too, so marking stops
  // at the first one that already is.
  void markMoved() {
    if (cached_ == 0) return;
    cached_ = 0;
    ++moveStamp_;
    for (Transform* c : children_) c->markMoved();
  }
  void setParentPointer(Transform* parent) {
    parent_ = parent;
    cached_ = 1;  // anything but 0, so markMoved walks the subtree
    markMoved();
  }

  friend class GameObject;
  friend class GameContext;
  GameObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  // Which of the world values below are current (kCached* bits).
  mutable uint8_t cached_ = 0;
  uint32_t moveStamp_ = 0;
  mutable Mat4 localToWorld_{1.f};
  mutable Mat4 worldToLocal_{1.f};
  mutable Quat rotation_{1.f, 0.f, 0.f, 0.f};
  mutable Vec3 lossyScale_{1.f};
};

namespace detail {
// True when T does not override the hook (so the engine need not call it).
template <class T>
constexpr bool keepsBaseUpdate =
    requires { requires std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>; };
template <class T>
constexpr bool keepsBaseFixedUpdate =
    requires { requires std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>; };
template <class T>
constexpr bool keepsBaseLateUpdate =
    requires { requires std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>; };
}  // namespace detail

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // 0..31; other values are refused with an error in the log.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameContext& context() const { return *context_; }
  // Unique within the context; never reused.
  uint64_t id() const { return id_; }

  // Constructs T(args...) on this object. On an object active in the
  // hierarchy onCreate and (if enabled) onEnable run before this returns.
  template <class T, class... A>
  T& addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    uint8_t hooks = 0;
    if constexpr (!detail::keepsBaseUpdate<T>) hooks |= Component::kUpdateHook;
    if constexpr (!detail::keepsBaseFixedUpdate<T>) hooks |= Component::kFixedUpdateHook;
    if constexpr (!detail::keepsBaseLateUpdate<T>) hooks |= Component::kLateUpdateHook;
    attach(std::move(component), hooks);
    return ref;
  }

  // Component queries skip components whose destruction was requested.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyRequested_)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    collect(out);
    return out;
  }
  // This object first, then its descendants depth-first; inactive objects
  // only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Transform* child : transform_.children_)
      if (T* t = child->object_->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->transform_.parent_ ? o->transform_.parent_->object_ : nullptr) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads. Only the root of a hierarchy decides: children go
  // with their root.
  void markPersistent() { persistent_ = true; }
  bool persistent() const { return persistent_; }
  // Destruction was requested (of this object or an ancestor).
  bool destroyed() const { return destroyRequested_; }
  std::shared_ptr<const detail::AliveToken> aliveToken() const { return token_; }

 private:
  friend class GameContext;
  friend class Transform;
  friend class Component;
  friend class SceneManager;

  GameObject(GameContext& context, uint64_t id, std::string name);
  void attach(std::unique_ptr<Component> component, uint8_t hooks);
  // Recomputes activeInHierarchy here and below, running the hooks of every change.
  void refreshActivation();

  template <class T>
  void collect(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyRequested_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    collect(out);
    for (const Transform* child : transform_.children_) child->object_->collectInChildren(out, includeInactive);
  }

  GameContext* context_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool held_ = false;  // created inside a deferred-activation scope that has not ended
  bool persistent_ = false;
  bool destroyRequested_ = false;
  bool removed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<detail::AliveToken> token_;
};

// Destroys the object (with its children) at the end of the frame, or once
// `delay` game seconds have passed: onDisable then onDestroy for each of its
// components, then removal. Refs read null afterwards.
void destroy(GameObject& object, float delay = 0.f);
// Destroys one component at the end of the frame.
void destroy(Component& component);

template <class T>
T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T>
std::vector<T*> Component::getComponents() const { return object_->getComponents<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
  return object_->getComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return object_->getComponentInParent<T>(includeInactive);
}

}  // namespace bh::engine

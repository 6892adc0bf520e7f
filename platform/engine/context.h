#pragma once
// The game context: one per client. It owns the clock, random numbers, log,
// scenes, templates, every object, and all class-wide state (the `current` /
// `Instance` singletons, class-wide events, static fields), so several clients
// can run side by side in one process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/system.h"
#include "platform/engine/templates.h"

namespace bh::engine {

namespace detail {
struct StateHolderBase {
  virtual ~StateHolderBase() = default;
};
template <class T>
struct StateHolder final : StateHolderBase {
  T value{};
};
struct SingletonSlotBase : StateHolderBase {
  virtual const void* address() const = 0;
  virtual void clear() = 0;
};
template <class T>
struct SingletonSlot final : SingletonSlotBase {
  T* ptr = nullptr;
  const void* address() const override { return static_cast<const void*>(ptr); }
  void clear() override { ptr = nullptr; }
};
// A small number per class of state, the same in every context of the
// process: where a context finds that state without hashing the type.
std::size_t nextStateNumber();
template <class T>
std::size_t stateNumber() {
  static const std::size_t number = nextStateNumber();
  return number;
}
}  // namespace detail

class GameContext {
 public:
  explicit GameContext(std::string name = "client", uint64_t seed = 1);
  // Destroys every object (onDisable, onDestroy), then the class-wide state
  // in the reverse order of its creation.
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  const std::string& name() const { return name_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  SceneManager& scenes() { return scenes_; }
  Templates& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return calls_; }

  // A new, active root object (or child of `parent`).
  GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Objects in scene order (creation order), active or not, excluding those
  // being destroyed unless includeDestroyed.
  std::vector<GameObject*> objects(bool includeDestroyed = false) const;
  size_t objectCount() const { return objects_.size(); }

  // While the returned scope lives, objects created in it get no lifecycle
  // calls; when it ends they are activated in creation order. Used by scene
  // builders and templates so fields can be set before onCreate.
  class [[nodiscard]] DeferredActivation {
   public:
    explicit DeferredActivation(GameContext& c) : context_(&c) { ++c.deferDepth_; }
    DeferredActivation(DeferredActivation&& o) noexcept : context_(std::exchange(o.context_, nullptr)) {}
    DeferredActivation(const DeferredActivation&) = delete;
    DeferredActivation& operator=(const DeferredActivation&) = delete;
    DeferredActivation& operator=(DeferredActivation&&) = delete;
    ~DeferredActivation() {
      if (context_) context_->endDeferredActivation();
    }

   private:
    GameContext* context_;
  };
  DeferredActivation deferActivation() { return DeferredActivation(*this); }

  // Class-wide state of type T, default-constructed on first use and
  // destroyed with the context.
  template <class T>
  T& state() {
    const std::size_t number = detail::stateNumber<T>();
    if (number < byNumber_.size() && byNumber_[number])
      return static_cast<detail::StateHolder<T>*>(byNumber_[number])->value;
    const std::type_index key(typeid(T));
    auto it = states_.find(key);
    if (it != states_.end()) return static_cast<detail::StateHolder<T>*>(it->second.get())->value;
    auto holder = std::make_unique<detail::StateHolder<T>>();
    T& value = holder->value;
    stateOrder_.push_back(holder.get());
    remember(number, holder.get());
    states_.emplace(key, std::move(holder));
    return value;
  }
  // The `current`/`Instance` slot of T: nullptr until something publishes
  // itself. A component published here is taken out again when destroyed.
  template <class T>
  T*& singleton() {
    const std::size_t number = detail::stateNumber<detail::SingletonSlot<T>>();
    if (number < byNumber_.size() && byNumber_[number])
      return static_cast<detail::SingletonSlot<T>*>(byNumber_[number])->ptr;
    const std::type_index key(typeid(detail::SingletonSlot<T>));
    auto it = states_.find(key);
    if (it != states_.end()) return static_cast<detail::SingletonSlot<T>*>(it->second.get())->ptr;
    auto slot = std::make_unique<detail::SingletonSlot<T>>();
    detail::SingletonSlot<T>& ref = *slot;
    stateOrder_.push_back(slot.get());
    singletonSlots_.push_back(slot.get());
    remember(number, slot.get());
    states_.emplace(key, std::move(slot));
    return ref.ptr;
  }

  // A routine not bound to any component; it ends with the context.
  RoutineHandle startRoutine(Routine routine) { return routines_.start(nullptr, std::move(routine)); }

  void addSystem(System* system);
  void removeSystem(System* system);

  // One frame of `realDeltaSeconds` (see docs/engine.md for the order).
  void frame(float realDeltaSeconds);
  // Tests: frames of exactly frameDt until `seconds` have passed (a shorter
  // last frame takes the remainder).
  void advance(float seconds, float frameDt = 1.f / 60.f);
  // Runs `frames` frames of frameDt.
  void step(int frames = 1, float frameDt = 1.f / 60.f);
  bool inFrame() const { return inFrame_; }

  void quit();
  bool quitting() const { return quitting_; }
  Event<>& quitRequested() { return quitRequested_; }

  // Deferred destruction (also via the free functions bh::engine::destroy).
  void destroy(GameObject& object, float delay = 0.f);
  void destroy(Component& component);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void registerComponent(Component& c);
  void queueStart(Component& c) { startQueue_.push_back(&c); }
  void endDeferredActivation();

  void advanceClock(float realDt);
  void runStarts();
  void runFixedSteps();
  template <class F>
  void runHook(const std::vector<Component*>& list, F&& call);
  template <class F>
  void forEachSystem(F&& call);
  // Finishes every requested destruction (repeating while hooks request more).
  void runDestruction();
  void finalizeComponent(Component& c);
  void forgetSingleton(Component& c);
  void compact();
  // The tag index: every tagged object not yet removed, by tag, in scene
  // order, so searches by tag visit only the objects that carry it.
  void retag(GameObject& object, std::string tag);
  void untag(GameObject& object);
  const std::vector<GameObject*>* tagged(std::string_view tag) const;
  // The type index: every component not yet finalized, by its exact class,
  // in scene order (by object, then in the object's own order), so searches
  // for a final class visit only its instances.
  void indexComponent(Component& c);
  const std::vector<Component*>* ofExactType(const std::type_info& type) const;

  std::string name_;
  Log log_;
  Clock clock_;
  Random random_;
  RoutineScheduler routines_;
  DelayedCalls calls_;
  SceneManager scenes_;
  Templates templates_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Components by the per-frame hooks they override, in order of creation.
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> objectDestroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> held_;
  std::vector<System*> systems_;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
  std::unordered_map<std::type_index, std::vector<Component*>> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<detail::StateHolderBase>> states_;
  // The same holders by their class's state number (null where not made).
  std::vector<detail::StateHolderBase*> byNumber_;
  void remember(std::size_t number, detail::StateHolderBase* holder) {
    if (number >= byNumber_.size()) byNumber_.resize(number + 1, nullptr);
    byNumber_[number] = holder;
  }
  std::vector<detail::StateHolderBase*> stateOrder_;
  std::vector<detail::SingletonSlotBase*> singletonSlots_;
  Event<> quitRequested_;

  uint64_t nextObjectId_ = 1;
  int deferDepth_ = 0;
  bool inFrame_ = false;
  bool quitting_ = false;
  bool shuttingDown_ = false;
  bool systemsRemoved_ = false;
};

// Both walk the context's objects in place: nothing they call creates or
// destroys objects. A final class has no subclasses, so its instances are
// exactly those in the type index.
inline bool SceneManager::foundBySearch(const Component& c, bool includeInactive) {
  const GameObject& o = c.gameObject();
  return !c.destroyed() && !o.removed_ && !o.destroyRequested_ && (includeInactive || o.activeInHierarchy_);
}

template <class T>
T* SceneManager::findObjectOfType(bool includeInactive) const {
  if constexpr (std::is_final_v<T>) {
    if (const std::vector<Component*>* list = context_.ofExactType(typeid(T)))
      for (Component* c : *list)
        if (foundBySearch(*c, includeInactive)) return static_cast<T*>(c);
    return nullptr;
  }
  for (const auto& o : context_.objects_)
    if (!o->removed_ && !o->destroyRequested_ && (includeInactive || o->activeInHierarchy_))
      if (T* t = o->template getComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneManager::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  if constexpr (std::is_final_v<T>) {
    if (const std::vector<Component*>* list = context_.ofExactType(typeid(T)))
      for (Component* c : *list)
        if (foundBySearch(*c, includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
  }
  for (const auto& o : context_.objects_)
    if (!o->removed_ && !o->destroyRequested_ && (includeInactive || o->activeInHierarchy_)) o->collect(out);
  return out;
}

}  // namespace bh::engine

#pragma once
// Components: the behaviours attached to game objects, driven by the engine
// through their lifecycle hooks (see docs/engine.md for the exact order).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/delayed_calls.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace bh::engine {

class GameObject;
class Transform;
class GameContext;
class Log;
class Random;
struct Clock;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The owner; valid from onCreate on (not inside the constructor).
  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  GameContext& context() const;
  Log& log() const;
  const Clock& clock() const;
  Random& random() const;
  const std::string& name() const;  // the object's name
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (between onEnable and onDisable).
  bool isActiveAndEnabled() const { return live_; }
  // Destruction was requested (of the component or of its object).
  bool destroyed() const { return destroyRequested_; }
  std::shared_ptr<const detail::AliveToken> aliveToken() const { return token_; }

  // Lifecycle hooks, all optional. onCreate runs once, as soon as the
  // component exists on an object active in the hierarchy (else when the
  // object first becomes active); onEnable/onDisable each time the component
  // starts/stops being enabled and active; onStart once, before its first
  // update; onDestroy once, at its deferred destruction, after onDisable.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Routines bound to this component; they end when it is destroyed or its
  // object is deactivated (disabling the component alone does not stop them).
  // Starting one on an inactive object logs an error and starts nothing.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();
  bool isRunning(RoutineHandle handle) const;

  // Delayed calls in game seconds; cancelled when the component is destroyed.
  CallHandle invoke(std::function<void()> fn, float delay);
  CallHandle invokeRepeating(std::function<void()> fn, float delay, float repeat);
  void cancelInvoke(CallHandle handle);
  void cancelAllInvokes();
  bool isInvoking(CallHandle handle) const;
  bool isInvoking() const;  // any call pending

  // Shortcuts to the owner's component queries (defined in object.h).
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class GameContext;
  friend class RoutineScheduler;
  friend class DelayedCalls;

  // Which per-frame hooks the concrete class overrides (others are skipped).
  enum HookBits : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };

  void becameActive();    // object now active in hierarchy (or attached to an active one)
  void becameInactive();  // object no longer active in hierarchy
  void enableNow();
  void queueStart();

  GameObject* object_ = nullptr;
  std::shared_ptr<detail::AliveToken> token_;
  uint32_t routineCount_ = 0;
  uint32_t invokeCount_ = 0;
  uint8_t hooks_ = kUpdateHook | kFixedUpdateHook | kLateUpdateHook;
  bool enabled_ = true;
  bool created_ = false;  // onCreate ran
  bool live_ = false;     // onEnable ran, onDisable not since
  bool started_ = false;  // onStart ran
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool finalized_ = false;  // onDisable/onDestroy done, awaiting removal
};

}  // namespace bh::engine

#include "platform/engine/object.h"  // the template shortcuts above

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
  // Runs onStart now if it has not run (the queued one is then skipped),
  // for a handler that may run before the first frame. Nothing before
  // onCreate or after destruction was requested.
  void startNow();
  bool started() const { return started_; }
  std::shared_ptr<const detail::AliveToken> aliveToken() const { return token_; }

  // Lifecycle hooks, all optional, and what a hook may count on:
  //
  // onCreate    once, as soon as the component exists on an object active in
  //             the hierarchy (else when the object first becomes active).
  //             There: its own fields as a scene or template set them, the
  //             other components of its object and the object's children
  //             (a builder activates a tree only when all of it is made),
  //             the context's class-wide state, templates and systems (the
  //             network, with its room when the client is in one). Not
  //             necessarily: the other objects of a scene being built.
  //             Look up partners on the own object and below here.
  // onEnable    each time the component starts being enabled and active:
  //             subscribe to events here (and leave them in onDisable).
  // onStart     once, before its first update (the next frame for one added
  //             during a frame). There: every object of the scene that was
  //             built with it, all created and enabled. Not necessarily:
  //             objects that come later (room objects of other clients, the
  //             local player, the score), so look those up when needed
  //             (TaggedPartner in partners.h). Look up partners on other
  //             objects here (findTagged in partners.h).
  // onUpdate, onFixedUpdate, onLateUpdate: each frame / fixed step / after
  //             the frame's updates, once started.
  // onDisable   each time it stops being enabled and active.
  // onDestroy   once, at its deferred destruction, after onDisable; the
  //             object's other components are still there (disabled).
  //
  // Events and remote calls can reach a component between onEnable and
  // onStart: a handler that needs what onStart sets up calls startNow().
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

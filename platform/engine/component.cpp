#include "platform/engine/component.h"

#include "platform/engine/context.h"

namespace bh::engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
GameContext& Component::context() const { return object_->context(); }
Log& Component::log() const { return object_->context().log(); }
const Clock& Component::clock() const { return object_->context().clock(); }
Random& Component::random() const { return object_->context().random(); }
const std::string& Component::name() const { return object_->name(); }
bool Component::compareTag(std::string_view tag) const { return object_->compareTag(tag); }

void Component::startNow() {
  if (started_ || !created_ || destroyRequested_) return;
  started_ = true;
  onStart();
}

// The context clears startQueued_ when it takes the entry. A component disabled by then is dropped
// unstarted, and its next enableNow() queues it again.
void Component::queueStart() {
  if (started_ || startQueued_) return;
  startQueued_ = true;
  object_->context().queueStart(*this);
}

void Component::enableNow() {
  live_ = true;
  onEnable();
  // onEnable may have disabled the component or deactivated its object again.
  if (live_) queueStart();
}

void Component::becameActive() {
  if (destroyRequested_) return;
  if (!created_) {
    created_ = true;
    onCreate();
  }
  // Everything is tested again because onCreate may have disabled, deactivated or destroyed the
  // component, or already enabled it through setEnabled(), which the live_ test catches.
  if (enabled_ && !live_ && !destroyRequested_ && object_->activeInHierarchy()) enableNow();
}

void Component::becameInactive() {
  if (live_) {
    live_ = false;
    onDisable();
  }
  // Outside the live_ test because a disabled component may still have routines running.
  object_->context().routines().stopAll(this);
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    // Before onCreate has run just the flag is stored; becameActive() reads it later.
    if (created_ && !live_ && !destroyRequested_ && object_->activeInHierarchy()) enableNow();
  } else if (live_) {
    live_ = false;
    onDisable();
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!object_->activeInHierarchy()) {
    log().error(fmt::format("Routine couldn't be started because the game object \"{}\" is inactive!",
                            object_->name()));
    return {};
  }
  return object_->context().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { object_->context().routines().stop(handle); }
void Component::stopAllRoutines() { object_->context().routines().stopAll(this); }
bool Component::isRunning(RoutineHandle handle) const { return object_->context().routines().isRunning(handle); }

CallHandle Component::invoke(std::function<void()> fn, float delay) {
  return object_->context().delayedCalls().schedule(this, std::move(fn), delay, -1.f);
}

CallHandle Component::invokeRepeating(std::function<void()> fn, float delay, float repeat) {
  // Keeps a negative interval apart from the -1 that invoke() passes for a call that does not
  // repeat.
  if (repeat < 0.f) repeat = 0.f;
  return object_->context().delayedCalls().schedule(this, std::move(fn), delay, repeat);
}

void Component::cancelInvoke(CallHandle handle) { object_->context().delayedCalls().cancel(handle); }
void Component::cancelAllInvokes() { object_->context().delayedCalls().cancelAll(this); }
bool Component::isInvoking(CallHandle handle) const { return object_->context().delayedCalls().isPending(handle); }
bool Component::isInvoking() const { return invokeCount_ > 0; }

}  // namespace bh::engine

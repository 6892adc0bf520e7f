#include "platform/engine/context.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace bh::engine {
GameContext::GameContext(std::string name, uint64_t seed)
    : name_(std::move(name)),
      log_(name_),
      random_(seed),
      routines_(clock_, log_),
      calls_(clock_, log_),
      scenes_(*this),
      templates_(*this) {}

GameContext::~GameContext() {
  shuttingDown_ = true;
  // Hooks of dying objects may create objects; give them a few rounds.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    for (auto& o : objects_)
      if (!o->transform_.parent_ && !o->removed_) {
        o->destroyRequested_ = false;  // force a fresh, complete request
        destroy(*o);
      }
    runDestruction();
  }
  routines_.stopEverything();
  updaters_.clear();
  fixedUpdaters_.clear();
  lateUpdaters_.clear();
  startQueue_.clear();
  held_.clear();
  objects_.clear();
  byType_.clear();
  byNumber_.clear();  // the holders go one by one below: look them up the slow way meanwhile
  for (auto it = stateOrder_.rbegin(); it != stateOrder_.rend(); ++it)
    for (auto& [key, holder] : states_)
      if (holder.get() == *it) {
        holder.reset();
        break;
      }
  states_.clear();
}

GameObject& GameContext::createObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name)));
  GameObject& o = *owned;
  objects_.push_back(std::move(owned));
  // While activation is deferred the object is noted here and endDeferredActivation() refreshes it
  // again once the hold is lifted.
  if (deferDepth_ > 0) {
    o.held_ = true;
    held_.push_back(&o);
  }
  if (parent) {
    o.transform_.setParent(parent, false);
    // A child added under a dying parent takes over the mark, so objects() leaves it out by
    // default from the start.
    if (o.transform_.parent_ && parent->object_->destroyRequested_) o.destroyRequested_ = true;
  }
  o.refreshActivation();
  return o;
}

namespace detail {
std::size_t nextStateNumber() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

namespace {
constexpr std::string_view kUntagged = "Untagged";
bool sceneOrder(const GameObject* a, const GameObject* b) { return a->id() < b->id(); }
}  // namespace

void GameContext::retag(GameObject& object, std::string tag) {
  untag(object);
  object.tag_ = std::move(tag);
  if (object.tag_ == kUntagged) return;
  // Object ids grow with creation, so id order is scene order.
  std::vector<GameObject*>& list = tagged_[object.tag_];
  list.insert(std::upper_bound(list.begin(), list.end(), &object, sceneOrder), &object);
}

void GameContext::untag(GameObject& object) {
  if (object.tag_ == kUntagged) return;
  auto it = tagged_.find(object.tag_);
  if (it == tagged_.end()) return;
  std::vector<GameObject*>& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), &object, sceneOrder);
  if (at != list.end() && *at == &object) list.erase(at);
}

void GameContext::indexComponent(Component& c) {
  // After every component of its object and of the objects made before it:
  // the object's own order is the order of attaching.
  std::vector<Component*>& list = byType_[std::type_index(typeid(c))];
  const uint64_t id = c.object_->id();
  list.insert(std::upper_bound(list.begin(), list.end(), id,
                               [](uint64_t objectId, const Component* other) { return objectId < other->object_->id(); }),
              &c);
}

const std::vector<Component*>* GameContext::ofExactType(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : &it->second;
}

const std::vector<GameObject*>* GameContext::tagged(std::string_view tag) const {
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? nullptr : &it->second;
}

std::vector<GameObject*> GameContext::objects(bool includeDestroyed) const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (!o->removed_ && (includeDestroyed || !o->destroyRequested_)) out.push_back(o.get());
  return out;
}

void GameContext::endDeferredActivation() {
  // Deferrals nest: with a depth of 2, the first call lowers it to 1 and returns, and the second
  // releases the objects.
  if (--deferDepth_ > 0) return;
  std::vector<GameObject*> held = std::move(held_);
  held_.clear();
  // Every hold is lifted before the first refresh, so hooks run by one object do not find the rest
  // of the group still held.
  for (GameObject* o : held) o->held_ = false;
  for (GameObject* o : held) o->refreshActivation();
}

void GameContext::addSystem(System* system) {
  if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
}

void GameContext::removeSystem(System* system) {
  auto it = std::find(systems_.begin(), systems_.end(), system);
  if (it == systems_.end()) return;
  *it = nullptr;  // the frame may be iterating
  systemsRemoved_ = true;
  // Outside a frame the empty slot can go at once; inside one it waits for the end of frame(),
  // because erasing would shift the entries under a running loop.
  if (!inFrame_) compact();
}

template <class F>
void GameContext::forEachSystem(F&& call) {
  // The size is read on each pass, so a system added by a callback is still called in the same
  // round.
  for (size_t i = 0; i < systems_.size(); ++i)
    if (System* s = systems_[i]) call(*s);
}

void GameContext::registerComponent(Component& c) {
  indexComponent(c);
  if (c.hooks_ & Component::kUpdateHook) updaters_.push_back(&c);
  if (c.hooks_ & Component::kFixedUpdateHook) fixedUpdaters_.push_back(&c);
  if (c.hooks_ & Component::kLateUpdateHook) lateUpdaters_.push_back(&c);
}

template <class F>
void GameContext::runHook(const std::vector<Component*>& list, F&& call) {
  const size_t n = list.size();  // components added meanwhile are not started yet
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->live_ && c->started_ && !c->destroyRequested_) {
      // The try block sits inside the loop so that one failing component does not cost the others
      // their hook.
      try {
        call(*c);
      } catch (const std::exception& e) {
        log_.error(fmt::format("Exception in a frame hook of \"{}\": {}", c->name(), e.what()));
      }
    }
  }
}

void GameContext::advanceClock(float realDt) {
  // The negated comparison also catches NaN, which would otherwise spread into every clock total.
  if (!(realDt >= 0.f) || std::isinf(realDt)) realDt = 0.f;
  Clock& c = clock_;
  ++c.frameCount;
  c.unscaledDeltaTime = realDt;
  c.realTime += realDt;
  // The limit applies before the scale: a 0.5 s stall with maxDeltaTime 0.1 and timeScale 2 gives
  // 0.2 game seconds, while realTime still grows by 0.5.
  const float dt = std::min(realDt, std::max(0.f, c.maxDeltaTime)) * std::max(0.f, c.timeScale);
  c.deltaTime = dt;
  c.frameTime += dt;
  c.time = c.frameTime;
  c.fixedAccumulator += dt;
}

void GameContext::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {  // onStart may queue more
    Component* c = startQueue_[i];
    // Cleared before the test, so a component skipped here because it is disabled can be queued
    // again later.
    c->startQueued_ = false;
    if (c->started_ || !c->live_ || c->destroyRequested_) continue;
    // Set before the hook runs, so disabling and re-enabling inside onStart does not queue a
    // second start.
    c->started_ = true;
    try {
      c->onStart();
    } catch (const std::exception& e) {
      log_.error(fmt::format("Exception in onStart of \"{}\": {}", c->name(), e.what()));
    }
  }
  startQueue_.clear();
}

void GameContext::runFixedSteps() {
  Clock& c = clock_;
  // Read once, so a hook that changes fixedDeltaTime affects the steps of the next frame, not
  // those of this loop.
  const float fixedDt = c.fixedDeltaTime;
  if (!(fixedDt > 0.f)) return;
  const double step = fixedDt;
  const float frameDt = c.deltaTime;
  // The tolerance absorbs float rounding so that 0.06 s of frames runs 3 steps of 0.02 s.
  while (c.fixedAccumulator + 1e-7 >= step) {
    // The tolerance can admit a step slightly larger than what is left, hence the floor at zero. A
    // 0.05 s frame with 0.02 s steps runs two and carries 0.01 s over.
    c.fixedAccumulator = std::max(0.0, c.fixedAccumulator - step);
    c.fixedTime += step;
    ++c.fixedStepCount;
    c.inFixedStep = true;
    c.time = c.fixedTime;
    c.deltaTime = fixedDt;
    forEachSystem([](System& s) { s.beforeFixedStep(); });
    runHook(fixedUpdaters_, [](Component& comp) { comp.onFixedUpdate(); });
    routines_.resumeFixedStep();
    forEachSystem([](System& s) { s.afterFixedStep(); });
  }
  // Puts the frame's own time and delta back, which onUpdate and the later stages expect.
  c.inFixedStep = false;
  c.time = c.frameTime;
  c.deltaTime = frameDt;
}

void GameContext::frame(float realDeltaSeconds) {
  if (inFrame_) {
    log_.error("frame() called from inside a frame");
    return;
  }
  inFrame_ = true;
  // Clears the flag on every way out, including an exception from a system, which nothing in
  // frame() catches; otherwise each later frame would be refused.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inFrame_};

  advanceClock(realDeltaSeconds);
  forEachSystem([](System& s) { s.beforeFrame(); });
  // Starts come before the fixed steps and updates, so a component started here gets both in this
  // same frame. One enabled later in the frame waits for the next.
  runStarts();
  runFixedSteps();
  runHook(updaters_, [](Component& c) { c.onUpdate(); });
  calls_.runDue();
  routines_.resumeFrame();
  forEachSystem([](System& s) { s.afterUpdate(); });
  runHook(lateUpdaters_, [](Component& c) { c.onLateUpdate(); });
  forEachSystem([](System& s) { s.afterFrame(); });
  runDestruction();
  scenes_.runPendingLoad();
  compact();
}

void GameContext::advance(float seconds, float frameDt) {
  if (!(frameDt > 0.f)) {
    log_.error("advance() needs a positive frame time");
    return;
  }
  if (!(seconds > 0.f)) return;
  // The small addition lets a quotient such as 2.99999 count as 3 frames. With 0.25 s and 0.1 s
  // frames this gives 2, and the remaining 0.05 s runs as a shorter frame below.
  const long frames = static_cast<long>(std::floor(static_cast<double>(seconds) / frameDt + 1e-4));
  for (long i = 0; i < frames; ++i) frame(frameDt);
  const double rest = static_cast<double>(seconds) - static_cast<double>(frames) * frameDt;
  if (rest > 1e-6) frame(static_cast<float>(rest));
}

void GameContext::step(int frames, float frameDt) {
  for (int i = 0; i < frames; ++i) frame(frameDt);
}

void GameContext::quit() {
  if (quitting_) return;
  quitting_ = true;
  quitRequested_.raise();
}

void GameContext::destroy(GameObject& object, float delay) {
  if (&object.context() != this || object.removed_) return;
  if (delay > 0.f) {
    // The call holds a reference instead of a pointer because the object may be gone when the
    // delay ends. It has no owning component, so no component's destruction cancels it.
    calls_.schedule(
        nullptr,
        [this, target = makeRef(object)] {
          if (GameObject* o = target.get()) destroy(*o);
        },
        delay);
    return;
  }
  if (object.destroyRequested_) return;
  // Mark the whole hierarchy now so that searches and updates skip it.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    for (auto& c : o->components_) c->destroyRequested_ = true;
    for (Transform* t : o->transform_.children_) stack.push_back(t->object_);
  }
  // The root alone is queued; runDestruction() walks the children again and so includes those
  // attached after this point.
  objectDestroyQueue_.push_back(&object);
}

void GameContext::destroy(Component& component) {
  if (&component.context() != this || component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.push_back(&component);
}

void GameContext::forgetSingleton(Component& c) {
  // Casting to void yields the address of the complete object, which can differ from the Component
  // address under multiple inheritance.
  const void* address = dynamic_cast<const void*>(&c);
  for (detail::SingletonSlotBase* slot : singletonSlots_)
    if (slot->address() == address) slot->clear();
}

void GameContext::finalizeComponent(Component& c) {
  // Runs after every onDisable/onDestroy of the batch, so routines or calls
  // started from those hooks are cleared as well.
  routines_.stopAll(&c);
  calls_.cancelAll(&c);
  c.token_->alive = false;
  c.finalized_ = true;
  forgetSingleton(c);
}

template <class F>
static void guarded(Log& log, Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log.error(fmt::format("Exception in {} of \"{}\": {}", hook, c.name(), e.what()));
  }
}

void GameContext::runDestruction() {
  while (!objectDestroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    std::vector<GameObject*> roots = std::move(objectDestroyQueue_);
    objectDestroyQueue_.clear();

    // Everything dying in this round, parents before children. Nothing is
    // freed until the hooks of the whole round have run.
    std::vector<GameObject*> dying;
    for (GameObject* root : roots) {
      if (root->removed_) continue;
      const size_t first = dying.size();
      root->removed_ = true;
      dying.push_back(root);
      for (size_t i = first; i < dying.size(); ++i)
        for (Transform* t : dying[i]->transform_.children_)
          if (!t->object_->removed_) {
            t->object_->removed_ = true;
            t->object_->destroyRequested_ = true;
            dying.push_back(t->object_);
          }
    }
    std::vector<Component*> victims;
    for (Component* c : comps)
      if (!c->finalized_ && !c->object_->removed_) victims.push_back(c);
    for (GameObject* o : dying)
      for (auto& c : o->components_)
        if (!c->finalized_) {
          c->destroyRequested_ = true;
          victims.push_back(c.get());
        }

    for (size_t i = 0; i < victims.size(); ++i) {
      Component& c = *victims[i];
      if (c.live_) {
        c.live_ = false;
        guarded(log_, c, "onDisable", [&] { c.onDisable(); });
      }
    }
    for (size_t i = 0; i < victims.size(); ++i) {
      Component& c = *victims[i];
      if (c.created_) guarded(log_, c, "onDestroy", [&] { c.onDestroy(); });
    }
    for (Component* c : victims) finalizeComponent(*c);

    // Unlink, then free.
    const auto finalized = [](Component* c) { return c->finalized_; };
    std::erase_if(updaters_, finalized);
    std::erase_if(fixedUpdaters_, finalized);
    std::erase_if(lateUpdaters_, finalized);
    std::erase_if(startQueue_, finalized);
    {
      std::vector<std::vector<Component*>*> lists;
      for (Component* c : victims) {
        auto it = byType_.find(std::type_index(typeid(*c)));
        if (it != byType_.end() && std::find(lists.begin(), lists.end(), &it->second) == lists.end())
          lists.push_back(&it->second);
      }
      for (std::vector<Component*>* list : lists) std::erase_if(*list, finalized);
    }
    for (Component* c : comps) {
      if (!c->finalized_ || c->object_->removed_) continue;
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (dying.empty()) continue;
    for (GameObject* o : dying) {
      Transform& t = o->transform_;
      if (t.parent_ && !t.parent_->object_->removed_) std::erase(t.parent_->children_, &t);
      for (Transform* child : t.children_)
        if (!child->object_->removed_) {
          // Parented to a dying object by one of the hooks: it goes too, next round.
          child->setParentPointer(nullptr);
          child->object_->destroyRequested_ = false;
          destroy(*child->object_);
        }
      untag(*o);
      o->token_->alive = false;
    }
    std::erase(held_, nullptr);
    std::erase_if(held_, [](GameObject* o) { return o->removed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removed_; });
  }
}

void GameContext::compact() {
  // Must not run while forEachSystem() is iterating, because erasing moves later systems into
  // lower slots and the loop would skip some.
  if (systemsRemoved_) {
    std::erase(systems_, nullptr);
    systemsRemoved_ = false;
  }
}

}  // namespace bh::engine

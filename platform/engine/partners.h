#pragma once
// Finding a component's partners, the common cases of the lifecycle contract
// (component.h): on its own object and below in onCreate with
// getComponent / getComponentInChildren; on another scene object in onStart
// with findTagged; on an object that may come later with a TaggedPartner,
// asked for when needed.
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"

namespace bh::engine {

// The first T on the active scene object tagged `tag`, or null when there is
// no such object or it has no T.
template <class T>
T* findTagged(GameContext& context, std::string_view tag) {
  GameObject* object = context.scenes().findWithTag(tag);
  return object ? object->getComponent<T>() : nullptr;
}

// A partner on a tagged object that may appear after the component wakes (a
// room object of the service, the local player's score): looked up the
// first time it is asked for and again whenever it is unknown or destroyed,
// kept otherwise.
template <class T>
class TaggedPartner {
 public:
  explicit TaggedPartner(std::string tag) : tag_(std::move(tag)) {}

  T* get(GameContext& context) {
    if (!ref_) ref_ = makeRef(findTagged<T>(context, tag_));
    return ref_.get();
  }
  // The partner found so far, without looking again.
  T* known() const { return ref_.get(); }
  const std::string& tag() const { return tag_; }

 private:
  std::string tag_;
  Ref<T> ref_;
};

}  // namespace bh::engine

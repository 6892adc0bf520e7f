/*
 * Works off queued texts with a polling routine: sender() looks once a frame whether the last text
 * has gone and then starts the show routine for the next.
 */
#include "core/message_queue.h"

#include <algorithm>
#include <utility>

namespace bh {

MessageQueue::MessageQueue(engine::Component& owner, ShowOne show) : owner_(owner), show_(std::move(show)) {}

void MessageQueue::push(std::string text) {
  msgs_.push_back(std::move(text));
  if (sending_ || !owner_.isActiveAndEnabled()) return;
  start();
}

void MessageQueue::resume() {
  busy_ = false;
  sending_ = false;
  if (!msgs_.empty()) start();
}

bool MessageQueue::contains(const std::string& text) const {
  return std::find(msgs_.begin(), msgs_.end(), text) != msgs_.end();
}

void MessageQueue::start() {
  sending_ = true;
  owner_.startRoutine(sender());
}

engine::Routine MessageQueue::sender() {
  for (;;) {
    // Checked before busy_, so the routine may end while the last text still shows; a push then
    // starts a new sender, which waits for busy_ to clear.
    if (msgs_.empty()) {
      sending_ = false;
      co_return;
    }
    if (!busy_) {
      std::string next = std::move(msgs_.front());
      msgs_.pop_front();
      // Set before the show routine starts, so that an early shown() is not overwritten.
      busy_ = true;
      owner_.startRoutine(show_(std::move(next)));
    }
    co_await engine::nextFrame();
  }
}

}  // namespace bh

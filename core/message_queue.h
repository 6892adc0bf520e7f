#pragma once
// The queue behind the screen's announcements and popups: texts shown one
// at a time, in the order they came, by the owner's own show routine; the
// next one is taken a frame after the one on screen ended. The queue runs
// as a routine of its owner, so it stops when the owner is deactivated and
// is picked up again by resume() in the owner's onEnable.
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/component.h"

namespace bh {

class MessageQueue {
 public:
  // Shows one text; it calls shown() when the text is gone.
  using ShowOne = std::function<engine::Routine(std::string text)>;

  MessageQueue(engine::Component& owner, ShowOne show);

  // Adds `text` and starts working the queue off, unless it is at work
  // already or the owner is not active (resume() picks it up then).
  void push(std::string text);
  // The owner became active again: nothing is on screen any more (its
  // routines ended with the deactivation), and the queue goes on.
  void resume();
  // Said by the show routine as its text leaves the screen.
  void shown() { busy_ = false; }

  bool contains(const std::string& text) const;
  // A text is on screen.
  bool busy() const { return busy_; }
  // The queue is being worked off.
  bool sending() const { return sending_; }
  const std::deque<std::string>& msgs() const { return msgs_; }

 private:
  void start();
  engine::Routine sender();

  engine::Component& owner_;
  ShowOne show_;
  std::deque<std::string> msgs_;
  bool busy_ = false;
  bool sending_ = false;
};

}  // namespace bh

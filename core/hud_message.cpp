/*
 * Shows announcements one at a time by running a routine for each queued text. Show pushes onto
 * the published HUD's queue, which gets its routines from showOne; that routine reports back with
 * queue_.shown() once the fade is over. Text, scale and alpha are kept in fields, and apply()
 * copies them to whichever UI objects are set.
 */
#include "core/hud_message.h"

#include <cmath>

#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace bh {

HUDMessage::Shared& HUDMessage::shared(engine::GameContext& context) { return context.state<Shared>(); }

HUDMessage* HUDMessage::current(engine::GameContext& context) { return shared(context).current.get(); }

void HUDMessage::Show(engine::GameContext& context, const std::string& text) {
  if (HUDMessage* hud = current(context)) {
    hud->AddHUDMessage(text);
    return;
  }
  context.log().info("HUD message: {}", text);
}

void HUDMessage::onCreate() {
  shared(context()).current = engine::makeRef(this);
  apply();
}

void HUDMessage::onDestroy() {
  Shared& s = shared(context());
  if (s.current.get() == this) s.current.reset();
}

void HUDMessage::onEnable() {
  // Deactivation ended the routines; pick the queue up again.
  alpha_ = 0.f;
  apply();
  queue_.resume();
}

void HUDMessage::AddHUDMessage(const std::string& msg) {
  log().info("HUD message: {}", msg);
  queue_.push(msg);
}

engine::Routine HUDMessage::showOne(std::string text) {
  shownText_ = std::move(text);
  alpha_ = 1.f;
  scale_ = startSize;
  apply();
  // Compares x alone, so startSize and endSize must differ in x for the zoom to play. The
  // tolerance ends the loop without an exact match.
  while (std::abs(scale_.x - endSize.x) > 0.01f) {
    co_await engine::nextFrame();
    scale_ = engine::slerp(scale_, endSize, clock().deltaTime * scaleSpeed);
    apply();
  }
  co_await engine::waitSeconds(waitTime);
  while (alpha_ > 0.f) {
    co_await engine::nextFrame();
    // fadeSpeed is alpha per second: at 10, a full fade takes about 0.1 seconds.
    alpha_ -= clock().deltaTime * fadeSpeed;
    if (alpha_ < 0.f) alpha_ = 0.f;
    apply();
  }
  queue_.shown();
}

void HUDMessage::apply() {
  if (messageText) {
    messageText->setText(shownText_);
    messageText->transform().setLocalScale(scale_);
  }
  if (messageGroup) messageGroup->setAlpha(alpha_);
}

}  // namespace bh

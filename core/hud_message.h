#pragma once
// The big centre-screen announcements of a match ("Round finished!",
// "Game Over!"). Messages queue up and are shown one after another: each
// grows from `startSize` down to `endSize`, holds for `waitTime` seconds and
// fades out. One per HUD; the HUD publishes itself as `current`.
//
// Every announcement is also written to the client's log as
// "HUD message: <text>", so headless runs and tests can follow them.
#include <deque>
#include <string>

#include "core/message_queue.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class Text;
class CanvasGroup;
}  // namespace bh::ui

namespace bh {

class HUDMessage : public engine::Component {
 public:
  struct Shared {
    engine::Ref<HUDMessage> current;
  };
  static Shared& shared(engine::GameContext& context);
  // The HUD of this client, or null while there is none.
  static HUDMessage* current(engine::GameContext& context);
  // Queues `text` on the current HUD. Without a HUD (a headless client, the
  // time before the local player's HUD exists) the log line is all there is.
  static void Show(engine::GameContext& context, const std::string& text);

  // Shown through `messageText` (its object is scaled) and faded through
  // `messageGroup`; either may be missing, the queue works the same.
  ui::Text* messageText = nullptr;
  ui::CanvasGroup* messageGroup = nullptr;
  engine::Vec3 startSize{5.f, 5.f, 5.f};
  engine::Vec3 endSize{1.f, 1.f, 1.f};
  float scaleSpeed = 15.f;
  float waitTime = 0.8f;
  float fadeSpeed = 10.f;

  void AddHUDMessage(const std::string& msg);

  // A message is on screen.
  bool busy() const { return queue_.busy(); }
  // The queue is being worked off.
  bool sending() const { return queue_.sending(); }
  const std::deque<std::string>& msgs() const { return queue_.msgs(); }
  // What is on screen now: the text, its scale and its alpha (0 when nothing is).
  const std::string& shownText() const { return shownText_; }
  engine::Vec3 shownScale() const { return scale_; }
  float shownAlpha() const { return alpha_; }

  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  engine::Routine showOne(std::string text);
  void apply();

  MessageQueue queue_{*this, [this](std::string text) { return showOne(std::move(text)); }};
  std::string shownText_;
  engine::Vec3 scale_{1.f, 1.f, 1.f};
  float alpha_ = 0.f;
};

}  // namespace bh

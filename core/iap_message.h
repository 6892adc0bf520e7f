#pragma once
// The popup message box of a scene ("119 coins have been added to your
// balance!", "Level up!..."). Messages queue up and are shown one at a
// time, in the order they came: the box zooms from `startSize` down to
// `endSize`, stays `waitTime` seconds (or until its OK button is pressed)
// and fades out; its canvas is shown only while a message is on screen. A
// text equal to one still waiting is dropped; the same text may come again
// while it is on screen. One per scene that shows popups, published as
// `current` when first active.
//
// Without a layout from data (`iapCanvas` and the rest unset) it builds its
// own: a screen canvas under its object with a dark panel, the text and an
// OK button. Every message shown is also written to the client's log as
// "Popup: <text>".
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
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace bh::ui

namespace bh {

class IAPMessage : public engine::Component {
 public:
  struct Shared {
    engine::Ref<IAPMessage> current;
  };
  static Shared& shared(engine::GameContext& context);
  // The scene's popup box, or null while there is none.
  static IAPMessage* current(engine::GameContext& context);
  // Queues `msg` on the current box; without one the log line is all there is.
  static void Show(engine::GameContext& context, const std::string& msg);
  // Queues `msg` on the box of the scene that is about to come (a scene load
  // ends the current box): said just before a load, or before any scene.
  static void ShowInNextScene(engine::GameContext& context, const std::string& msg);

  ui::RectTransform* messageBox = nullptr;        // zooms in
  ui::CanvasGroup* messageCanvasGroup = nullptr;  // fades out
  engine::GameObject* iapCanvas = nullptr;        // shown only while a message is up
  ui::Text* messageText = nullptr;
  ui::Button* okButton = nullptr;  // ends the message on screen early
  // Where the built box sits: its centre from the screen's centre, in
  // canvas units of the 1280 x 720 reference (a screen may keep its middle free).
  engine::Vec2 boxPosition{0.f, 40.f};
  engine::Vec3 startSize{5.f, 5.f, 5.f};
  engine::Vec3 endSize{1.f, 1.f, 1.f};
  float scaleSpeed = 15.f;
  float waitTime = 2.f;
  float fadeSpeed = 5.f;

  void ShowIAPMessage(const std::string& msg);
  // What the OK button does: the message on screen starts fading now.
  void Dismiss();

  const std::deque<std::string>& msgs() const { return queue_.msgs(); }
  bool busy() const { return queue_.busy(); }
  bool sending() const { return queue_.sending(); }
  // The message on screen (empty when none) and the box's scale and alpha.
  const std::string& shownText() const { return shownText_; }
  engine::Vec3 shownScale() const { return scale_; }
  float shownAlpha() const { return alpha_; }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void build();
  engine::Routine showOne(std::string text);
  void apply();
  void setCanvasShown(bool shown);

  MessageQueue queue_{*this, [this](std::string text) { return showOne(std::move(text)); }};
  bool dismissed_ = false;
  std::string shownText_;
  engine::Vec3 scale_{1.f, 1.f, 1.f};
  float alpha_ = 0.f;
};

}  // namespace bh

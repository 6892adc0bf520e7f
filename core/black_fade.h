#pragma once
// The full-screen black fade, one for the whole run: it keeps its object
// across scene loads and fades the picture in from black on every load of
// the menu, the lobby and the first map (the second map's local player set-up
// asks for that itself). Published as `current` when first active.
//
// FadeOut(speed) goes from black to clear, FadeIn(speed) from clear to black,
// FadeTo(opacity, speed) from where it is to `opacity`; a speed of 0 is
// `standardFadeSpeed` (alpha per second). A fade asked for while one runs is
// ignored. The canvas is shown only while a fade runs or the screen is left
// (partly) black.
//
// Without a layout from data (`black` unset) it builds its own: a screen
// canvas over everything with a black image.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine
namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class BlackFade : public engine::Component {
 public:
  struct Shared {
    engine::Ref<BlackFade> current;
  };
  static Shared& shared(engine::GameContext& context);
  static BlackFade* current(engine::GameContext& context);

  ui::CanvasGroup* black = nullptr;     // the black image's group
  engine::GameObject* canvas = nullptr;  // shown while it matters
  float standardFadeSpeed = 2.f;
  float fadeSpeed = 0.f;

  void FadeOut(float speed);
  void FadeIn(float speed);
  void FadeTo(float opacity, float speed);

  bool busy() const { return busy_; }
  float alpha() const;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void build();
  void begin(float speed, float target);
  engine::Routine fade(float target);

  bool busy_ = false;
  bool started_ = false;
  engine::Subscription sceneSub_;
};

}  // namespace bh

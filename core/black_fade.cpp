/*
 * Drives the alpha of one black canvas group from frame to frame to fade the picture in and out.
 * The public fades refuse to start while busy_ is set; otherwise they set the starting alpha and
 * go through begin, which shows the canvas and starts the fade routine. The routine clears busy_
 * at the end and hides the canvas if the screen is clear. Start-up and certain scene loads ask for
 * a fade by themselves.
 */
#include "core/black_fade.h"

#include "platform/engine/context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"

namespace bh {

namespace {

constexpr int kFadeSortOrder = 200;  // over every screen, popups included

// The scenes whose load fades in by itself: the menu, the lobby and the first map.
bool fadesOnLoad(int buildIndex) {
  return buildIndex == engine::kSceneMenu || buildIndex == engine::kSceneLobby || buildIndex == engine::kSceneTestLab;
}

}  // namespace

BlackFade::Shared& BlackFade::shared(engine::GameContext& context) { return context.state<Shared>(); }

// Null until a fade has started up, and again after the published one is destroyed.
BlackFade* BlackFade::current(engine::GameContext& context) { return shared(context).current.get(); }

float BlackFade::alpha() const { return black ? black->alpha() : 0.f; }

void BlackFade::onCreate() {
  // Kept for the run: a copy made under a scene's object moves to the root.
  if (transform().parent()) transform().setParent(nullptr, false);
  gameObject().markPersistent();
  if (!black) build();
  // A layout that supplies only the group gets the group's own object as its canvas.
  if (!canvas && black) canvas = &black->gameObject();
}

void BlackFade::build() {
  engine::GameObject& object = context().createObject("BlackCanvas", &transform());
  object.setLayer(gameObject().layer());
  object.addComponent<ui::RectTransform>().setPlacement(ui::fill());
  object.addComponent<ui::Canvas>().setSortOrder(kFadeSortOrder);
  // Neither the image nor the group takes pointer hits, so the screens below stay usable during a
  // fade.
  ui::createImage(object, "Black", ui::fill(), {0.f, 0.f, 0.f, 1.f}).setRaycastTarget(false);
  black = &ui::addCanvasGroup(object);
  black->setBlocksRaycasts(false);
  canvas = &object;
}

// Clearing busy_ matters: a flag left over from a cut-off routine would make later fades return at
// once.
void BlackFade::onEnable() {
  sceneSub_ = context().scenes().sceneLoaded().subscribe([this](const engine::SceneInfo& scene) {
    if (fadesOnLoad(scene.buildIndex)) FadeOut(0);
  });
  // Deactivation ended a running fade.
  busy_ = false;
}

// Ends the subscription, whose callback holds a plain this.
void BlackFade::onDisable() { sceneSub_.reset(); }

void BlackFade::onStart() {
  if (started_) return;
  started_ = true;
  shared(context()).current = engine::makeRef(this);
  FadeOut(0);
}

void BlackFade::onDestroy() {
  Shared& s = shared(context());
  // A later copy may have published itself since, and its entry must stay.
  if (s.current.get() == this) s.current.reset();
}

void BlackFade::FadeOut(float speed) {
  // Checked before alpha is touched, so a refused call does not make the running fade jump.
  if (busy_ || !black) return;
  black->setAlpha(1.f);
  begin(speed, 0.f);
}

void BlackFade::FadeIn(float speed) {
  if (busy_ || !black) return;
  black->setAlpha(0.f);
  begin(speed, 1.f);
}

void BlackFade::FadeTo(float opacity, float speed) {
  if (busy_ || !black) return;
  begin(speed, opacity < 0.f ? 0.f : opacity > 1.f ? 1.f : opacity);
}

void BlackFade::begin(float speed, float target) {
  fadeSpeed = speed == 0.f ? standardFadeSpeed : speed;
  if (canvas) canvas->setActive(true);
  // Set before the routine starts, because a fade already at its target never waits and would
  // clear the flag straight away.
  busy_ = true;
  startRoutine(fade(target));
}

engine::Routine BlackFade::fade(float target) {
  // The sign is dropped, since the direction comes from the target: -2 fades like 2.
  const float speed = fadeSpeed > 0.f ? fadeSpeed : -fadeSpeed;
  const bool up = black->alpha() < target;
  while (up ? black->alpha() < target : black->alpha() > target) {
    co_await engine::nextFrame();
    const float step = clock().deltaTime * speed;
    const float next = black->alpha() + (up ? step : -step);
    // Stops exactly on the target: from 0.01 down with a step of 0.03 gives 0, not -0.02.
    black->setAlpha(up ? (next > target ? target : next) : (next < target ? target : next));
  }
  busy_ = false;
  // A screen left black (or dimmed) keeps its canvas; a clear one needs none.
  if (canvas && black->alpha() <= 0.f) canvas->setActive(false);
}

}  // namespace bh

/*
 * Shows popup texts one after another in a box that can be dismissed early, and carries texts over
 * a scene load when asked. ShowIAPMessage fills the queue, showOne plays a single message, and
 * Dismiss only raises a flag which that routine checks between frames. The box in use is published
 * in the context's shared state, so callers need just the context. Messages for the next scene
 * wait in separate context state, since the current box does not outlive the load.
 */
#include "core/iap_message.h"

#include <algorithm>
#include <vector>

#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"

namespace bh {

namespace {

constexpr int kPopupSortOrder = 100;  // over every other screen canvas

}  // namespace

IAPMessage::Shared& IAPMessage::shared(engine::GameContext& context) { return context.state<Shared>(); }

IAPMessage* IAPMessage::current(engine::GameContext& context) { return shared(context).current.get(); }

namespace {

// Kept in the context rather than in a box, so the texts and the subscription last across scene
// loads.
struct CarriedPopups {
  std::vector<std::string> messages;
  engine::Subscription sceneLoaded;
};

}  // namespace

void IAPMessage::ShowInNextScene(engine::GameContext& context, const std::string& msg) {
  CarriedPopups& carried = context.state<CarriedPopups>();
  carried.messages.push_back(msg);
  // One subscription serves every later load too; a second would run the handler twice per load.
  if (carried.sceneLoaded.connected()) return;
  // The new scene's objects (its message box among them) exist when
  // sceneLoaded is raised.
  carried.sceneLoaded = context.scenes().sceneLoaded().subscribe([&context](const engine::SceneInfo&) {
    CarriedPopups& c = context.state<CarriedPopups>();
    // Takes the list out before showing anything, so each text is delivered on one load only and a
    // text added meanwhile cannot disturb the loop.
    std::vector<std::string> messages = std::move(c.messages);
    c.messages.clear();
    for (const std::string& m : messages) IAPMessage::Show(context, m);
  });
}

void IAPMessage::Show(engine::GameContext& context, const std::string& msg) {
  if (IAPMessage* box = current(context)) {
    box->ShowIAPMessage(msg);
    return;
  }
  context.log().info("Popup (no message box in this scene): {}", msg);
}

void IAPMessage::onCreate() {
  // Either a canvas or a text set from data counts as a layout, and then nothing is built.
  if (!iapCanvas && !messageText) build();
  if (okButton) okButton->onClick.addListener(*this, [this] { Dismiss(); });
  shared(context()).current = engine::makeRef(this);
  if (messageText) messageText->gameObject().setActive(false);
  setCanvasShown(false);
}

void IAPMessage::onStart() {
  // A later box of the same scene takes over from an earlier one.
  shared(context()).current = engine::makeRef(this);
}

void IAPMessage::onDestroy() {
  Shared& s = shared(context());
  if (s.current.get() == this) s.current.reset();
}

void IAPMessage::onEnable() {
  // Deactivation ended the routines; pick the queue up again.
  alpha_ = 0.f;
  shownText_.clear();
  setCanvasShown(false);
  queue_.resume();
}

void IAPMessage::build() {
  // The canvas is a child object, so hiding it leaves this component and its routines running.
  engine::GameObject& canvasObject = context().createObject("IAPCanvas", &transform());
  canvasObject.setLayer(gameObject().layer());
  canvasObject.addComponent<ui::RectTransform>().setPlacement(ui::fill());
  canvasObject.addComponent<ui::Canvas>().setSortOrder(kPopupSortOrder);
  canvasObject.addComponent<ui::GraphicRaycaster>();
  iapCanvas = &canvasObject;

  ui::Image& panel =
      ui::createImage(canvasObject, "MessageBox", ui::at(boxPosition, {640, 170}), {0.07f, 0.08f, 0.1f, 0.96f});
  messageBox = &panel.rectTransform();
  messageCanvasGroup = &ui::addCanvasGroup(panel.gameObject());
  ui::createImage(panel.gameObject(), "Accent", ui::region({0, 1}, {1, 1}), {1.f, 0.78f, 0.22f, 1.f})
      .rectTransform()
      .setSizeDelta({0, 6});

  messageText = &ui::createText(panel.gameObject(), "Text", ui::region({0, 0.36f}, {1, 1}, 14), "", 28,
                                ui::TextAnchor::MiddleCenter);
  messageText->setRichText(false);  // messages may carry names others typed
  messageText->setRaycastTarget(false);

  okButton = &ui::createButton(panel.gameObject(), "OK", ui::at({0, 14}, {150, 46}, ui::kBottom), "OK",
                               {0.95f, 0.7f, 0.15f, 1.f}, 24);
  if (ui::Text* label = okButton->getComponentInChildren<ui::Text>()) {
    label->setColor({0.08f, 0.08f, 0.1f, 1.f});
    label->setFontStyle(ui::FontStyle::Bold);
  }
}

void IAPMessage::ShowIAPMessage(const std::string& msg) {
  if (queue_.contains(msg)) return;
  queue_.push(msg);
}

void IAPMessage::Dismiss() {
  // Ignored between messages; showOne also clears the flag at its start, so a press never carries
  // over to the next text.
  if (queue_.busy()) dismissed_ = true;
}

engine::Routine IAPMessage::showOne(std::string text) {
  dismissed_ = false;
  log().info("Popup: {}", text);
  shownText_ = std::move(text);
  setCanvasShown(true);
  if (messageText) messageText->gameObject().setActive(true);
  alpha_ = 1.f;
  scale_ = startSize;
  apply();
  // Only a shrinking zoom plays: a startSize.x at or below endSize.x skips the loop.
  while (scale_.x > endSize.x + 0.01f && !dismissed_) {
    co_await engine::nextFrame();
    scale_ = engine::slerp(scale_, endSize, clock().deltaTime * scaleSpeed);
    apply();
  }
  // Removes the last 0.01 or so of the zoom, or the larger rest when a dismissal cut it short.
  scale_ = endSize;
  apply();
  // Waits frame by frame against a deadline, so that a dismissal is noticed on the next frame
  // instead of after the full waitTime.
  const double until = clock().time + waitTime;
  while (clock().time < until && !dismissed_) co_await engine::nextFrame();
  while (alpha_ > 0.f) {
    co_await engine::nextFrame();
    // At the default fadeSpeed of 5, a 0.02 second frame takes off 0.1, so the fade lasts about
    // 0.2 seconds. A dismissed message fades the same way.
    alpha_ = std::max(0.f, alpha_ - clock().deltaTime * fadeSpeed);
    apply();
  }
  queue_.shown();
  shownText_.clear();
  setCanvasShown(false);
}

void IAPMessage::apply() {
  if (messageText) messageText->setText(shownText_);
  if (messageBox) messageBox->transform().setLocalScale(scale_);
  if (messageCanvasGroup) messageCanvasGroup->setAlpha(alpha_);
}

void IAPMessage::setCanvasShown(bool shown) {
  // A layout may use this component's own object as the canvas. That one is left active, because
  // deactivating it would end the routine that shows the messages.
  if (iapCanvas && iapCanvas != &gameObject()) iapCanvas->setActive(shown);
}

}  // namespace bh

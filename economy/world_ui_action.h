#pragma once
// Binds a world station's control to an operation of the scene's
// WorldUIInputController (the object tagged "WorldUIController"), as the map
// data says: "EventRequestPurchase", "OpenSettings" and "OpenChat" run on a
// click; "StartUpgrade" is a hold-to-buy (the press sends `bar` and starts
// the hold on `sku`, the release ends it). The control is a ui::Button
// (added when the object has none), so it tints, and it acts only while
// interactable (its own flag and the canvas groups above).
//
// A purchase this client could not pay for (onPurchaseRefused with the
// control's id, from a click or a hold) shows on the control for
// `refusedSeconds`: its label reads `refusedText` in `refusedColor` and its
// image turns `refusedImageColor`; then both return to what they were.
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/ui_behaviour.h"

namespace bh::ui {
class Image;
class RectTransform;
class Selectable;
class Text;
}  // namespace bh::ui

namespace bh {

class WorldUIInputController;

class WorldUIAction final : public ui::UiBehaviour {
 public:
  enum class Operation { None, EventRequestPurchase, StartUpgrade, OpenSettings, OpenChat };

  std::string operation;  // one of the names above
  std::string sku;        // the argument of EventRequestPurchase and StartUpgrade
  engine::Ref<ui::RectTransform> bar;  // the hold's progress bar
  engine::Ref<ui::Text> label;         // the caption; the first text among the children when unset
  float refusedSeconds = 1.5f;
  std::string refusedText = "NOT ENOUGH POINTS";
  ui::Color refusedColor{1.f, 0.88f, 0.85f, 1.f};
  ui::Color refusedImageColor{0.55f, 0.08f, 0.08f, 1.f};

  // The refusal is on show.
  bool showingRefusal() const { return refusedUntil_ > 0.0; }
  void ShowRefusal();

  static Operation parse(const std::string& name);

  std::uint32_t handledEvents() const override;
  void onPointerClick(ui::PointerEventData&) override;
  void onPointerDown(ui::PointerEventData&) override;
  void onPointerUp(ui::PointerEventData&) override;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void endRefusal();

  bool usable() const;
  WorldUIInputController* receiver();
  engine::Ref<WorldUIInputController> receiver_;
  engine::Ref<ui::Selectable> control_;
  bool holding_ = false;
  engine::Subscription refusedSub_;
  double refusedUntil_ = 0.0;
  // What the refusal covered, put back when it ends.
  std::string savedText_;
  ui::Color savedTextColor_{1.f}, savedImageColor_{1.f};
  float savedFontSize_ = 0.f;
};

}  // namespace bh

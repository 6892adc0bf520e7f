#pragma once
// Binds a world station's control to an operation of the scene's
// WorldUIInputController (the object tagged "WorldUIController"), as the map
// data says: "EventRequestPurchase", "OpenSettings" and "OpenChat" run on a
// click; "StartUpgrade" is a hold-to-buy (the press sends `bar` and starts
// the hold on `sku`, the release ends it). The control is a ui::Button
// (added when the object has none), so it tints, and it acts only while
// interactable (its own flag and the canvas groups above).
#include <string>

#include "platform/engine/ref.h"
#include "platform/ui/ui_behaviour.h"

namespace bh::ui {
class RectTransform;
class Selectable;
}  // namespace bh::ui

namespace bh {

class WorldUIInputController;

class WorldUIAction : public ui::UiBehaviour {
 public:
  enum class Operation { None, EventRequestPurchase, StartUpgrade, OpenSettings, OpenChat };

  std::string operation;  // one of the names above
  std::string sku;        // the argument of EventRequestPurchase and StartUpgrade
  engine::Ref<ui::RectTransform> bar;  // the hold's progress bar

  static Operation parse(const std::string& name);

  std::uint32_t handledEvents() const override;
  void onPointerClick(ui::PointerEventData&) override;
  void onPointerDown(ui::PointerEventData&) override;
  void onPointerUp(ui::PointerEventData&) override;

  void onCreate() override;
  void onStart() override;

 private:
  bool usable() const;
  WorldUIInputController* receiver();
  engine::Ref<WorldUIInputController> receiver_;
  engine::Ref<ui::Selectable> control_;
  bool holding_ = false;
};

}  // namespace bh

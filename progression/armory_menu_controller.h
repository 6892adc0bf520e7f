#pragma once
// The armory's window, the root of the "Windows/Armory" template: it opens
// (fading in) when a screen asks for the armory through MenuWindows, closes
// (fading out) on DisableArmory, reports both through MenuWindows, shows the
// 3D stage of weapon models only while open, and pulses its highlighted
// buttons. A fade cannot be interrupted: a request during one is ignored.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "progression/armory_stage.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class CanvasGroup;
class Image;
}  // namespace bh::ui

namespace bh {

class Armory;

class ArmoryMenuController : public engine::Component {
 public:
  struct Shared {
    engine::Ref<ArmoryMenuController> current;
  };
  static Shared& shared(engine::GameContext& context);
  static ArmoryMenuController* current(engine::GameContext& context);
  // true asks the armory to open; false closes the current one.
  static void EventEnableArmory(engine::GameContext& context, bool enable);

  Armory* armory = nullptr;
  ui::CanvasGroup* armoryMenuGroup = nullptr;  // the whole window
  ui::CanvasGroup* weaponGroup = nullptr;      // its weapon panel
  // The screen rectangle of the stage's camera (fractions, from the bottom-left).
  engine::Vec4 stageRect{0.f, 0.f, 1.f, 1.f};
  float fadeSpeed = 5.f;
  bool busy = false;
  std::vector<ui::Image*> highlights;
  std::vector<engine::Vec4> lightColor;
  std::vector<engine::Vec4> originalColor;

  void DisableArmory();
  bool isOpen() const { return open_; }
  const ArmoryStage& stage() const { return stage_; }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void show();
  engine::Routine fadeIn();
  engine::Routine fadeOut();
  void setStageShown(bool shown);

  ArmoryStage stage_;
  engine::Ref<engine::GameObject> stageRoot_;
  engine::Subscription request_;
  bool open_ = false;
};

}  // namespace bh

#pragma once
// The settings window's page of controls: every rebindable action with its
// key (or mouse button) and its controller button, and beside them the look
// settings (mouse sensitivity, invert look, field of view and the right
// stick's sensitivity, dead zone and response curve).
//
// Clicking (or pressing A on) an action's key or pad button waits for the
// next key, mouse button or wheel notch, or the next pad button, and binds
// it to that side of the action (Escape cancels, as does waiting five
// seconds). A binding another action also uses is shown in red with that
// action's name; RESET CONTROLS brings back the defaults. Bindings are
// stored with the settings, so they survive a restart.
//
// The page builds its rows itself when first enabled, from the one table
// of actions (settings/input_bindings.h), so a new action shows up here,
// in the README's table and in the tutorial without a second list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class Button;
class Text;
}  // namespace bh::ui

namespace bh {

class ControlsPage : public engine::Component {
 public:
  struct Shared {
    bool capturing = false;
    std::uint64_t captureEndedFrame = ~std::uint64_t{0};
  };
  // Whether a page waits for a key to bind (Escape is then its own).
  static bool Capturing(engine::GameContext& context);
  // A wait ended in this frame (the key that ended it is used up).
  static bool CaptureEndedThisFrame(engine::GameContext& context);

  float waitSeconds = 5;  // a wait for a key ends after this long

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  // Starts waiting for the key (pad false) or pad button (pad true) of
  // `action`, as clicking its button does.
  void BeginRebind(std::string_view action, bool pad);
  bool waiting() const { return waiting_; }
  void CancelRebind();
  // Refills every label from the live bindings and the stored settings.
  void Refresh();

  // The labels of one action's row (for tests and tools).
  struct Row {
    std::string_view action;
    engine::Ref<ui::Button> key, pad;
    engine::Ref<ui::Text> keyLabel, padLabel, conflict;
  };
  const std::vector<Row>& rows() const { return rows_; }
  ui::Text* status() const { return status_.get(); }

 private:
  void build();
  void finishRebind();
  static Shared& shared(engine::GameContext& context);

  std::vector<Row> rows_;
  struct Setting {
    std::string_view key;
    bool isBool;
    engine::Ref<ui::Text> value;
  };
  std::vector<Setting> settings_;
  engine::Ref<ui::Text> status_;
  bool built_ = false;
  bool waiting_ = false;
  std::string_view waitAction_;
  bool waitPad_ = false;
  std::uint64_t waitStartFrame_ = 0;
  float waited_ = 0;
  engine::Subscription settingsSub_;
};

}  // namespace bh

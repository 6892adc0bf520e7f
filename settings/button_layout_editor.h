#pragma once
// What the settings store asks of the touch-layout editor that sits beside
// it on the settings object: putting the five buttons back to their default
// places and sizes (storing them, refreshing its preview and raising the
// settings event). The editor component implements this interface; without
// one the store writes the defaults itself.
namespace bh {

class ButtonLayoutEditor {
 public:
  virtual ~ButtonLayoutEditor() = default;
  virtual void ResetButtonTransforms() = 0;
};

}  // namespace bh

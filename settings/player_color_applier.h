#pragma once
// Shows the chosen player colour on the local player's arms: the material
// "ArmMaterials/<Colour>" of the stored "player_color" becomes the shared
// material of `playerRenderer`, when first active and on every settings
// change until the component is destroyed.
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::render {
class MeshRenderer;
}

namespace bh {

class PlayerColorApplier : public engine::Component {
 public:
  engine::Ref<render::MeshRenderer> playerRenderer;

  void onStart() override;
  void onDestroy() override;

  void Apply();

  // The material path of a stored colour index; indices outside the table
  // wrap around it, as a colour change does.
  static std::string_view materialPathFor(int storedColor);

 private:
  engine::Subscription onSave_;
};

}  // namespace bh

#pragma once
// A burst of particles whenever its object is shown: a whole number from
// `minEmit` up to `maxEmit` - 1.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::render {
class ParticleSystem;
}

namespace bh {

class EmitOnEnable : public engine::Component {
 public:
  engine::Ref<render::ParticleSystem> particles;  // the one on its object when unset
  int minEmit = 10;
  int maxEmit = 20;

  void onEnable() override;
};

}  // namespace bh

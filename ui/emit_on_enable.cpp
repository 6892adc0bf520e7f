/*
 * Finds the particle system on the first enable if none is set, then emits one random-sized burst
 * per enable.
 */
#include "ui/emit_on_enable.h"

#include "platform/engine/context.h"
#include "platform/render/particle_system.h"

namespace bh {

void EmitOnEnable::onEnable() {
  if (!particles) particles = engine::makeRef(getComponent<render::ParticleSystem>());
  if (render::ParticleSystem* p = particles.get()) p->emit(random().range(minEmit, maxEmit));
}

}  // namespace bh

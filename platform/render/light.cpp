/*
 * Registers a light with its context's RenderWorld while it is enabled and derives its direction
 * from the object's transform.
 */
#include "platform/render/light.h"

#include "platform/engine/object.h"
#include "platform/render/render_world.h"

namespace bh::render {

engine::Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { RenderWorld::of(context()).add(this); }
void Light::onDisable() { RenderWorld::of(context()).remove(this); }

}  // namespace bh::render

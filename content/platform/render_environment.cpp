/*
 * On creation, overwrites the context's ambient light and sky colours with this component's
 * values; later field changes are not forwarded.
 */
#include "content/platform/render_environment.h"

#include "platform/render/render_world.h"

namespace bh::content {

void RenderEnvironment::onCreate() {
  render::Environment& env = render::RenderWorld::of(context()).environment();
  env.ambientLight = ambientLight;
  env.skyTop = skyTop;
  env.skyHorizon = skyHorizon;
}

}  // namespace bh::content

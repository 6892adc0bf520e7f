/*
 * Hands out hidden decals for callers to place and activate, and hides them again once their time
 * is up. Activity is the only signal between the two sides: callers never return a decal, and the
 * update notices by itself when one has been shown.
 */
#include "robots/oil_splatter_pool.h"

#include "platform/engine/context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_world.h"

namespace bh {

OilSplatterPool& OilSplatterPool::of(engine::GameContext& context) {
  if (OilSplatterPool* pool = context.singleton<OilSplatterPool>()) return *pool;
  return context.createObject("OilSplatterPool").addComponent<OilSplatterPool>();
}

void OilSplatterPool::onCreate() {
  // Fills the slot that of() looks in, so later calls find this pool instead of making another.
  context().singleton<OilSplatterPool>() = this;
  for (int i = 0; i < pooledOilSplatterAmount; ++i) makeDecal();
}

engine::GameObject* OilSplatterPool::makeDecal() {
  engine::GameObject* decal = nullptr;
  auto& templates = context().templates();
  if (templates.has(oilSplatter)) {
    decal = templates.instantiate(oilSplatter);
  } else {
    decal = &context().createObject("OilSplatter");
    // A quad faces -z: with the decal's forward into the surface it shows.
    auto& renderer = decal->addComponent<render::MeshRenderer>();
    renderer.mesh = render::makeQuad(decalSize, decalSize);
    renderer.castShadows = false;
    renderer.setSharedMaterial(render::RenderWorld::of(context()).materials().material("Decals/OilSplatter"));
  }
  if (!decal) return nullptr;
  decal->transform().setParent(&transform(), false);
  // Inactive is what marks a decal as free, so a new one must start hidden.
  decal->setActive(false);
  pooled_.push_back({engine::makeRef(decal), 0, false});
  return decal;
}

engine::GameObject* OilSplatterPool::GetPooledObject() {
  // The first inactive decal wins, so until the caller activates it a second call returns the same
  // one.
  for (auto& e : pooled_)
    if (engine::GameObject* o = e.object.get(); o && !o->activeInHierarchy()) return o;
  if (oilSplatterWillGrow) return makeDecal();
  return nullptr;
}

void OilSplatterPool::onUpdate() {
  const double now = clock().time;
  for (auto& e : pooled_) {
    engine::GameObject* o = e.object.get();
    if (!o) continue;
    const bool active = o->activeSelf();
    // The lifetime starts at the first update that sees the decal active: one noticed at 30 s is
    // hidden by the first update at or after 42 s.
    if (active && !e.wasActive) e.shownAt = now;
    if (active && now - e.shownAt >= oilSplatterLifetime) o->setActive(false);
    e.wasActive = o->activeSelf();
  }
}

}  // namespace bh

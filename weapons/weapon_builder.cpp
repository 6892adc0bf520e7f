/*
 * Dresses a gun once, on creation, from choices in the player's stored preferences. The camouflage
 * goes on first, while the sight is not yet part of the gun, so the sight keeps its own materials.
 * Both steps look up an index under a key made from weaponName, which must therefore be set before
 * onCreate.
 */
#include "weapons/weapon_builder.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "weapons/camouflage_rule.h"
#include "weapons/node_search.h"

namespace bh {

void WeaponBuilder::onCreate() {
  applyCamouflage();
  attachSight();
}

void WeaponBuilder::applyCamouflage() {
  const std::int32_t index = UPlayerPrefs::GetInt(context(), List::camoKey(weaponName));
  render::MaterialPtr camo = render::RenderWorld::of(context()).materials().material(List::camoPath(index));
  // Without a material the gun keeps the look of its template.
  if (!camo) return;
  const bool standard = List::camoPath(index) == List::camo_standard_path;
  for (render::MeshRenderer* r : getComponentsInChildren<render::MeshRenderer>(true)) {
    const std::string& n = r->name();
    // The arms and the visible rounds keep their own look.
    if (n.find("ARMS") != std::string::npos && n.find("Bullets") != std::string::npos) continue;
    if (wearsCamouflage(r->sharedMaterial(), standard)) r->setSharedMaterial(camo);
  }
}

void WeaponBuilder::attachSight() {
  engine::GameContext& ctx = context();
  auto present = [&](const std::string& path) { return !path.empty() && ctx.templates().has(path); };
  if (!present(ironSight) || !present(redDotSight) || !present(acogSight))
    log().warning("{} is missing one of its sight templates", weaponName);
  const std::int32_t index = UPlayerPrefs::GetInt(ctx, List::sightKey(weaponName));
  const std::string* picked = index == kIronSight     ? &ironSight
                              : index == kRedDotSight ? &redDotSight
                              : index == kAcogSight   ? &acogSight
                                                      : nullptr;
  // An index outside 1 to 3, or a picked sight without a template, leaves hasSight false and the
  // gun without a sight.
  if (!picked || !present(*picked)) return;
  hasSight = true;
  engine::GameObject* made = ctx.templates().instantiate(*picked);
  sight = engine::makeRef(made);
  if (index >= kRedDotSight && detatchOnRedDot && detatchOnAcog)
    if (engine::Transform* detach = findDescendant(transform(), "DetachSight")) detach->gameObject().setActive(false);
  // Searched before the sight is parented, so the node found is the gun's own.
  sightPos = findDescendant(transform(), "SightPos");
  if (made && sightPos) {
    // Parented without keeping the world pose, then zeroed, so the sight sits exactly on the node.
    made->transform().setParent(sightPos, false);
    made->transform().setLocalPosition(engine::Vec3{0.f});
    made->transform().setLocalRotation(engine::identityRotation());
  }
}

}  // namespace bh

/*
 * Fills a table of weapon objects, kept in the game context, and hands them out by slot.
 * WEAPON_PATHS, WEAPONS and the named references share one order, so index 5 is SMG_01 in each.
 */
#include "weapons/weapon_container.h"

#include "platform/engine/context.h"

namespace bh {

WeaponContainer::Shared& WeaponContainer::shared(engine::GameContext& context) { return context.state<Shared>(); }

void WeaponContainer::InstanitateWeapons(engine::GameContext& context) {
  Shared& s = shared(context);
  // Sized up front, so a failed template leaves a gap instead of shifting the later slots.
  s.WEAPONS.assign(WEAPON_PATHS.size(), {});
  engine::GameObject* camera = context.scenes().findWithTag("PlayerCamera");
  engine::Transform* parent = camera ? &camera->transform() : nullptr;
  for (size_t i = 0; i < WEAPON_PATHS.size(); ++i) {
    engine::GameObject* weapon =
        context.templates().instantiate(WEAPON_PATHS[i], engine::Vec3{0.f}, engine::identityRotation(), parent);
    if (!weapon) continue;
    weapon->transform().setLocalPosition(engine::Vec3{0.f});
    weapon->transform().setLocalRotation(engine::identityRotation());
    s.WEAPONS[i] = engine::makeRef(weapon);
    weapon->setActive(false);
  }
  // The loop below runs to the size of WEAPON_PATHS, so a new path needs an entry at the same
  // position here, or the loop reads past the end.
  engine::Ref<engine::GameObject>* named[] = {&s.MELEE_01, &s.MELEE_02, &s.PISTOL_01, &s.PISTOL_02, &s.PISTOL_03,
                                              &s.SMG_01,   &s.SMG_02,   &s.SMG_03,    &s.SMG_04,    &s.RIFLE_01,
                                              &s.RIFLE_02, &s.RIFLE_03, &s.SHOTGUN_01};
  for (size_t i = 0; i < WEAPON_PATHS.size(); ++i) *named[i] = s.WEAPONS[i];
}

engine::GameObject* WeaponContainer::weapon(engine::GameContext& context, int slot) {
  Shared& s = shared(context);
  // Before InstanitateWeapons has run the table is empty, and every slot gives null.
  if (slot < 0 || static_cast<size_t>(slot) >= s.WEAPONS.size()) return nullptr;
  return s.WEAPONS[static_cast<size_t>(slot)].get();
}

}  // namespace bh

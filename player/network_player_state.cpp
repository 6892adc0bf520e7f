#include "player/network_player_state.h"

#include <algorithm>

#include "core/list.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace bh {

// The first weapon until the owner says otherwise (its change may arrive
// with the copy itself, before this first update).
void NetworkPlayerState::onStart() {
  if (equippedWeapon == 0) ChangeWeapon(1);
}

void NetworkPlayerState::ChangeWeapon(std::int32_t weapon) {
  equippedWeapon = weapon;
  for (auto& model : weapons)
    if (model) model->setActive(false);
  const std::int64_t index = static_cast<std::int64_t>(weapon) - 1;
  if (index >= 0 && index < static_cast<std::int64_t>(weapons.size()))
    if (engine::GameObject* model = weapons[static_cast<size_t>(index)].get()) model->setActive(true);
}

void NetworkPlayerState::AssignCamos(const std::vector<std::int32_t>& indexes) {
  assignedCamos = indexes;
  auto& materials = render::RenderWorld::of(context()).materials();
  const size_t n = std::min(indexes.size(), weapons.size());
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* model = weapons[i].get();
    if (!model) continue;
    auto* mesh = model->getComponentInChildren<render::MeshRenderer>(true);
    if (!mesh) continue;
    if (render::MaterialPtr material = materials.material(List::camoPath(indexes[i]))) mesh->setSharedMaterial(material);
  }
}

void NetworkPlayerState::FiredWeapon() { ++shotsFired; }

}  // namespace bh

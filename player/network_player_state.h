#pragma once
// On the remote body of every player object: shows another player's state.
// For now it keeps what the owner relayed (its camouflages, the weapon in
// hand, the shots it fired) and shows the weapon in hand among `weapons`
// with the relayed camouflages. The downed pose, the revive bar and button
// and the weapons' shot effects join it with the revive flow.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh {

class NetworkPlayerState : public engine::Component {
 public:
  // The body's weapon models, in weapon-index order (List::weaponSKUs).
  std::vector<engine::Ref<engine::GameObject>> weapons;

  // What the owner relayed.
  std::vector<std::int32_t> assignedCamos;  // camouflage index per weapon
  std::int32_t equippedWeapon = 0;          // global weapon index (1-based) in hand
  std::int32_t shotsFired = 0;              // relayed shots played

  // Shows model weapon - 1 and hides the others.
  void ChangeWeapon(std::int32_t weapon);
  // Gives model i the camouflage material of entry i.
  void AssignCamos(const std::vector<std::int32_t>& indexes);
  void FiredWeapon();

  void onStart() override;
};

}  // namespace bh

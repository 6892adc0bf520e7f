#pragma once
// What a player's network character needs of the in-match purchase
// controller on its rig: handing out max ammo after a team-mate bought it.
// The purchase controller implements this; the character finds it among
// its object's children (inactive ones too: remote copies relay the
// purchase as well).
namespace bh {

class AmmoPurchaseLink {
 public:
  virtual ~AmmoPurchaseLink() = default;
  // Raises the class-wide ammo-bought event that refills this client's own
  // player's weapons.
  virtual void GiveAllAmmo() = 0;
};

}  // namespace bh

// Magazine, chamber and reserve through reloads, switching and going down.
#include "weapons/weapon_ammunition.h"

#include <gtest/gtest.h>

#include "platform/render/text_mesh.h"
#include "player/player_health.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

using W = WeaponContainer;

class AmmunitionTest : public test::WeaponMatch {
 protected:
  void SetUp() override {
    startWeapons(1);
    test::addRig(client(0));
    // One second outlasts the 0.3 s equip clip, so the pistol is in hand and idle before a test
    // touches it.
    runSeconds(1.0);
  }
  WeaponAmmunition& pistol() { return ammo(0, W::kPistol01); }
};

TEST_F(AmmunitionTest, TheReloadTable) {
  struct Case {
    bool chamber;
    int inGun, reserve;
    int afterGun, afterReserve;
  };
  // A chambered round survives a reload, so 10 in the gun with a chamber fills to 31 and takes 21
  // from 300, leaving 279. From an empty gun there is none to keep: 30 go in and 270 stay. A
  // reserve of 20 is used up at 30. A full gun or an empty reserve changes nothing.
  for (const Case c : {Case{true, 10, 300, 31, 279}, Case{true, 0, 300, 30, 270}, Case{true, 10, 20, 30, 0},
                       Case{true, 10, 21, 31, 0}, Case{false, 10, 300, 30, 280}, Case{true, 30, 300, 31, 299},
                       Case{false, 30, 300, 30, 300}, Case{true, 31, 300, 31, 300}, Case{true, 5, 0, 5, 0}}) {
    SCOPED_TRACE(testing::Message() << "chamber " << c.chamber << ", " << c.inGun << " in gun, " << c.reserve
                                    << " in reserve");
    WeaponAmmunition& a = pistol();
    a.clipSize = 30;
    a.hasChamber = c.chamber;
    a.maxBulletsInGun = 30 + (c.chamber ? 1 : 0);
    a.bulletsInClip = c.inGun;
    a.ammoLeft = c.reserve;
    inputs(0).tryReload = true;
    step(1);
    EXPECT_FALSE(inputs(0).tryReload) << "the request is consumed";
    // Stops 0.1 s before the 1.0 s clip ends; the 0.2 s below then carry the time past it.
    runSeconds(test::kReloadLength - 0.1);
    EXPECT_EQ(a.BulletsInClip(), c.inGun) << "nothing before the reload clip ends";
    runSeconds(0.2);
    EXPECT_FALSE(a.Reloading());
    EXPECT_EQ(a.BulletsInClip(), c.afterGun);
    EXPECT_EQ(a.ammoLeft, c.afterReserve);
  }
}

TEST_F(AmmunitionTest, TheCounterShowsGunAndReserve) {
  auto& text = slot(0, W::kPistol01).addComponent<render::TextMesh>();
  pistol().bulletCount = &text;
  pistol().bulletsInClip = 30;
  pistol().ammoLeft = 300;
  pistol().UpdateUI();
  EXPECT_EQ(text.text, "30 / 300");
  // The shot has to refresh the counter itself, as UpdateUI is not called again.
  pistol().FireWeapon();
  EXPECT_EQ(text.text, "29 / 300");
}

TEST_F(AmmunitionTest, AnEmptyMagazineReloadsByItselfAndSwitchingAwayCancelsTheReload) {
  WeaponAmmunition& a = pistol();
  // With one round left, a single shot empties the gun and starts the reload.
  a.bulletsInClip = 1;
  a.ammoLeft = 100;
  a.FireWeapon();
  EXPECT_TRUE(a.Reloading());
  rig(0).AddNewWeapon(&slot(0, W::kSmg01));
  // Twice the reload length, so a reload that survived the switch would have finished by now.
  runSeconds(2.0);
  EXPECT_EQ(a.BulletsInClip(), 0) << "put away mid-reload: nothing added";
  EXPECT_EQ(a.ammoLeft, 100);

  inputs(0).trySwitchWeapon = true;  // back to the empty pistol
  step(1);
  // Unequip 0.2 s plus equip 0.3 s, with 0.05 s to spare for the automatic reload to start.
  runSeconds(test::kUnequipLength + test::kEquipLength + 0.05);
  EXPECT_TRUE(a.Reloading()) << "0.01 s after the equip clip";
  runSeconds(test::kReloadLength);
  EXPECT_EQ(a.BulletsInClip(), 30);
  EXPECT_EQ(a.ammoLeft, 70);
}

TEST_F(AmmunitionTest, ReloadRequestsDuringASwitchAreIgnored) {
  WeaponAmmunition& a = pistol();
  a.bulletsInClip = 10;
  inputs(0).trySwitchWeapon = true;
  step(1);
  // Without a switch in progress, the check below would not show that the switch is what blocks
  // the request.
  ASSERT_TRUE(rig(0).ChangingWeapons());
  a.RequestReload();
  EXPECT_FALSE(a.Reloading());
}

TEST_F(AmmunitionTest, GoingDownFillsTheMagazineWithoutTouchingTheReserve) {
  WeaponAmmunition& a = pistol();
  a.bulletsInClip = 3;
  a.ammoLeft = 40;
  // Raising the event directly tests the refill without having to hurt the player.
  PlayerHealth::shared(client(0)).onDownedStateChanged.raise(true);
  EXPECT_EQ(a.BulletsInClip(), a.clipSize);
  EXPECT_EQ(a.ammoLeft, 40);
  EXPECT_EQ(ammo(0, W::kSmg01).BulletsInClip(), ammo(0, W::kSmg01).clipSize) << "untouched, not in hand";
}

}  // namespace
}  // namespace bh

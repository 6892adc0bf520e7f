#pragma once
// What a remote body needs of each of its weapon models: playing a shot its
// owner relayed (sound and muzzle flash). The weapon model's component
// implements this; a model without one plays nothing.
namespace bh {

class RemoteWeaponLink {
 public:
  virtual ~RemoteWeaponLink() = default;
  virtual void FireWeapon() = 0;
};

}  // namespace bh

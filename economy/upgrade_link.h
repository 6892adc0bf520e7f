#pragma once
// What the world stations' hold-to-buy needs of the local player's upgrade controller.
#include <string>
namespace bh {
class UpgradeLink {
 public:
  virtual ~UpgradeLink() = default;
  // Whether a hold on the station selling `sku` may start.
  virtual bool CanBuyUpgrade(const std::string& sku) = 0;
  // Whether the points cover `sku` (a refused hold says so when they do not).
  virtual bool CanAfford(const std::string& /*sku*/) { return true; }
};
}  // namespace bh

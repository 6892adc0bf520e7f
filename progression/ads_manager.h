#pragma once
// Rewarded advertisements: at most List::max_ads_per_day_key paid out a day
// (the day of the month of the last one in "last_day_earned", the count in
// "ads_watched_today"), List::cfa coins for one watched to the end. The
// advertisement itself comes from a provider; the desktop has none, so the
// menu's control says that no advertisement is available (or that the
// day's limit is reached). The manager also records the build index of the
// scene loaded last ("last_level_loaded"), so it lives for the whole run
// from the menu's first start.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

enum class ShowResult { Failed, Skipped, Finished };

// An advertising service: whether an advertisement can be shown now, and
// showing one, which ends with exactly one result.
class RewardedAdProvider {
 public:
  virtual ~RewardedAdProvider() = default;
  virtual bool IsReady() = 0;
  virtual void Show(std::function<void(ShowResult)> done) = 0;
};

class AdsManager : public engine::Component {
 public:
  static constexpr const char* kNotAvailable = "Ad is currently not available.";
  static constexpr const char* kLimitReached = "Maximum amount of ads watched today, come back tomorrow!";

  struct Shared {
    engine::Ref<AdsManager> current;
    bool watchingAd = false;  // an advertisement is on screen
    std::shared_ptr<RewardedAdProvider> provider;  // none on the desktop
  };
  static Shared& shared(engine::GameContext& context);

  // The menu's advertisement control.
  void ShowRewardedAd();
  // The provider's result: the coins for a finished one, the counts.
  void HandleShowResult(ShowResult result);
  void ShowAd();
  bool HasInternet() const { return true; }  // the desktop reports no reachability
  // Today's day of the month on the local clock, 1 to 31.
  static std::int32_t Today();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Subscription sceneSub_;
};

}  // namespace bh

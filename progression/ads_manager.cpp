/*
 * Pays coins for rewarded advertisements and keeps a daily count of them in the player prefs. A
 * request passes the day's limit and then the provider's readiness before anything is shown, and
 * the result comes back through a callback to whichever manager is current by then. The current
 * manager, the provider and the on-screen flag live in the context's shared state, so they outlast
 * a single component.
 */
#include "progression/ads_manager.h"

#include <ctime>

#include <fmt/format.h>

#include "core/global.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"

namespace bh {

AdsManager::Shared& AdsManager::shared(engine::GameContext& context) { return context.state<Shared>(); }

std::int32_t AdsManager::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

void AdsManager::onCreate() {
  Shared& s = shared(context());
  // One for the run, kept across scene loads so that it sees every load; a
  // menu opened again brings a copy that gives way.
  if (s.current && s.current.get() != this) {
    context().destroy(gameObject());
    return;
  }
  if (transform().parent()) transform().setParent(nullptr, false);
  gameObject().markPersistent();
  s.current = engine::makeRef(this);
  s.watchingAd = false;
  // Starts the run at 0; the sceneLoaded subscription then overwrites it with each loaded scene's
  // build index.
  UPlayerPrefs::SetInt(context(), List::last_level_loaded_key, 0);
}

void AdsManager::onDestroy() {
  // A duplicate destroyed from onCreate also comes through here, and must not clear the manager
  // that stays.
  if (shared(context()).current.get() == this) shared(context()).current.reset();
}

void AdsManager::onEnable() {
  sceneSub_ = context().scenes().sceneLoaded().subscribe([this](const engine::SceneInfo& scene) {
    UPlayerPrefs::SetInt(context(), List::last_level_loaded_key, scene.buildIndex);
  });
}

void AdsManager::onDisable() { sceneSub_.reset(); }

void AdsManager::ShowRewardedAd() {
  engine::GameContext& ctx = context();
  // The old count has to be zeroed before the limit is tested, or yesterday's full count would
  // refuse today's first request.
  if (Today() != UPlayerPrefs::GetInt(ctx, List::last_day_earned_key))
    UPlayerPrefs::SetInt(ctx, List::ads_watched_today_key, 0);
  if (UPlayerPrefs::GetInt(ctx, List::ads_watched_today_key) >= List::max_ads_per_day_key) {
    IAPMessage::Show(ctx, kLimitReached);
    return;
  }
  Shared& s = shared(ctx);
  if (!s.provider || !HasInternet() || !s.provider->IsReady()) {
    IAPMessage::Show(ctx, kNotAvailable);
    return;
  }
  // Set before Show, so a provider that calls back at once still leaves the flag false.
  s.watchingAd = true;
  // The provider may end after this manager is gone (a scene change): the result goes to the current one.
  engine::GameContext* where = &ctx;
  s.provider->Show([where](ShowResult result) {
    if (AdsManager* manager = shared(*where).current.get()) manager->HandleShowResult(result);
    else shared(*where).watchingAd = false;
  });
}

void AdsManager::HandleShowResult(ShowResult result) {
  engine::GameContext& ctx = context();
  shared(ctx).watchingAd = false;
  switch (result) {
    case ShowResult::Failed: log().error("The ad failed to be shown."); return;
    case ShowResult::Skipped: log().info("The ad was skipped before reaching the end."); return;
    case ShowResult::Finished: break;
  }
  log().info("The ad was successfully shown.");
  Global::GiveCoins(ctx, List::cfa);
  IAPMessage::Show(ctx, fmt::format("{} coins were added to your balance!", List::cfa));
  // Day and count are written together and only for a finished advertisement, so a skipped or
  // failed one uses up nothing of the limit.
  UPlayerPrefs::SetInt(ctx, List::last_day_earned_key, Today());
  UPlayerPrefs::SetInt(ctx, List::ads_watched_today_key, UPlayerPrefs::GetInt(ctx, List::ads_watched_today_key) + 1);
}

void AdsManager::ShowAd() {}

}  // namespace bh

/*
 * Runs the main menu by showing one screen at a time and fading between them. onStart puts every
 * screen in a known state and records the highlight colours that onUpdate then pulses from.
 * ChangeScreen checks a request and starts crossFade, which works over many frames; `changing_` is
 * raised by the one and lowered by the other, so fades do not overlap. Window events reach
 * ShowHideUI, which hides the groups around the screens and leaves the active screen as it was.
 */
#include "ui/menu_ui_controller.h"

#include <algorithm>
#include <cmath>

#include "bolthaven/version.h"
#include "core/client_stores.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progression/ads_manager.h"
#include "progression/social_controller.h"
#include "ui/on_click_load_something.h"

namespace bh {

namespace {

// Active state, alpha and interactability are set together, so a hidden screen neither draws nor
// takes input. Null is accepted because scenes may leave screens unset.
void show(ui::CanvasGroup* screen, bool on) {
  if (!screen) return;
  screen->gameObject().setActive(on);
  screen->setAlpha(on ? 1.f : 0.f);
  screen->setInteractable(on);
}

}  // namespace

void MenuUIController::onEnable() {
  MenuWindows::Shared& windows = MenuWindows::shared(context());
  settingsSub_ = windows.onEnableSettingsMenu.subscribe([this](bool open) { ShowHideUI(open); });
  profileSub_ = windows.onEnableProfileMenu.subscribe([this](bool open) { ShowHideUI(open); });
  armorySub_ = windows.onEnableArmory.subscribe([this](bool open) { ShowHideUI(open); });
}

void MenuUIController::onDisable() {
  settingsSub_.reset();
  profileSub_.reset();
  armorySub_.reset();
}

void MenuUIController::onStart() {
  show(mainMenu.get(), true);
  for (ui::CanvasGroup* screen : {playMenu.get(), roomBrowser.get(), createCustom.get(), about.get()})
    show(screen, false);
  activeScreen_ = mainMenu;
  originalColor.clear();
  // An empty slot still pushes a colour, white, so that index i means the same button in
  // `highlights`, `lightColor` and `originalColor`.
  for (const auto& button : highlights)
    originalColor.push_back(button ? button->colors().normal : engine::Vec4{1.f, 1.f, 1.f, 1.f});
  if (versionNumber) versionNumber->setText(std::string("v") + kGameVersion);
}

void MenuUIController::onUpdate() {
  // A gentle pulse towards each button's light colour.
  const float weight = std::clamp(std::sin(3.f * static_cast<float>(clock().time)) / 10.f, 0.f, 1.f);
  // The shortest list sets the count: four buttons with three light colours pulse only the first
  // three.
  const size_t n = std::min({highlights.size(), lightColor.size(), originalColor.size()});
  for (size_t i = 0; i < n; ++i) {
    ui::Button* button = highlights[i].get();
    if (!button) continue;
    ui::ColorBlock colors = button->colors();
    // Blending starts from the stored original, not the current colour, so the pulse cannot drift.
    // The weight peaks at 0.1 and is 0 for the negative half of the sine: a channel going from 0.5
    // towards 1.0 reaches 0.55, then rests, in a cycle of about 2.1 seconds.
    colors.normal = originalColor[i] + (lightColor[i] - originalColor[i]) * weight;
    button->setColors(colors);
  }
}

void MenuUIController::ShowHideUI(bool hide) {
  for (ui::CanvasGroup* group : {menuGroup.get(), backdropGroup.get()}) {
    if (!group) continue;
    group->setAlpha(hide ? 0.f : 1.f);
    group->setInteractable(!hide);
  }
}

void MenuUIController::OpenSettings() { MenuWindows::RequestSettings(context()); }
void MenuUIController::OpenProfile() { MenuWindows::RequestProfile(context()); }
void MenuUIController::OpenArmory() { MenuWindows::RequestArmory(context()); }
void MenuUIController::OpenChat() { MenuWindows::RequestChat(context()); }

void MenuUIController::RewardedAd() {
  if (AdsManager* ads = AdsManager::shared(context()).current.get()) ads->ShowRewardedAd();
  else log().warning("RewardedAd: no AdsManager in this scene");
}
void MenuUIController::ReportBugs() { OnClickLoadSomething::OpenBuildPage(context(), "support"); }

void MenuUIController::ShowLeaderboards() {
  if (SocialController* social = SocialController::shared(context()).current.get()) social->OpenLeads();
  else log().warning("ShowLeaderboards: no SocialController in this scene");
}

void MenuUIController::ShowAchievements() {
  if (SocialController* social = SocialController::shared(context()).current.get()) social->OpenAch();
  else log().warning("ShowAchievements: no SocialController in this scene");
}

// The weapon itself: the shop also sells a pistol's sights under ids that
// contain its id, and its "no sight" comes free with every install.
bool MenuUIController::ownsStarterPistol() {
  store::ShopStore* shop = clientStores(context()).shop();
  // Without a shop, ownership cannot be shown, so the play menu stays closed.
  if (!shop) return false;
  for (std::string_view weapon : List::weaponSKUs)
    if (weapon.find("PISTOL_01") != std::string_view::npos && shop->owns(weapon)) return true;
  return false;
}

void MenuUIController::ChangeScreen(ui::CanvasGroup* changeTo) {
  if (!changeTo || changing_ || changeTo == activeScreen_.get()) return;
  if (changeTo == playMenu.get() && !ownsStarterPistol()) {
    IAPMessage::Show(context(), kNinerNeeded);
    return;
  }
  // Raised before the routine starts, so a second tap during the fade is refused; crossFade lowers
  // it as its last step.
  changing_ = true;
  startRoutine(crossFade(activeScreen_, engine::makeRef(changeTo)));
}

// The old screen fades out completely before the new one appears. The references are tested again
// after each wait, since a screen may be gone by the next frame.
engine::Routine MenuUIController::crossFade(engine::Ref<ui::CanvasGroup> from, engine::Ref<ui::CanvasGroup> to) {
  if (from) from->setInteractable(false);
  to->setInteractable(false);
  if (from) {
    while (from && from->alpha() > 0.f) {
      co_await engine::nextFrame();
      // With `fadeSpeed` 10 and a frame of 1/60 second, alpha drops by about 0.167, so each half
      // of the change takes about six frames, or 0.1 seconds.
      if (from) from->setAlpha(from->alpha() - clock().deltaTime * fadeSpeed);
    }
    if (from) from->gameObject().setActive(false);
  }
  if (to) {
    // Alpha goes to 0 before activation, so the screen does not flash at its former alpha.
    to->setAlpha(0.f);
    to->gameObject().setActive(true);
  }
  while (to && to->alpha() < 1.f) {
    co_await engine::nextFrame();
    if (to) to->setAlpha(to->alpha() + clock().deltaTime * fadeSpeed);
  }
  activeScreen_ = to;
  if (to) to->setInteractable(true);
  changing_ = false;
}

}  // namespace bh

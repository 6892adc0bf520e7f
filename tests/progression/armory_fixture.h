#pragma once
// A game client with the real content, its stores in a scratch folder that
// outlives it (so a restart is a new client on the same folder), a popup
// box, and the armory window from its template, clicked through the
// interface's pointer events.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/game/component_catalog.h"
#include "app/game/game_client.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/client_stores.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/engine/log.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"
#include "progression/armory.h"
#include "progression/social_controller.h"
#include "progression/armory_camo_controller.h"
#include "progression/armory_menu_controller.h"
#include "progression/weapon_selector.h"
#include "core/iap_message.h"
#include "core/menu_windows.h"

namespace bh::test {

class ArmoryFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new content::ComponentRegistry;
    game::registerGameComponents(*registry_);
    content_ = new content::ContentLibrary;
    engine::Log log("armory-content");
    log.setEcho(false);
    content_->load(content::ContentLibrary::defaultDirectory(), log);
  }
  static void TearDownTestSuite() {
    delete content_;
    delete registry_;
  }

  // A new client on the same folder, with the armory in its scene.
  void startClient(std::int32_t giveCoins = 0) {
    captured_.reset();
    client_.reset();
    game::ClientOptions options;
    options.name = "armory";
    options.dataDir = dir_->path();
    client_ = std::make_unique<game::GameClient>(*content_, *registry_, options);
    ctx().log().setEcho(false);
    if (giveCoins > 0) shop().add(List::currencyName, giveCoins);
    ui::UiSystem& ui = ui::UiSystem::of(ctx());
    ui.setScreenSize({1280, 720});
    ui.setInputSource([this] {
      ui::UiInputFrame f;
      if (!frames_.empty()) {
        f = frames_.front();
        frames_.pop_front();
      }
      f.unscaledDeltaTime = 1.f / 60;
      return f;
    });
    captured_ = std::make_unique<engine::CapturedLog>(ctx().log());
    popup_ = &ctx().createObject("Popups").addComponent<IAPMessage>();
    window_ = ctx().templates().instantiate("Windows/Armory");
    ASSERT_NE(window_, nullptr);
    ctx().step(2);
  }

  void open() {
    MenuWindows::RequestArmory(ctx());
    ctx().advance(0.5f);
  }

  // Presses and releases the mouse over the element at `path` under the window.
  void click(const std::string& path) {
    engine::Transform* t = window_->transform().find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* rect = t->gameObject().getComponent<ui::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    const auto c = rect->screenCorners();
    const glm::vec2 at = (c[0] + c[2]) * 0.5f;
    frames_.push_back(ui::UiInputFrame::pointer(ui::kMousePointerId, at, true, true, false));
    frames_.push_back(ui::UiInputFrame::pointer(ui::kMousePointerId, at, false, false, true));
    ctx().step(3);
  }

  // Drops the client and its folder: the next start is a fresh install.
  void freshInstall() {
    captured_.reset();
    client_.reset();
    dir_ = std::make_unique<store::ScratchDir>("armory-test");
  }

  engine::GameContext& ctx() { return client_->context(); }
  store::ShopStore& shop() { return *clientStores(ctx()).shop(); }
  std::int32_t coins() { return shop().balance(List::currencyName); }
  Armory& armory() { return *window_->getComponent<Armory>(); }
  WeaponSelector& selector() { return *window_->getComponent<WeaponSelector>(); }
  ArmoryCamoController& camo() { return *window_->getComponent<ArmoryCamoController>(); }
  ArmoryMenuController& menu() { return *window_->getComponent<ArmoryMenuController>(); }
  std::int32_t prefInt(std::string_view key) { return UPlayerPrefs::GetInt(ctx(), key); }
  // Every popup shown or waiting since the client started.
  std::vector<std::string> popups() {
    std::vector<std::string> all;
    for (const std::string& line : captured_->texts())
      if (line.rfind("Popup: ", 0) == 0) all.push_back(line.substr(7));
    for (const std::string& m : popup_->msgs()) all.push_back(m);
    return all;
  }
  bool popupSaid(const std::string& text) {
    for (const std::string& p : popups())
      if (p == text) return true;
    return false;
  }
  void browseTo(std::int32_t index) {
    selector().SpecificWeapon(index);
    ctx().advance(1.f);
  }

  static inline content::ComponentRegistry* registry_ = nullptr;
  static inline content::ContentLibrary* content_ = nullptr;
  std::unique_ptr<store::ScratchDir> dir_ = std::make_unique<store::ScratchDir>("armory-test");
  std::unique_ptr<game::GameClient> client_;
  std::unique_ptr<engine::CapturedLog> captured_;
  std::deque<ui::UiInputFrame> frames_;
  IAPMessage* popup_ = nullptr;
  engine::GameObject* window_ = nullptr;
};

}  // namespace bh::test

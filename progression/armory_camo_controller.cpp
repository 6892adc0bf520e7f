/*
 * Runs the camouflage panel: it shows which entries are owned, buys or applies the one chosen, and
 * slides the panel in and out. Selecting a weapon reads its stored choice and passes it through
 * SelectCamo, the same path a click takes, so both store the index, raise onCamoChanged and update
 * the name. Both also clear the open flag, which onUpdate follows by moving the panel towards its
 * shown or hidden position.
 */
#include "progression/armory_camo_controller.h"

#include <algorithm>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/armory.h"
#include "progression/armory_shop.h"
#include "progression/camo_selection.h"
#include "progression/weapon_stats_controller.h"

namespace bh {

ArmoryCamoController::Shared& ArmoryCamoController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

void ArmoryCamoController::onCreate() {
  if (!stats) stats = getComponent<WeaponStatsController>();
  if (camoSelections.empty() && camoUI) camoSelections = camoUI->gameObject().getComponentsInChildren<CamoSelection>(true);
}

void ArmoryCamoController::onStart() {
  open = false;
  // Raised before any new choice is made, so current subscribers get one notice at the start.
  shared(context()).onCamoChanged.raise();
  UpdateCamoUI();
}

void ArmoryCamoController::UpdateCamoUI() {
  for (CamoSelection* entry : camoSelections) {
    // Entries that are null or have an index outside the list are skipped and keep their look.
    if (!entry || entry->Index < 0 || static_cast<std::size_t>(entry->Index) >= List::camoSKUs.size()) continue;
    const std::string_view id = List::camoSKUs[static_cast<std::size_t>(entry->Index)];
    const store::ShopItem* item = armory_shop::item(context(), id);
    if (entry->Name && item) entry->Name->setText(item->title);
    const bool owned = armory_shop::owns(context(), id);
    if (!owned) {
      if (entry->Price && item) entry->Price->setText(std::to_string(item->price));
      if (entry->Coins) entry->Coins->gameObject().setActive(true);
    }
    if (entry->Price) entry->Price->gameObject().setActive(!owned);
    if (entry->Coins) entry->Coins->gameObject().setActive(!owned);
    if (entry->Locked) entry->Locked->setActive(!owned);
  }
}

void ArmoryCamoController::SelectedWeapon(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= List::weaponSKUs.size()) return;
  open = false;
  currentSelectedWeaponIndex = index;
  currentSelectedWeaponSKU = std::string(List::weaponSKUs[static_cast<std::size_t>(index)]);
  std::int32_t stored = UPlayerPrefs::GetInt(context(), List::camoKey(currentSelectedWeaponSKU));
  if (stored < 0 || static_cast<std::size_t>(stored) >= List::camoSKUs.size()) stored = 0;
  // Browsing never spends coins: a stored camouflage that is not owned (the
  // shop was wiped) falls back to the standard one.
  if (stored != 0 && !armory_shop::owns(context(), List::camoSKUs[static_cast<std::size_t>(stored)])) stored = 0;
  SelectCamo(stored);
}

void ArmoryCamoController::SelectCamo(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= List::camoSKUs.size()) return;
  const std::string_view id = List::camoSKUs[static_cast<std::size_t>(index)];
  if (!armory_shop::owns(context(), id)) {
    // Going through the Armory adds the popups and the balance update; the direct purchase is the
    // fallback without one.
    if (Armory* armory = getComponent<Armory>()) {
      armory->Purchase(id);
    } else {
      armory_shop::purchase(context(), id);
    }
    // The first camouflage ever chosen costs nothing and is the one in use.
    if (id != Armory::kStandardCamo || !armory_shop::owns(context(), id)) return;
  }
  // With no weapon selected there is no key to store under, so the choice ends here.
  if (currentSelectedWeaponSKU.empty()) return;
  UPlayerPrefs::SetInt(context(), List::camoKey(currentSelectedWeaponSKU), index);
  currentSelectedCamo = std::string(id);
  shared(context()).onCamoChanged.raise();
  open = false;
  if (stats) {
    const store::ShopItem* item = armory_shop::item(context(), id);
    stats->CamoName(item ? item->title : std::string(id));
  }
}

void ArmoryCamoController::ShowHideCamoUI(bool show) {
  // True toggles the panel: it opens a closed one and closes an open one. False closes it whether
  // or not the weapon is owned, and true on a weapon that is not owned changes nothing.
  if (armory_shop::owns(context(), currentSelectedWeaponSKU) || !show) open = !open && show;
}

void ArmoryCamoController::onUpdate() {
  targetPos = open ? visiblePos : hiddenPos;
  if (!camoUI) return;
  const engine::Vec2 p = camoUI->anchoredPosition();
  // Covers a fraction of the remaining distance each frame, so the slide slows as it arrives. At
  // speed 10 a 0.02 s frame gives 0.2, taking the panel from -600 to -480 and then to -384. The
  // clamp stops frames longer than 0.1 s from overshooting.
  const float t = std::clamp(clock().deltaTime * speed, 0.f, 1.f);
  camoUI->setAnchoredPosition(p + (targetPos - p) * t);
}

}  // namespace bh

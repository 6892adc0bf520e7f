/*
 * Fills a purchase station's label from the inventory tables and, for an item that needs
 * unlocking, sets the locked or unlocked look from a single ownership check at start.
 */
#include "economy/set_variables.h"

#include "core/client_stores.h"
#include "economy/inventory.h"
#include "platform/engine/context.h"
#include "platform/store/shop_store.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bh {

void SetVariables::onStart() {
  if (ui::Text* price = priceText.get()) price->setText(std::to_string(Inventory::ReturnPointsPrice(sku)));
  if (ui::Text* name = nameText.get()) name->setText(Inventory::ReturnName(sku));
  if (!isUnlockable) return;

  // With no shop store the item counts as not owned, so the station takes the locked branch below.
  store::ShopStore* shop = clientStores(context()).shop();
  const bool owned = shop && shop->owns(sku);
  if (owned) {
    if (engine::GameObject* icon = lockedIcon.get()) icon->setActive(false);
    return;
  }
  if (auto* button = getComponent<ui::Selectable>()) button->setInteractable(false);
  for (ui::Text* text : {priceText.get(), nameText.get()})
    if (text) text->setColor(disabledColor);
  if (engine::GameObject* icon = lockedIcon.get()) icon->setActive(true);
}

}  // namespace bh

/*
 * Opens the stores held in the context's state, routes their messages to the context's log by
 * severity, and then turns the health they report into popups for the next scene. Opening must
 * come first, because the health is read from its outcome.
 */
#include "core/client_stores.h"

#include "core/iap_message.h"
#include "platform/engine/context.h"

namespace bh {

store::DeviceStores& openClientStores(engine::GameContext& context, const std::filesystem::path& dataDir,
                                      store::InstallKey::Placement keyPlacement, store::Keeping keeping) {
  engine::Log* log = &context.log();
  store::DeviceStores& stores = clientStores(context);
  // Captures the log pointer by value, so the callback does not refer to a local of this function.
  stores.open(dataDir, [log](store::Severity severity, std::string_view line) {
    switch (severity) {
      case store::Severity::Info: log->info(line); break;
      case store::Severity::Warning: log->warning(line); break;
      case store::Severity::Error: log->error(line); break;
    }
  }, keyPlacement, keeping);
  // Told to the player too, in the first scene's popup box.
  const store::StoreHealth health = stores.health();
  // The three checks are independent, so one start can ask for several messages.
  if (health.lost) IAPMessage::ShowInNextScene(context, kSaveDamagedMessage);
  if (health.readOnly) IAPMessage::ShowInNextScene(context, kSaveReadOnlyMessage);
  if (health.keyUnreachable) IAPMessage::ShowInNextScene(context, kSaveLockedMessage);
  return stores;
}

store::DeviceStores& clientStores(engine::GameContext& context) { return context.state<store::DeviceStores>(); }

}  // namespace bh

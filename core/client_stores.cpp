/*
 * Keeps a client's stores as state of its context: clientStores fetches them, and openClientStores
 * opens that same object.
 */
#include "core/client_stores.h"

#include "platform/engine/context.h"

namespace bh {

store::DeviceStores& openClientStores(engine::GameContext& context, const std::filesystem::path& dataDir) {
  // The callback keeps this pointer, so the log must live as long as the stores report to it.
  engine::Log* log = &context.log();
  store::DeviceStores& stores = clientStores(context);
  stores.open(dataDir, [log](store::Severity severity, std::string_view line) {
    switch (severity) {
      case store::Severity::Info: log->info(line); break;
      case store::Severity::Warning: log->warning(line); break;
      case store::Severity::Error: log->error(line); break;
    }
  });
  return stores;
}

store::DeviceStores& clientStores(engine::GameContext& context) { return context.state<store::DeviceStores>(); }

}  // namespace bh

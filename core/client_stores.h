#pragma once
// Opens a client's on-device stores (encrypted and plain preferences, shop)
// in its context, logging through the context's log. Run once at start-up,
// before anything reads UPlayerPrefs or the shop.
#include <filesystem>

#include "platform/store/data_dir.h"
#include "platform/store/device_stores.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

store::DeviceStores& openClientStores(engine::GameContext& context,
                                      const std::filesystem::path& dataDir = store::defaultDataDir());

// The context's stores (open or not).
store::DeviceStores& clientStores(engine::GameContext& context);

}  // namespace bh

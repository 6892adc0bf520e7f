#pragma once
// Opens a client's on-device stores (encrypted and plain preferences, shop)
// in its context, logging through the context's log. Run once at start-up,
// before anything reads UPlayerPrefs or the shop. When the stores found
// stored data lost (a damaged file or log, a value failing its check), their
// folder read-only, or their key in a keyring that cannot be opened, the first
// scene's popup box tells the player.
#include <filesystem>

#include "platform/store/data_dir.h"
#include "platform/store/device_stores.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

inline constexpr const char* kSaveDamagedMessage =
    "Your saved data was damaged: some coins or progress may be lost. A copy of the damaged files was kept.";
inline constexpr const char* kSaveReadOnlyMessage =
    "Your save folder is read-only: you play with your saved coins and progress, but nothing new is saved.";
inline constexpr const char* kSaveLockedMessage =
    "Your saved coins and progress are locked by your desktop's keyring, which could not be opened. Nothing is "
    "lost: unlock the keyring and restart the game. What you earn now is not saved.";

// `keyPlacement`: where a new install key goes (a player's game asks for the
// desktop keyring; tests and headless runs keep it in the folder). A scratch
// folder (`Keeping::Scratch`) goes with the process: its writes are not
// pushed to disk.
store::DeviceStores& openClientStores(engine::GameContext& context,
                                      const std::filesystem::path& dataDir = store::defaultDataDir(),
                                      store::InstallKey::Placement keyPlacement = store::InstallKey::Placement::File,
                                      store::Keeping keeping = store::Keeping::OnDisk);

// The context's stores (open or not).
store::DeviceStores& clientStores(engine::GameContext& context);

}  // namespace bh

#pragma once
// How the stores report trouble. The stores sit below the engine, so they
// take a plain callback; a client wires its own log into it.
#include <functional>
#include <string_view>

namespace bh::store {

enum class Severity { Info, Warning, Error };

using Logger = std::function<void(Severity, std::string_view)>;

// What a store found on opening and reading, beyond the log lines: whether
// the player lost stored data (a damaged file or log, a value that failed
// its check) and whether its folder is read-only (the run plays on with the
// stored values and saves nothing). The game tells the player of both.
struct StoreHealth {
  bool lost = false;
  bool readOnly = false;
  bool keyUnreachable = false;  // sealed under a key in a keyring that cannot be reached
};

// Writes to spdlog's default logger; used when a store is given no logger.
Logger defaultLogger();

}  // namespace bh::store

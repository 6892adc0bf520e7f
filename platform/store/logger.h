#pragma once
// How the stores report trouble. The stores sit below the engine, so they
// take a plain callback; a client wires its own log into it.
#include <functional>
#include <string_view>

namespace bh::store {

enum class Severity { Info, Warning, Error };

using Logger = std::function<void(Severity, std::string_view)>;

// Writes to spdlog's default logger; used when a store is given no logger.
Logger defaultLogger();

}  // namespace bh::store

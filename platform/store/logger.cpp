/*
 * Maps the stores' severities onto spdlog's level calls, passing each line as an argument so
 * braces in it print literally.
 */
#include "platform/store/logger.h"

#include <spdlog/spdlog.h>

namespace bh::store {

Logger defaultLogger() {
  return [](Severity severity, std::string_view line) {
    switch (severity) {
      case Severity::Info: spdlog::info("{}", line); break;
      case Severity::Warning: spdlog::warn("{}", line); break;
      case Severity::Error: spdlog::error("{}", line); break;
    }
  };
}

}  // namespace bh::store

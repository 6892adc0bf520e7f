/*
 * Sends each line to an spdlog console logger owned by this log and to the capture subscribers.
 */
#include "platform/engine/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace bh::engine {

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::Log(std::string name) : name_(std::move(name)) {
  // Not registered with spdlog's global registry: each context owns its logger.
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  logger_ = std::make_shared<spdlog::logger>(name_, std::move(sink));
  // A warning in a context named "client" prints as "[client] [warning] text".
  logger_->set_pattern("[%n] [%l] %v");
  logger_->set_level(spdlog::level::info);
}

Log::~Log() = default;

// The text is passed as an argument to "{}", so braces in it are not parsed as a format.
// Subscribers get a view that may die after the call, so they must copy what they keep.
void Log::write(LogLevel level, std::string_view text) {
  if (echo_) {
    switch (level) {
      case LogLevel::Info: logger_->info("{}", text); break;
      case LogLevel::Warning: logger_->warn("{}", text); break;
      case LogLevel::Error: logger_->error("{}", text); break;
    }
  }
  lines_.raise(level, text);
}

Subscription Log::capture(std::function<void(LogLevel, std::string_view)> sink) {
  return lines_.subscribe(std::move(sink));
}

}  // namespace bh::engine

/*
 * Sends each line to an spdlog logger, unless echo is off, and then to the capture subscribers.
 * The log file is one sink shared across the process, which a Log picks up in its constructor, so
 * copyToFile has to run before the Logs that should write to it are made.
 */
#include "platform/engine/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace bh::engine {

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {

// The process's log file, once copyToFile opened it.
std::shared_ptr<spdlog::sinks::sink>& fileSink() {
  // Stays null until copyToFile succeeds, which is how the constructor knows whether there is a
  // file.
  static std::shared_ptr<spdlog::sinks::sink> sink;
  return sink;
}

}  // namespace

bool Log::copyToFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles,
                     std::string* error) {
  try {
    // Throws if the file cannot be opened, before the default logger or the shared sink has
    // changed.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keptFiles);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%n] [%l] %v");
    spdlog::default_logger()->sinks().push_back(sink);
    // Each line reaches the file at once, so it holds the last one even
    // after a crash.
    spdlog::default_logger()->flush_on(spdlog::level::trace);
    fileSink() = std::move(sink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    if (error) *error = e.what();
    return false;
  }
}

Log::Log(std::string name) : name_(std::move(name)) {
  // Not registered with spdlog's global registry: each context owns its logger.
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_pattern("[%n] [%l] %v");
  std::vector<spdlog::sink_ptr> sinks{std::move(console)};
  if (fileSink()) sinks.push_back(fileSink());
  logger_ = std::make_shared<spdlog::logger>(name_, sinks.begin(), sinks.end());
  if (fileSink()) logger_->flush_on(spdlog::level::trace);
  logger_->set_level(spdlog::level::info);
}

Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
  if (echo_) {
    switch (level) {
      // The text is passed as an argument, so braces in it are printed and not parsed as a format.
      case LogLevel::Info: logger_->info("{}", text); break;
      case LogLevel::Warning: logger_->warn("{}", text); break;
      case LogLevel::Error: logger_->error("{}", text); break;
    }
  }
  // Outside the echo check: with echo off, captures still get the line while both console and file
  // go without.
  lines_.raise(level, text);
}

Subscription Log::capture(std::function<void(LogLevel, std::string_view)> sink) {
  return lines_.subscribe(std::move(sink));
}

}  // namespace bh::engine

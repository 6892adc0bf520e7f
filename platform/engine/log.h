#pragma once
// The engine log: three levels, one log per game context. Lines go to the
// console through spdlog (prefixed with the context's name) and to every
// capture subscriber (tests use CapturedLog to assert on exact lines).
// Like all game logic it is used from the main thread only.

#include <fmt/core.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/event.h"

namespace spdlog {
class logger;
}

namespace bh::engine {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

class Log {
 public:
  explicit Log(std::string name);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(LogLevel level, std::string_view text);
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  // fmt-style: log.warning("{} not found", name)
  template <class A0, class... A>
  void info(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
    info(std::string_view(fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...)));
  }
  template <class A0, class... A>
  void warning(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
    warning(std::string_view(fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...)));
  }
  template <class A0, class... A>
  void error(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
    error(std::string_view(fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...)));
  }

  // Every line written while the subscription lives is passed to `sink`.
  [[nodiscard]] Subscription capture(std::function<void(LogLevel, std::string_view)> sink);

  // Console output on or off (captures always get the lines).
  void setEcho(bool on) { echo_ = on; }
  bool echo() const { return echo_; }
  const std::string& name() const { return name_; }

  // Copies every console line of the process (each Log made afterwards and
  // spdlog's default logger) to `file`, rotated at `maxBytes` with
  // `keptFiles` older files (file.1.log, ...), so the log stays bounded.
  // One file per process: the log is the process's, like its console.
  // Returns false with `error` set when the file cannot be opened.
  static bool copyToFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles,
                         std::string* error);

 private:
  std::string name_;
  std::shared_ptr<spdlog::logger> logger_;
  Event<LogLevel, std::string_view> lines_;
  bool echo_ = true;
};

}  // namespace bh::engine

#pragma once
// Test helper: records every line a Log writes while it lives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"

namespace bh::engine {

class CapturedLog {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit CapturedLog(Log& log);

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  std::vector<std::string> texts(LogLevel level) const;
  // A line equal to `text` (at `level`) was written.
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  // A line containing `fragment` was written.
  bool containsPart(std::string_view fragment) const;
  // How many lines equal `text`.
  size_t count(std::string_view text) const;
  size_t count(LogLevel level) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Subscription subscription_;
};

}  // namespace bh::engine

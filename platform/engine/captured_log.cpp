/*
 * Copies each line the Log hands to its capture callback into lines_, in the order written, and
 * answers queries by scanning that list.
 */
#include "platform/engine/captured_log.h"

namespace bh::engine {

// lines_ is declared before subscription_, so it exists before the callback can run and is
// destroyed after the subscription. The callback holds `this`, so the object must stay at one
// address.
CapturedLog::CapturedLog(Log& log)
    : subscription_(log.capture([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
      })) {}

std::vector<std::string> CapturedLog::texts() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> CapturedLog::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool CapturedLog::contains(std::string_view text) const { return count(text) > 0; }

bool CapturedLog::contains(LogLevel level, std::string_view text) const {
  for (const Line& l : lines_)
    if (l.level == level && l.text == text) return true;
  return false;
}

bool CapturedLog::containsPart(std::string_view fragment) const {
  for (const Line& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t CapturedLog::count(std::string_view text) const {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Line& l : lines_) n += l.text == text;
  return n;
}

size_t CapturedLog::count(LogLevel level) const {
  size_t n = 0;
  for (const Line& l : lines_) n += l.level == level;
  return n;
}

}  // namespace bh::engine

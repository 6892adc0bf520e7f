#pragma once
// Helpers shared by the store tests: a log that remembers its lines, raw
// access to the bytes and rows of a store file, and quick file edits.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/logger.h"

namespace bh::store::testing {

struct CapturedLog {
  std::vector<std::pair<Severity, std::string>> lines;

  Logger logger() {
    return [this](Severity severity, std::string_view line) { lines.emplace_back(severity, std::string(line)); };
  }
  bool contains(std::string_view text, Severity severity = Severity::Error) const {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
      return l.first == severity && l.second.find(text) != std::string::npos;
    });
  }
  bool anyErrors() const {
    return std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.first == Severity::Error; });
  }
};

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything a store left in the folder, files joined, for "is it readable
// on disk" checks.
inline std::string folderBytes(const std::filesystem::path& dir) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) all += readBytes(entry.path());
  }
  return all;
}

// Files whose name starts with `prefix` and contains ".damaged-".
inline std::vector<std::filesystem::path> movedAside(const std::filesystem::path& dir, std::string_view prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.find(".damaged-") != std::string::npos) out.push_back(entry.path());
  }
  return out;
}

// Runs SQL on a store file behind the store's back, as a player with a
// database tool would.
inline void editByHand(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("editByHand: " + message);
}

}  // namespace bh::store::testing

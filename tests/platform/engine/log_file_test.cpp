// The process's log file: every Log's lines reach it, and it stays bounded.
// Its own executable, since the file is the whole process's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/log.h"

namespace fs = std::filesystem;
using bh::engine::Log;

namespace {

fs::path scratchDir() {
  fs::path dir = fs::temp_directory_path() / ("bh-log-file-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, CopiesEveryLogAndRotatesAtItsBound) {
  const fs::path dir = scratchDir();
  const fs::path file = dir / "bolthaven.log";
  constexpr std::size_t kMaxBytes = 4096;
  std::string error;
  ASSERT_TRUE(Log::copyToFile(file, kMaxBytes, 2, &error)) << error;

  Log first("client1");
  first.setEcho(true);
  first.warning("the door is locked");
  Log second("client2");
  second.error("no map {}", "Nope");
  const std::string text = readAll(file);
  EXPECT_NE(text.find("[client1] [warning] the door is locked"), std::string::npos) << text;
  EXPECT_NE(text.find("[client2] [error] no map Nope"), std::string::npos) << text;

  // Far more than the bound: the file rotates and the folder keeps at most three files.
  const std::string line(200, 'x');
  for (int i = 0; i < 200; ++i) first.info(line);
  EXPECT_LE(fs::file_size(file), kMaxBytes);
  EXPECT_TRUE(fs::exists(dir / "bolthaven.1.log"));
  EXPECT_TRUE(fs::exists(dir / "bolthaven.2.log"));
  EXPECT_FALSE(fs::exists(dir / "bolthaven.3.log"));
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_LE(entry.file_size(), kMaxBytes) << entry.path();
  fs::remove_all(dir);
}

TEST(LogFile, AFileThatCannotBeOpenedIsAnError) {
  const fs::path dir = scratchDir();
  std::ofstream(dir / "not-a-folder") << "x";
  std::string error;
  EXPECT_FALSE(Log::copyToFile(dir / "not-a-folder" / "bolthaven.log", 4096, 2, &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace

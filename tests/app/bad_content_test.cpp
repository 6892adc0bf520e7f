// The game run on damaged content, as an operator would meet it: a copy of
// the content folder with one fault, the real executable, its exit status
// and its output. Missing or broken required content stops the run with the
// reason and pays nobody; a number out of range refuses its object and
// names the file and field, and the rest of the map plays.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/store/scratch_dir.h"
#include "tests/app/child_process.h"

namespace bh::game {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceIn(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = readFile(p);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  text.replace(at, from.size(), to);
  std::ofstream(p, std::ios::trunc) << text;
}

struct GameRun {
  std::optional<int> status;
  std::string output;
  bool paidAnything = false;  // a store file appeared in the data folder
};

// Runs a short headless match of one client on the content in `content`,
// its stores under a data folder of its own.
GameRun play(const fs::path& content, const fs::path& data) {
  ::setenv("BOLTHAVEN_CONTENT", content.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("BH_LOG", "1", 1);  // every client's log lines on the output
  test::ChildProcess game(BH_GAME_BINARY, {"--headless", "--clients", "1", "--no-bots", "--max-seconds", "3"},
                          data / "out.log");
  ::unsetenv("BOLTHAVEN_CONTENT");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("BH_LOG");
  GameRun r;
  r.status = game.waitForExit(120.0);
  r.output = game.output();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->path().filename() == "shop.db") r.paidAnything = true;
  return r;
}

struct Case {
  const char* name;
  std::function<void(const fs::path& content)> damage;
  const char* says;
};

class BadContent : public ::testing::TestWithParam<Case> {};

TEST_P(BadContent, RequiredContentMissingOrBrokenStopsTheRunAndPaysNothing) {
  store::ScratchDir dir("bh-bad-content");
  const fs::path content = dir.path() / "content";
  fs::copy(BH_CONTENT_DIR, content, fs::copy_options::recursive);
  GetParam().damage(content);
  fs::create_directories(dir.path() / "data");
  const GameRun r = play(content, dir.path() / "data");
  ASSERT_TRUE(r.status.has_value()) << "it never ended\n" << r.output;
  EXPECT_NE(*r.status, 0) << r.output;
  EXPECT_NE(r.output.find("the match did not run: required content in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("\"coins_paid\""), std::string::npos) << "no summary of a match that did not run";
  EXPECT_FALSE(r.paidAnything);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadContent,
    ::testing::Values(
        Case{"PlayerMissing", [](const fs::path& c) { fs::remove(c / "templates/Player.json"); },
             "templates/Player.json is missing"},
        Case{"PlayerBroken", [](const fs::path& c) { std::ofstream(c / "templates/Player.json", std::ios::trunc) << "{ \"tag\": "; },
             "templates/Player.json does not parse"},
        Case{"EmptyFolder",
             [](const fs::path& c) {
               fs::remove_all(c);
               fs::create_directories(c);
             },
             "maps/ is missing"},
        Case{"NoMaps", [](const fs::path& c) { fs::remove_all(c / "maps"); }, "maps/ is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadContentNumbers, AnOutOfRangeNumberRefusesItsObjectAndTheMapStillPlays) {
  store::ScratchDir dir("bh-bad-number");
  const fs::path content = dir.path() / "content";
  fs::copy(BH_CONTENT_DIR, content, fs::copy_options::recursive);
  // A floor 1e40 units away: past what a float holds.
  replaceIn(content / "maps/TestLab.json", "\"name\": \"Floor1\",\n   \"tag\": \"Env\",\n   \"layer\": 8,\n   \"position\": [0,",
            "\"name\": \"Floor1\",\n   \"tag\": \"Env\",\n   \"layer\": 8,\n   \"position\": [1e40,");
  fs::create_directories(dir.path() / "data");
  const GameRun r = play(content, dir.path() / "data");
  ASSERT_TRUE(r.status.has_value()) << r.output;
  EXPECT_EQ(*r.status, 0) << r.output;
  EXPECT_NE(r.output.find("maps/TestLab: object 'Floor1': position[0]: 1e+40 is outside the float range; the object is refused"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(R"({"map":"TestLab")"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace bh::game

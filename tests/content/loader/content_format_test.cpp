// Data files carry their format: older files are brought up to date through
// the migrations as they load, newer ones are refused with the file named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/loader/component_registry.h"
#include "content/loader/content_format.h"
#include "content/loader/content_library.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"

namespace bh::content {
namespace {

namespace fs = std::filesystem;
using engine::GameContext;

struct Hatch : engine::Component {
  // The default of 1 differs from every speed the tests write (2.5, 4, 7), so a value lost on the
  // way shows up as 1 instead of passing by luck.
  float openSpeed = 1.f;
  int area = 0;
};

ComponentRegistry hatchRegistry() {
  ComponentRegistry r;
  r.type<Hatch>("Hatch").field("openSpeed", &Hatch::openSpeed).field("area", &Hatch::area);
  return r;
}

// A content folder of its own for one test.
struct ContentDir {
  // The process id keeps parallel test processes apart and the test name keeps tests of one
  // process apart. current_test_info() is null outside a running test, so this can only be built
  // inside one. Two at once in the same test would share the folder.
  fs::path dir = fs::temp_directory_path() /
                 ("bh_format_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ContentDir() {
    fs::create_directories(dir / "maps");
    fs::create_directories(dir / "templates");
  }
  ~ContentDir() { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so a load on the next line reads the
  // whole text. Only maps and templates exist as folders to write into.
  void write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
};

// The previous format: no "format" key, and (in a table that renamed it
// since) the hatch's speed under its old name "speed", in the scene itself
// and in a template's component.
const char* kPreviousMap = R"({ "scene": "TestLab", "objects": [
    { "name": "Gate", "components": [ { "type": "Hatch", "speed": 2.5, "area": 3 } ],
      "children": [ { "name": "Inner", "components": [ { "type": "Hatch", "speed": 4 } ] } ] },
    { "name": "Copy", "template": "Hatch" } ] })";
const char* kPreviousTemplate = R"({ "components": [ { "type": "Hatch", "speed": 7 } ] })";

// A table that ends at format 3, where step n lifts a document from n to n + 1. Step 1 has an
// empty body, yet the tests expect the "format" key afterwards: the migration writes the number
// itself, not the step.
ContentMigrations renamedSpeed() {
  ContentMigrations t(3);
  t.step(1, "the file carries its format", [](Json&) {});
  t.renameField(2, "Hatch", "speed", "openSpeed");
  return t;
}

TEST(ContentFormat, AMapOfThePreviousFormatLoadsThroughTheMigration) {
  ContentDir content;
  content.write("maps/lab.json", kPreviousMap);
  content.write("templates/Hatch.json", kPreviousTemplate);
  GameContext ctx("t");
  engine::CapturedLog log(ctx.log());
  const ContentMigrations migrations = renamedSpeed();
  ContentLibrary library;
  // load returns how many files were refused, so 0 means both the map and the template came
  // through.
  ASSERT_EQ(library.load(content.dir, ctx.log(), migrations), 0);
  // One line covers the whole climb, with the descriptions of the steps that ran joined in order.
  // The rename's description is made from its type and field names.
  EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                           "content file maps/lab.json migrated from format 1 to 3: the file carries its format; "
                           "Hatch.speed is now Hatch.openSpeed"));
  ASSERT_NE(library.map("TestLab"), nullptr);
  EXPECT_EQ(library.map("TestLab")->at("format"), 3);

  const ComponentRegistry registry = hatchRegistry();
  library.install(ctx, registry);
  ctx.scenes().loadScene("TestLab");
  ctx.step();
  engine::GameObject* gate = ctx.scenes().find("Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_FLOAT_EQ(gate->getComponent<Hatch>()->openSpeed, 2.5f);
  EXPECT_EQ(gate->getComponent<Hatch>()->area, 3);
  // Inner sits under "children", so its 4 shows that the rename reaches nested objects. Copy has
  // no component of its own in the map: its 7 comes from the template file, which has to be
  // migrated as well.
  EXPECT_FLOAT_EQ(gate->transform().find("Inner")->gameObject().getComponent<Hatch>()->openSpeed, 4.f);
  EXPECT_FLOAT_EQ(ctx.scenes().find("Copy")->getComponent<Hatch>()->openSpeed, 7.f);
  EXPECT_FALSE(log.containsPart("has no field")) << "the old name reached the builder";
}

TEST(ContentFormat, TheNewNameWinsOverTheOldOneInTheSameEntry) {
  // The document starts at format 2, so only the rename runs. The first entry has both names: 9
  // stays and the old key goes. The whole entry is compared below, so a leftover "speed" would
  // fail too.
  Json doc = Json::parse(R"({ "format": 2, "components": [ { "type": "Hatch", "speed": 1, "openSpeed": 9 },
                                                          { "type": "Other", "speed": 5 } ] })");
  const auto result = renamedSpeed().migrate(doc, "templates/Hatch.json");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.from, 2);
  EXPECT_EQ(doc["components"][0], Json::parse(R"({ "type": "Hatch", "openSpeed": 9 })"));
  EXPECT_EQ(doc["components"][1]["speed"], 5) << "another type's field of the same name stays";
}

TEST(ContentFormat, RefusedFilesAreNamedAndNotInstalled) {
  struct Case {
    // Raw JSON text pasted into the file, so "\"2\"" arrives as a string and "null" as a JSON
    // null. A null format is refused, whereas a missing key counts as format 1.
    const char* format;
    const char* says;
  };
  const Case cases[] = {
      {"3", "maps/lab.json has format 3, newer than this game reads (up to 2); update the game"},
      {"0", "maps/lab.json: \"format\" must be a whole number from 1, not 0"},
      {"1.5", "maps/lab.json: \"format\" must be a whole number from 1, not 1.5"},
      {"\"2\"", "maps/lab.json: \"format\" must be a whole number from 1, not \"2\""},
      {"null", "maps/lab.json: \"format\" must be a whole number from 1, not null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ContentDir content;
    content.write("maps/lab.json", std::string(R"({ "format": )") + c.format + R"(, "scene": "TestLab", "objects": [] })");
    GameContext ctx("t");
    engine::CapturedLog log(ctx.log());
    ContentLibrary library;
    // No table is passed, so the default one applies, which reads up to 2. That makes 3 too new
    // here, though the table above accepts it.
    EXPECT_EQ(library.load(content.dir, ctx.log()), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, std::string("content file ") + c.says)) << testing::PrintToString(log.texts());
    EXPECT_TRUE(library.mapNames().empty());
    // With no templates asked for, the text can only be about the map.
    EXPECT_NE(library.missingRequired({}, "TestLab").find("no map"), std::string::npos);
  }
}

TEST(ContentFormat, ARequiredTemplateOfANewerFormatStopsTheRunWithTheReason) {
  ContentDir content;
  content.write("templates/Player.json", R"({ "format": 3, "tag": "Player" })");
  content.write("templates/Robot.json", R"({ "format": 1.5 })");
  // This map has no "format" and still loads from format 1, so the count of 2 is the two templates
  // alone.
  content.write("maps/lab.json", R"({ "scene": "TestLab", "objects": [] })");
  GameContext ctx("t");
  ContentLibrary library;
  EXPECT_EQ(library.load(content.dir, ctx.log()), 2);
  // The reasons found by load are kept and given in the order the names are asked for, joined by
  // semicolons.
  EXPECT_EQ(library.missingRequired({"Player", "Robot"}),
            "required content in " + content.dir.string() +
                " is missing or broken: templates/Player.json has format 3, newer than this game reads (up to 2); "
                "update the game; templates/Robot.json is refused: \"format\" must be a whole number from 1, not 1.5");
}

TEST(ContentFormat, AFormatNoStepLeadsUpFromIsRefused) {
  ContentMigrations gap(3);
  // The only step starts at 2, while a document without the key is at 1, so the climb to 3 cannot
  // begin.
  gap.step(2, "later", [](Json&) {});
  Json doc = Json::parse(R"({ "objects": [] })");
  // migrate works on the document in place, so the comparison needs a copy taken beforehand.
  const Json before = doc;
  const auto result = gap.migrate(doc, "maps/old.json");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "content file maps/old.json has format 1, which this game cannot bring up to 3 (no step from 1)");
  EXPECT_EQ(doc, before) << "a refused document is left as it was";
}

TEST(ContentFormat, TheShippedContentIsInTheCurrentFormat) {
  GameContext ctx("t");
  engine::CapturedLog log(ctx.log());
  ContentLibrary library;
  ASSERT_EQ(library.load(ContentLibrary::defaultDirectory(), ctx.log()), 0);
  // Without this, an empty library would pass the loop below with nothing checked.
  ASSERT_FALSE(library.mapNames().empty());
  EXPECT_FALSE(log.containsPart("migrated from format"))
      << "regenerate the content with content/tools: " << testing::PrintToString(log.texts());
  for (const std::string& name : library.mapNames()) EXPECT_EQ(library.map(name)->at("format"), kContentFormat) << name;
}

TEST(ContentFormat, TheShippedMapWrittenInThePreviousFormatMigratesToTheShippedOne) {
  ContentLibrary shipped;
  GameContext ctx("t");
  ASSERT_EQ(shipped.load(ContentLibrary::defaultDirectory(), ctx.log()), 0);
  // Points into shipped, which has to outlive the last comparison. The second load goes into a
  // library of its own and leaves this map alone.
  const Json* current = shipped.map("TestLab");
  ASSERT_NE(current, nullptr);
  Json previous = *current;
  previous.erase("format");  // how the map was written before files carried a version

  ContentDir content;
  content.write("maps/TestLab.json", previous.dump());
  engine::CapturedLog log(ctx.log());
  ContentLibrary library;
  ASSERT_EQ(library.load(content.dir, ctx.log()), 0);
  EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                           "content file maps/TestLab.json migrated from format 1 to 2: the file carries its format"));
  ASSERT_NE(library.map("TestLab"), nullptr);
  // Equality of the whole document: the migration must put back the erased key with its number and
  // change nothing else.
  EXPECT_EQ(*library.map("TestLab"), *current);
}

}  // namespace
}  // namespace bh::content

// Maps and templates described as data become object trees with configured
// components and resolved references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"

namespace bh::content {
namespace {

using engine::GameContext;
using engine::GameObject;

// Test component with one field for each kind of value the loader has to convert: numbers, a flag,
// text, a vector, a list, an object and a transform. The defaults differ from the values in the
// template, so a field that was never set is noticed.
struct Door : engine::Component {
  int area = 0;
  float openSpeed = 1.f;
  bool locked = true;
  std::string id = "none";
  engine::Vec3 offset{0.f};
  std::vector<int> opensAreas;
  GameObject* blocker = nullptr;
  engine::Transform* hinge = nullptr;
  // Fields are in place by the time the component is created.
  int areaSeenOnCreate = -1;
  // Records what area held at creation: -1 means this never ran, 0 means it ran before the fields
  // were applied, and the template's 2 means the order was right.
  void onCreate() override { areaSeenOnCreate = area; }
};

// Holds the same target in two forms, a plain pointer and a Ref, so both kinds of reference field
// are exercised from a child object.
struct Lock : engine::Component {
  Door* door = nullptr;
  engine::Ref<Door> doorRef;
};

ComponentRegistry makeRegistry() {
  ComponentRegistry r;
  // The strings are the keys used in the JSON below, so renaming one means changing both. A key
  // that is not registered here is logged as an unknown field.
  r.type<Door>("Door")
      .field("area", &Door::area)
      .field("openSpeed", &Door::openSpeed)
      .field("locked", &Door::locked)
      .field("id", &Door::id)
      .field("offset", &Door::offset)
      .field("opensAreas", &Door::opensAreas)
      .field("blocker", &Door::blocker)
      .field("hinge", &Door::hinge);
  r.type<Lock>("Lock").field("door", &Lock::door).field("doorRef", &Lock::doorRef);
  return r;
}

// References start with "@" and are resolved from the template's root: "@" alone is the root,
// "@Blocker" a child and "@Frame/Hinge" a path. The field's type decides what is taken from the
// object found, so blocker gets the object, hinge its transform and door its Door component.
const char* kDoorTemplate = R"({
  "tag": "Env", "layer": 9,
  "components": [ { "type": "Door", "area": 2, "openSpeed": 2.5, "locked": false, "id": "OBSTACLE_DOOR_01",
                    "offset": [1, 2, 3], "opensAreas": [2, 3], "blocker": "@Blocker", "hinge": "@Frame/Hinge" } ],
  "children": [
    { "name": "Blocker", "position": [0, 1, 0], "scale": 2 },
    { "name": "Frame", "children": [ { "name": "Hinge", "rotation": [0, 90, 0] } ] },
    { "name": "Lock", "components": [ { "type": "Lock", "door": "@", "doorRef": "@" } ] }
  ] })";

TEST(Blueprint, TemplateBuildsChildrenFieldsAndReferences) {
  const ComponentRegistry registry = makeRegistry();
  GameContext ctx("t");
  ContentLibrary library;
  library.addTemplate("Doors/Door", nlohmann::json::parse(kDoorTemplate));
  library.install(ctx, registry);

  GameObject* door = ctx.templates().instantiate("Doors/Door", {5, 0, 0}, engine::identityRotation());
  ASSERT_NE(door, nullptr);
  // The template gives no name, so the object takes the last part of its path "Doors/Door".
  EXPECT_EQ(door->name(), "Door");
  EXPECT_EQ(door->tag(), "Env");
  EXPECT_EQ(door->layer(), 9);
  Door* d = door->getComponent<Door>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->area, 2);
  EXPECT_EQ(d->areaSeenOnCreate, 2);
  EXPECT_FLOAT_EQ(d->openSpeed, 2.5f);
  EXPECT_FALSE(d->locked);
  EXPECT_EQ(d->id, "OBSTACLE_DOOR_01");
  EXPECT_EQ(d->offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(d->opensAreas, (std::vector<int>{2, 3}));
  ASSERT_NE(d->blocker, nullptr);
  EXPECT_EQ(d->blocker->name(), "Blocker");
  // The child's position in the data is local: (0, 1, 0) under a root placed at (5, 0, 0) gives
  // (5, 1, 0) in the world.
  EXPECT_EQ(d->blocker->transform().position(), engine::Vec3(5, 1, 0));
  // A single number as scale applies to all three axes.
  EXPECT_EQ(d->blocker->transform().localScale(), engine::Vec3(2.f));
  ASSERT_NE(d->hinge, nullptr);
  EXPECT_NEAR(d->hinge->eulerAngles().y, 90.f, 1e-3f);
  Lock* lock = door->transform().find("Lock")->gameObject().getComponent<Lock>();
  // The reference "@" was written on the child, yet it leads to the root's Door, not to the child
  // itself.
  EXPECT_EQ(lock->door, d);
  EXPECT_EQ(lock->doorRef.get(), d);

  // Two copies have their own references.
  GameObject* second = ctx.templates().instantiate("Doors/Door");
  // A reference must resolve inside its own copy; if resolved objects were shared through the
  // template, both doors would move the same blocker.
  EXPECT_NE(second->getComponent<Door>()->blocker, d->blocker);
}

TEST(Blueprint, SceneWithTemplatesAndNamedReferences) {
  const ComponentRegistry registry = makeRegistry();
  GameContext ctx("t");
  ContentLibrary library;
  library.addTemplate("Doors/Door", nlohmann::json::parse(kDoorTemplate));
  // Gate overrides one field of the Door its template brings; "existing" makes the entry change
  // that component instead of adding a second one. Remote uses "@/Gate", where the slash starts
  // the search at the scene's top-level objects rather than at its own root.
  library.addMap("TestLab", nlohmann::json::parse(R"({ "scene": "TestLab", "objects": [
      { "name": "Gate", "template": "Doors/Door", "position": [0, 0, 10],
        "components": [ { "type": "Door", "existing": true, "area": 4 } ] },
      { "name": "Remote", "components": [ { "type": "Lock", "door": "@/Gate" } ] },
      { "name": "Hidden", "active": false }
  ] })"));
  library.install(ctx, registry);
  ctx.scenes().loadScene("TestLab");
  ctx.step();

  GameObject* gate = ctx.scenes().find("Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->transform().position(), engine::Vec3(0, 0, 10));
  // The scene's 4 wins over the template's 2, and the count of one shows that no extra Door was
  // added.
  EXPECT_EQ(gate->getComponent<Door>()->area, 4);
  EXPECT_EQ(gate->getComponents<Door>().size(), 1u);
  EXPECT_EQ(ctx.scenes().find("Remote")->getComponent<Lock>()->door, gate->getComponent<Door>());
  EXPECT_EQ(ctx.scenes().find("Hidden"), nullptr);  // inactive objects are not found
}

TEST(Blueprint, BadDataIsLoggedAndTheRestStillBuilds) {
  const ComponentRegistry registry = makeRegistry();
  GameContext ctx("t");
  // Capturing starts before anything is installed or built, so messages from either stage are
  // seen.
  engine::CapturedLog log(ctx.log());
  ContentLibrary library;
  // Each entry fails differently: an unknown type, text for a number, an unknown field, two
  // numbers for a vector of three, and a reference to nothing. The valid openSpeed comes last in
  // the text to show that a bad field does not stop the component.
  library.addTemplate("Broken", nlohmann::json::parse(R"({ "components": [
      { "type": "Nope" },
      { "type": "Door", "area": "two", "colour": 1, "offset": [1, 2], "blocker": "@Missing", "openSpeed": 4 } ] })"));
  library.install(ctx, registry);
  GameObject* o = ctx.templates().instantiate("Broken");
  ASSERT_NE(o, nullptr);
  Door* d = o->getComponent<Door>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->area, 0);                      // wrong type keeps the default
  EXPECT_EQ(d->offset, engine::Vec3(0.f));    // wrong length keeps the default
  EXPECT_FLOAT_EQ(d->openSpeed, 4.f);         // good fields still apply
  EXPECT_EQ(d->blocker, nullptr);
  EXPECT_TRUE(log.containsPart("unknown component type 'Nope'"));
  EXPECT_TRUE(log.containsPart("Door.area: expected a whole number"));
  EXPECT_TRUE(log.containsPart("Door has no field 'colour'"));
  EXPECT_TRUE(log.containsPart("reference '@Missing' names no object"));
}

// A number the game cannot hold (past a float, past 32 bits, or a
// placement past the world's limit) refuses the object that carries it,
// naming the field; its siblings and parent still build.
TEST(Blueprint, NumbersOutOfRangeRefuseTheirObject) {
  // One broken child object as JSON, and the start of the message expected after the map's name.
  struct Case {
    const char* child;
    const char* says;
  };
  // 1e40 and -1e39 exceed a float's limit of about 3.4e38. 2e5 fits a float but not the limit on
  // placements. 8589934592 is 2^33, too large for a 32-bit integer. An index in the message, such
  // as scale[1], counts from zero.
  const Case cases[] = {
      {R"({ "name": "Bad", "position": [1e40, 0, 0] })", "object 'Bad': position[0]: 1e+40 is outside the float range"},
      {R"({ "name": "Bad", "scale": [1, 2e5, 1] })", "object 'Bad': scale[1]: 200000.0 is beyond"},
      {R"({ "name": "Bad", "components": [ { "type": "Door", "openSpeed": -1e39 } ] })",
       "object 'Bad': Door.openSpeed: -1e+39 is outside the float range"},
      {R"({ "name": "Bad", "components": [ { "type": "Door", "opensAreas": [1, 8589934592] } ] })",
       "object 'Bad': Door.opensAreas[1]: 8589934592 is outside the whole-number range"},
  };
  const ComponentRegistry registry = makeRegistry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    // A fresh context and log for each case, so a message or object left by an earlier case cannot
    // satisfy this one.
    GameContext ctx("t");
    engine::CapturedLog log(ctx.log());
    ContentLibrary library;
    // The broken child is placed before Good under the same parent, so Good exists only if
    // building carries on after the refusal.
    library.addMap("TestLab", nlohmann::json::parse(std::string(R"({ "objects": [ { "name": "Parent", "children": [ )") +
                                                    c.child + R"(, { "name": "Good", "position": [1, 2, 3] } ] } ] })"));
    library.install(ctx, registry);
    ctx.scenes().loadScene("TestLab");
    ctx.step();
    // Unlike a field of the wrong type, which keeps its default and lets the object live, a number
    // out of range removes the whole object.
    EXPECT_EQ(ctx.scenes().find("Bad"), nullptr);
    ASSERT_NE(ctx.scenes().find("Good"), nullptr);
    EXPECT_NE(ctx.scenes().find("Parent"), nullptr);
    EXPECT_TRUE(log.containsPart(std::string("maps/TestLab: ") + c.says)) << c.says;
    EXPECT_TRUE(log.containsPart("the object is refused"));
  }
}

TEST(ContentLibrary, FilesUnderTemplatesAndMapsAreFound) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("bh_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "templates/Weapons");
  std::filesystem::create_directories(dir / "maps");
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before load reads them.
  std::ofstream(dir / "templates/Weapons/SMG_01.json") << R"({ "tag": "Weapon" })";
  std::ofstream(dir / "templates/Bad.json") << "{ not json";
  std::ofstream(dir / "maps/lab.json") << R"({ "scene": "TestLab", "objects": [] })";
  GameContext ctx("t");
  engine::CapturedLog log(ctx.log());
  ContentLibrary library;
  EXPECT_EQ(library.load(dir, ctx.log()), 1);
  // A template is named by its path below templates, without the extension. The file that does not
  // parse is absent from the list.
  EXPECT_EQ(library.templatePaths(), (std::vector<std::string>{"Weapons/SMG_01"}));
  // The map's name comes from its "scene" entry, not from the file name lab.json.
  EXPECT_EQ(library.mapNames(), (std::vector<std::string>{"TestLab"}));
  EXPECT_TRUE(log.containsPart("does not parse"));
  // The checks above are all EXPECTs, which carry on after a failure, so the directory is removed
  // even when one of them fails.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bh::content

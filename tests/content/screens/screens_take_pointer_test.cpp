// Every control in the game's data that a pointer presses sits under a
// canvas with a GraphicRaycaster: without one the interface's hit test
// never finds the control, and the screen looks right but takes no click.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/loader/content_library.h"

namespace bh::content {
namespace {

namespace fs = std::filesystem;

// Components that react to a pointer: the toolkit's selectables and the
// game's per-screen actions.
bool takesPointer(const std::string& type) {
  static const std::vector<std::string> kinds{"Button", "Toggle", "InputField", "Slider", "Scrollbar", "ChatKey"};
  if (std::find(kinds.begin(), kinds.end(), type) != kinds.end()) return true;
  return type.size() > 8 && type.ends_with("UIAction");
}

bool has(const Json& object, const std::string& type) {
  if (!object.contains("components")) return false;
  for (const Json& c : object["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

// Walks an object tree; `raycast` says whether the nearest canvas above has
// a raycaster (none above: there is no canvas yet).
void collect(const Json& object, const std::string& path, std::optional<bool> raycast, std::vector<std::string>& out) {
  const std::string here = path + "/" + object.value("name", std::string("(root)"));
  if (has(object, "Canvas")) raycast = has(object, "GraphicRaycaster");
  if (object.contains("components"))
    for (const Json& c : object["components"]) {
      const std::string type = c.value("type", "");
      if (takesPointer(type) && raycast.has_value() && !*raycast) out.push_back(here + " (" + type + ")");
    }
  if (object.contains("children"))
    for (const Json& child : object["children"]) collect(child, here, raycast, out);
}

Json parse(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

TEST(ContentScreens, EveryPressableControlHasARaycasterOnItsCanvas) {
  const fs::path root = ContentLibrary::defaultDirectory();
  std::vector<std::string> unreachable;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), root).string();
    if (!rel.starts_with("maps/") && !rel.starts_with("templates/")) continue;
    ++files;
    const Json data = parse(entry.path());
    if (data.contains("objects"))
      for (const Json& o : data["objects"]) collect(o, rel, std::nullopt, unreachable);
    else
      collect(data, rel, std::nullopt, unreachable);
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(unreachable.empty()) << [&] {
    std::string s = "controls under a canvas without a GraphicRaycaster:\n";
    for (const auto& u : unreachable) s += "  " + u + "\n";
    return s;
  }();
}

}  // namespace
}  // namespace bh::content

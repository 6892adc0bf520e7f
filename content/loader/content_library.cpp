/*
 * Reads a content folder into two tables of shared, read-only JSON documents and later hands them
 * to game contexts as builder callbacks. load() sends each file through parsing and migration
 * before addTemplate() or addMap() stores it; a file that fails either step is counted and kept
 * with a reason. missingRequired() turns that record and the two tables into one message, so it is
 * called after load(). install() builds no objects itself: a document is walked when the context
 * runs its callback.
 */
#include "content/loader/content_library.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/content_format.h"
#include "platform/engine/context.h"

namespace bh::content {

namespace fs = std::filesystem;

// Works on the path text alone, without touching the disk: the first parent_path drops the file
// name, the second the folder that holds it. "/opt/game/bin/bolthaven" becomes "/opt/game" and
// then "/opt/game/share/bolthaven/content".
fs::path ContentLibrary::installedDirectory(const fs::path& executable) {
  return executable.parent_path().parent_path() / "share" / "bolthaven" / "content";
}

fs::path ContentLibrary::defaultDirectory() {
  // An empty variable counts as unset. A set one is returned unchecked, so a wrong folder first
  // shows in load().
  if (const char* env = std::getenv("BOLTHAVEN_CONTENT"); env && *env) return env;
  // An installed game (a package, or `cmake --install` to any prefix) finds
  // its content relative to itself; a build tree has none there and uses the
  // sources' folder it was built from.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = installedDirectory(self);
    // Asks for the maps folder, not just the content folder, so an installed folder without maps
    // does not hide the build's own content.
    if (fs::is_directory(installed / "maps", ec)) return installed;
  }
  return BOLTHAVEN_CONTENT_DIR;
}

namespace {

bool parseFile(const fs::path& file, Json& out, engine::Log& log) {
  std::ifstream in(file);
  if (!in) {
    log.error("cannot read content file " + file.string());
    return false;
  }
  try {
    // The third argument keeps exceptions on, which the catch below relies on; the last lets
    // content files carry comments.
    out = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
    return true;
  } catch (const Json::parse_error& e) {
    log.error("content file " + file.string() + " does not parse: " + e.what());
    return false;
  }
}

// A missing folder gives an empty list rather than an error. The sort matters because directory
// iteration has no fixed order: it makes the load order, the log and the winner among maps of one
// scene repeatable.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int ContentLibrary::load(const fs::path& directory, engine::Log& log) {
  return load(directory, log, ContentMigrations::standard());
}

// Adds to what the library already holds: a document under a known key replaces the old one, the
// rest stay.
int ContentLibrary::load(const fs::path& directory, engine::Log& log, const ContentMigrations& migrations) {
  int failed = 0;
  directory_ = directory;
  std::error_code ec;
  directoryFound_ = fs::is_directory(directory, ec);
  // A missing folder is not counted in the result: no files are found, 0 comes back, and
  // missingRequired() reports the folder.
  if (!directoryFound_) log.error("content folder " + directory.string() + " does not exist");
  // Parsed and brought to the current format, or refused (logged, counted,
  // and kept with the reason for missingRequired).
  auto read = [&](const fs::path& file, Json& j) {
    // Relative to the content folder with forward slashes, as in "templates/Weapons/SMG_01.json".
    // missingRequired() rebuilds this same key, so the two forms must stay equal.
    const std::string rel = fs::relative(file, directory).generic_string();
    if (!parseFile(file, j, log)) {
      ++failed;
      unreadable_[rel] = "does not parse";
      return false;
    }
    const ContentMigrations::Result migrated = migrations.migrate(j, rel);
    if (!migrated.ok) {
      log.error(migrated.error);
      ++failed;
      // The error names the file; what follows it is the reason.
      std::string reason = migrated.error;
      // Strips the file name, since missingRequired() puts it in front again. "content file
      // maps/a.json: too new" leaves ": too new" and becomes "is refused: too new"; "content file
      // maps/a.json has no step" becomes "has no step". An error worded otherwise is kept whole.
      if (const std::string named = "content file " + rel; reason.rfind(named, 0) == 0) reason.erase(0, named.size());
      if (reason.rfind(": ", 0) == 0) reason = "is refused:" + reason.substr(1);
      else if (!reason.empty() && reason[0] == ' ') reason.erase(0, 1);
      unreadable_[rel] = reason;
      return false;
    }
    if (!migrated.applied.empty()) {
      std::string steps;
      for (const std::string& step : migrated.applied) steps += (steps.empty() ? "" : "; ") + step;
      log.info("content file " + rel + " migrated from format " + std::to_string(migrated.from) + " to " +
               std::to_string(migrations.current()) + ": " + steps);
    }
    return true;
  };
  const fs::path templates = directory / "templates";
  for (const fs::path& file : jsonFiles(templates)) {
    Json j;
    if (!read(file, j)) continue;
    fs::path rel = fs::relative(file, templates);
    rel.replace_extension();
    addTemplate(rel.generic_string(), std::move(j));
  }
  for (const fs::path& file : jsonFiles(directory / "maps")) {
    Json j;
    if (!read(file, j)) continue;
    // Without a string "scene" the bare file name decides, so maps/harbour/Dock.json fills "Dock".
    // When two maps name one scene, the later in sorted order replaces the earlier.
    const std::string scene = j.contains("scene") && j["scene"].is_string() ? j["scene"].get<std::string>()
                                                                            : file.stem().string();
    addMap(scene, std::move(j));
  }
  return failed;
}

std::string ContentLibrary::missingRequired(const std::vector<std::string>& templates, std::string_view scene) const {
  // Stops here, as every other complaint would only follow from this one. The flag starts as true,
  // so a library filled from memory without load() gets past it.
  if (!directoryFound_) return "the content folder " + directory_.string() + " does not exist";
  std::string missing;
  auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : "; ") + what; };
  for (const std::string& path : templates) {
    // Being in the table is enough, so a template added from memory satisfies the requirement too.
    if (templates_.count(path)) continue;
    const std::string file = "templates/" + path + ".json";
    auto broken = unreadable_.find(file);
    add(file + " " + (broken != unreadable_.end() ? broken->second : std::string("is missing")));
  }
  if (maps_.empty()) {
    std::error_code ec;
    add(fs::is_directory(directory_ / "maps", ec) ? "maps/ holds no map" : "maps/ is missing");
  } else if (!scene.empty() && !maps_.count(scene)) {
    add("no map of maps/ fills the scene " + std::string(scene));
  }
  if (missing.empty()) return {};
  return "required content in " + directory_.string() + " is missing or broken: " + missing;
}

// Replaces an earlier template of the same path. Callbacks already installed share ownership of
// the old document and go on building from it.
void ContentLibrary::addTemplate(std::string path, Json description) {
  templates_[std::move(path)] = std::make_shared<const Json>(std::move(description));
}

void ContentLibrary::addMap(std::string sceneName, Json description) {
  maps_[std::move(sceneName)] = std::make_shared<const Json>(std::move(description));
}

// The callbacks keep a reference to the registry, and those for templates one to the context, so
// both must live as long as the callbacks can run. The JSON is held by shared pointer.
void ContentLibrary::install(engine::GameContext& context, const ComponentRegistry& registry) const {
  for (const auto& [path, json] : templates_) {
    // Captured by name: clang before 16 cannot capture a structured binding.
    context.templates().add(path, [&context, &registry, json = json, source = "templates/" + path](engine::GameObject& root) {
      BlueprintBuilder(context, registry, source).buildTemplate(root, *json);
    });
  }
  for (const auto& [scene, json] : maps_) {
    // A map whose scene is unknown is logged and skipped; the remaining maps are still installed.
    const auto info = context.scenes().scene(scene);
    if (!info) {
      context.log().error("map '" + scene + "' names no scene of the build list");
      continue;
    }
    context.scenes().setBuilder(info->buildIndex, [&registry, json = json, source = "maps/" + scene](engine::GameContext& c) {
      BlueprintBuilder(c, registry, source).buildScene(*json);
    });
  }
}

std::vector<std::string> ContentLibrary::templatePaths() const {
  std::vector<std::string> out;
  for (const auto& [p, j] : templates_) out.push_back(p);
  return out;
}

std::vector<std::string> ContentLibrary::mapNames() const {
  std::vector<std::string> out;
  for (const auto& [p, j] : maps_) out.push_back(p);
  return out;
}

// The pointer belongs to the library and holds until this scene's map is replaced or the library
// is destroyed. An unknown scene gives null.
const Json* ContentLibrary::map(std::string_view sceneName) const {
  auto it = maps_.find(sceneName);
  return it == maps_.end() ? nullptr : it->second.get();
}

}  // namespace bh::content

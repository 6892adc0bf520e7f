#pragma once
// The game's data files: templates under <content>/templates/ (the resource
// path is the file's path below that folder without ".json", e.g.
// templates/Weapons/SMG_01.json is "Weapons/SMG_01") and maps under
// <content>/maps/ (each names the scene of the build list it fills).
// Files are parsed once; every game context installs them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bh::engine {
class GameContext;
class Log;
}  // namespace bh::engine

namespace bh::content {

class ComponentRegistry;
class ContentMigrations;
using Json = nlohmann::json;

class ContentLibrary {
 public:
  // $BOLTHAVEN_CONTENT when set; else the installed content next to the
  // executable (<prefix>/share/bolthaven/content for <prefix>/bin/bolthaven),
  // when there is one; else the source tree's content folder.
  static std::filesystem::path defaultDirectory();
  // The installed content folder for an executable at `executable`.
  static std::filesystem::path installedDirectory(const std::filesystem::path& executable);

  // Parses every file and brings it to the current format (content_format.h);
  // a file that does not parse, or is of a newer format than this game
  // reads, is logged and skipped. Returns the number of files that failed.
  int load(const std::filesystem::path& directory, engine::Log& log);
  int load(const std::filesystem::path& directory, engine::Log& log, const ContentMigrations& migrations);
  // Adds one template or map from memory (tests, generated content), taken
  // as it is: in the current format.
  void addTemplate(std::string path, Json description);
  void addMap(std::string sceneName, Json description);

  // Registers every template with the context's templates and every map as
  // the builder of its scene. The library must outlive the context.
  void install(engine::GameContext& context, const ComponentRegistry& registry) const;

  // What a match cannot run without, in words, or empty: the folder, each
  // of `templates` (as templates/<path>.json, said whether it is absent or
  // was refused and why) and the map of `scene` (or any map when empty).
  std::string missingRequired(const std::vector<std::string>& templates, std::string_view scene = {}) const;

  std::vector<std::string> templatePaths() const;
  std::vector<std::string> mapNames() const;
  const Json* map(std::string_view sceneName) const;

 private:
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> maps_;
  std::filesystem::path directory_;        // the folder last loaded
  bool directoryFound_ = true;
  // Files that were refused, relative to the folder, with the reason in words.
  std::map<std::string, std::string, std::less<>> unreadable_;
};

}  // namespace bh::content

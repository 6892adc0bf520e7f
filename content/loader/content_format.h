#pragma once
// The format version of maps and templates. Every data file carries it at
// its top level ("format": 2); a file without one is of format 1, the data
// written before files carried a version. The loader brings an older file
// up to `kContentFormat` through the migrations, one step per version, and
// refuses a file newer than it reads, so a renamed field or type is a step
// here rather than a silent "has no field" at build time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bh::content {

using Json = nlohmann::json;

// The format this build reads, and the content generators write.
inline constexpr int kContentFormat = 2;

class ContentMigrations {
 public:
  // Changes a document of format `from` into one of format `from + 1`.
  using Step = std::function<void(Json& document)>;

  // The game's own steps, up to kContentFormat.
  static const ContentMigrations& standard();

  // An empty table whose files are current at `current`.
  explicit ContentMigrations(int current);

  // Adds the step from `from` to `from + 1`, said in `what` (for the log).
  ContentMigrations& step(int from, std::string what, Step apply);
  // A step that renames the field `oldName` of every component of `type`
  // to `newName` (a value under the new name wins over one under the old).
  ContentMigrations& renameField(int from, std::string type, std::string oldName, std::string newName);
  // A step that renames the component type `oldType` to `newType`.
  ContentMigrations& renameType(int from, std::string oldType, std::string newType);

  int current() const { return current_; }

  struct Result {
    bool ok = true;
    int from = 0;        // the format the document had
    std::string error;   // why it was refused, naming the file
    std::vector<std::string> applied;  // the steps run, in order
  };
  // Brings `document` (read from `file`, named in the error) to the current
  // format in place and stamps it with it. Refuses, leaving it as it was, a
  // document of a newer format, a "format" that is not a whole number from 1,
  // or one no step leads up from.
  Result migrate(Json& document, std::string_view file) const;

 private:
  struct Entry {
    int from;
    std::string what;
    Step apply;
  };
  int current_;
  std::vector<Entry> steps_;
};

}  // namespace bh::content

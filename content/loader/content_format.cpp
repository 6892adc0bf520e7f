/*
 * Brings a content document up to the current format by running registered steps, grouped by the
 * format number they start from. The shared table is built once; migrate then walks from the
 * document's own number up to current_. It works on a copy and replaces the caller's document at
 * the end, so a refused migration leaves that document untouched.
 */
#include "content/loader/content_format.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace bh::content {

namespace {

// Every component entry of a document, wherever its objects sit (a map's
// "objects", a template's own "components", any "children").
void forEachComponent(Json& node, const std::function<void(Json& entry)>& visit) {
  if (node.is_array()) {
    for (Json& item : node) forEachComponent(item, visit);
    return;
  }
  if (!node.is_object()) return;
  // `visit` may change an entry's keys but must not add or remove entries, as the loop is still
  // iterating over the list.
  if (auto list = node.find("components"); list != node.end() && list->is_array())
    for (Json& entry : *list)
      if (entry.is_object()) visit(entry);
  for (const char* key : {"objects", "children"})
    if (auto it = node.find(key); it != node.end()) forEachComponent(*it, visit);
}

bool isType(const Json& entry, const std::string& type) {
  auto it = entry.find("type");
  return it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

}  // namespace

const ContentMigrations& ContentMigrations::standard() {
  // The empty step is needed: migrate refuses a document when a number on its way has no step. The
  // "format" key itself is written by migrate.
  static const ContentMigrations table = [] {
    ContentMigrations t(kContentFormat);
    // Format 2 is format 1 with the version written in the file.
    t.step(1, "the file carries its format", [](Json&) {});
    return t;
  }();
  return table;
}

ContentMigrations::ContentMigrations(int current) : current_(current) {}

ContentMigrations& ContentMigrations::step(int from, std::string what, Step apply) {
  steps_.push_back({from, std::move(what), std::move(apply)});
  // A stable sort keeps steps with the same `from` in the order they were registered, which is the
  // order they run in. A renameField placed after a renameType must therefore use the new type
  // name.
  std::stable_sort(steps_.begin(), steps_.end(), [](const Entry& a, const Entry& b) { return a.from < b.from; });
  return *this;
}

ContentMigrations& ContentMigrations::renameField(int from, std::string type, std::string oldName, std::string newName) {
  std::string what = type + "." + oldName + " is now " + type + "." + newName;
  return step(from, std::move(what), [type, oldName, newName](Json& document) {
    forEachComponent(document, [&](Json& entry) {
      if (!isType(entry, type)) return;
      auto old = entry.find(oldName);
      if (old == entry.end()) return;
      // When both names are present the new one keeps its value and the old value is dropped.
      if (!entry.contains(newName)) entry[newName] = std::move(*old);
      entry.erase(oldName);
    });
  });
}

ContentMigrations& ContentMigrations::renameType(int from, std::string oldType, std::string newType) {
  std::string what = oldType + " is now " + newType;
  return step(from, std::move(what), [oldType, newType](Json& document) {
    forEachComponent(document, [&](Json& entry) {
      if (isType(entry, oldType)) entry["type"] = newType;
    });
  });
}

ContentMigrations::Result ContentMigrations::migrate(Json& document, std::string_view file) const {
  Result result;
  const std::string name(file);
  if (!document.is_object()) {
    result.ok = false;
    result.error = "content file " + name + " is not a JSON object";
    return result;
  }
  int format = 1;
  if (auto it = document.find("format"); it != document.end()) {
    // Checked as long long first, so the value fits an int when read below.
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 1'000'000) {
      result.ok = false;
      result.error = "content file " + name + ": \"format\" must be a whole number from 1, not " + it->dump();
      return result;
    }
    format = it->get<int>();
  }
  result.from = format;
  if (format > current_) {
    result.ok = false;
    result.error = "content file " + name + " has format " + std::to_string(format) +
                   ", newer than this game reads (up to " + std::to_string(current_) + "); update the game";
    return result;
  }
  Json migrated = document;
  // From format 1 with current_ at 3, this runs the steps from 1, then those from 2.
  for (int at = format; at < current_; ++at) {
    bool found = false;
    for (const Entry& s : steps_) {
      if (s.from != at) continue;
      s.apply(migrated);
      result.applied.push_back(s.what);
      found = true;
    }
    if (!found) {
      result.ok = false;
      result.error = "content file " + name + " has format " + std::to_string(format) +
                     ", which this game cannot bring up to " + std::to_string(current_) + " (no step from " +
                     std::to_string(at) + ")";
      // The steps changed just the discarded copy, so none is reported as applied.
      result.applied.clear();
      return result;
    }
  }
  migrated["format"] = current_;
  document = std::move(migrated);
  return result;
}

}  // namespace bh::content

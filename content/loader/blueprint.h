#pragma once
// Builds objects from data: the maps under content/maps/ and the templates
// under content/templates/ are JSON descriptions of object trees.
//
// An object:
//   { "name": "Door", "tag": "Env", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (degrees) or [x, y, z, w],
//     "scale": [x, y, z] or s,
//     "template": "Robot",            // optional: start from a template copy
//     "components": [ { "type": "BoxCollider", "size": [1, 2, 1] }, ... ],
//     "children": [ ... ] }
// A component entry adds the component, or with "existing": true configures
// the first one of that type the object already has (from its template).
// Its other keys are fields, "enabled" included.
//
// References in field values are texts starting with "@":
//   "@"           the blueprint's root (the template root, or the scene)
//   "@A/B"        the descendant A/B of the blueprint's root
//   "@."          the object carrying the component; "@./A/B" below it
//   "@/Name/A"    the object named Name (any object of the blueprint or of the
//                 scene), then its descendant A
// They are resolved once every object of the blueprint exists.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh::content {

class ComponentRegistry;
using Json = nlohmann::json;

class BlueprintBuilder {
 public:
  // `source` names the file in log lines.
  BlueprintBuilder(engine::GameContext& context, const ComponentRegistry& registry, std::string source);
  ~BlueprintBuilder();

  // Fills `root` (a template root) from an object description: its own tag,
  // layer, components and children; the root's name and placement are the
  // instantiating code's.
  void buildTemplate(engine::GameObject& root, const Json& description);
  // Creates the objects of a scene description {"objects": [...]}.
  void buildScene(const Json& description);

  // Errors met so far (each also logged).
  int errorCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::content

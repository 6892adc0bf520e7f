// Network views, the path-finding seeker and the scene-wide settings of a map.
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "content/platform/deactivate_after.h"
#include "content/platform/physics_settings.h"
#include "content/platform/register_parts.h"
#include "content/platform/render_environment.h"
#include "platform/net/network_view.h"
#include "platform/net/protocol.h"
#include "platform/pathfinding/path_graph.h"
#include "platform/pathfinding/seeker.h"

namespace bh::content {

namespace {

bool positive(float v) { return std::isfinite(v) && v > 0.f; }

// The walkable grid of a map ("NavGraph"): "center" [x, y, z], "size"
// [x, z] in world units (or "width"/"depth" in cells), "cellSize",
// "minHeight"/"maxHeight" of the ground search, "walkableLayers" and
// "obstacleLayers" (layer lists or masks), "obstacleHeight",
// "obstacleLift", "obstacleInset", "maxNearestDistance", "scanOnStart".
void registerNavGraph(ComponentRegistry& registry) {
  auto b = registry.type<nav::PathGraph>("NavGraph");
  b.field("scanOnStart", &nav::PathGraph::scanOnStart);
  auto number = [&b](const char* name, float nav::GridSettings::*member) {
    b.setter(name, [member, name](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
      float value = 0.f;
      if (!readField(v, value, ctx)) return;
      if (!std::isfinite(value)) return ctx.fieldError(std::string(name) + " must be a finite number");
      g.settings.*member = value;
    });
  };
  number("minHeight", &nav::GridSettings::minHeight);
  number("maxHeight", &nav::GridSettings::maxHeight);
  number("obstacleHeight", &nav::GridSettings::obstacleHeight);
  number("obstacleLift", &nav::GridSettings::obstacleLift);
  number("obstacleInset", &nav::GridSettings::obstacleInset);
  number("maxNearestDistance", &nav::GridSettings::maxNearestDistance);
  b.setter("center", [](nav::PathGraph& g, const Json& v, FieldContext& ctx) { readField(v, g.settings.center, ctx); });
  b.setter("cellSize", [](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
    float size = 0.f;
    if (!readField(v, size, ctx)) return;
    if (!positive(size)) return ctx.fieldError("cellSize must be above 0");
    g.settings.cellSize = size;
  });
  auto cells = [&b](const char* name, int nav::GridSettings::*member) {
    b.setter(name, [member](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
      int n = 0;
      if (!readField(v, n, ctx)) return;
      if (n < 1 || n > nav::kMaxGridSide) return ctx.fieldError("a grid side is 1 to 16384 cells");
      g.settings.*member = n;
    });
  };
  cells("width", &nav::GridSettings::width);
  cells("depth", &nav::GridSettings::depth);
  // The area covered, in world units; the cell counts follow from the cell
  // size (fields are read in key order, so "cellSize" is known by then).
  b.setter("size", [](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
    engine::Vec2 size(0.f);
    if (!readField(v, size, ctx)) return;
    const float cell = g.settings.cellSize;
    const float w = std::ceil(size.x / cell), d = std::ceil(size.y / cell);
    if (!(w >= 1.f && d >= 1.f && w <= nav::kMaxGridSide && d <= nav::kMaxGridSide))
      return ctx.fieldError("the grid must be 1 to 16384 cells a side");
    g.settings.width = static_cast<int>(w);
    g.settings.depth = static_cast<int>(d);
  });
  b.setter("walkableLayers", [](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
    readLayerMask(v, g.settings.walkableMask, ctx);
  });
  b.setter("obstacleLayers", [](nav::PathGraph& g, const Json& v, FieldContext& ctx) {
    readLayerMask(v, g.settings.obstacleMask, ctx);
  });
}

}  // namespace

void registerSceneComponents(ComponentRegistry& registry) {
  // A scene object's view takes a fixed id from the map ("viewId", 1 ..);
  // views of objects created on the room get theirs from the service.
  registry.type<net::NetworkView>("NetworkView")
      .setter("viewId", [](net::NetworkView& view, const Json& v, FieldContext& ctx) {
        int id = 0;
        if (!readField(v, id, ctx)) return;
        if (id < 1 || id > net::kMaxSceneViewId)
          return ctx.fieldError("a scene view id is 1 to " + std::to_string(net::kMaxSceneViewId));
        view.setSceneViewId(id);
      });
  registry.type<nav::Seeker>("Seeker");
  registerNavGraph(registry);

  registry.type<PhysicsSettings>("PhysicsSettings")
      .field("gravity", &PhysicsSettings::gravity)
      .setter("ignoreLayerCollisions", [](PhysicsSettings& s, const Json& v, FieldContext& ctx) {
        if (!expectArray(v, ctx)) return;
        std::vector<std::pair<int, int>> pairs;
        for (const Json& p : v) {
          int a = 0, b = 0;
          if (!p.is_array() || p.size() != 2) return ctx.fieldError("a layer pair is [a, b]");
          if (!readLayer(p[0], a, ctx) || !readLayer(p[1], b, ctx)) return;
          pairs.emplace_back(a, b);
        }
        s.ignoredLayerPairs = std::move(pairs);
      });

  registry.type<DeactivateAfter>("DeactivateAfter").field("seconds", &DeactivateAfter::seconds);

  registry.type<RenderEnvironment>("RenderEnvironment")
      .field("ambientLight", &RenderEnvironment::ambientLight)
      .field("skyTop", &RenderEnvironment::skyTop)
      .field("skyHorizon", &RenderEnvironment::skyHorizon);
}

}  // namespace bh::content

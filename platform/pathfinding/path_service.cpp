#include "platform/pathfinding/path_service.h"

#include "platform/engine/context.h"
#include "platform/pathfinding/grid_scanner.h"
#include "platform/physics/physics.h"

namespace bh::nav {
namespace {

struct PathServiceSlot {
  std::unique_ptr<PathService> service;
};

}  // namespace

PathService& PathService::of(engine::GameContext& context) {
  auto& slot = context.state<PathServiceSlot>();
  if (!slot.service) slot.service = std::make_unique<PathService>(context);
  return *slot.service;
}

PathService::PathService(engine::GameContext& context, int workerThreads)
    : context_(context), pathfinder_(std::make_unique<Pathfinder>(workerThreads)) {
  context_.addSystem(this);
}

PathService::~PathService() { context_.removeSystem(this); }

void PathService::configure(const GridSettings& settings) {
  // Checked here so a bad map setting is reported before any scan.
  if (settings.width <= 0 || settings.depth <= 0 || settings.width > kMaxGridSide || settings.depth > kMaxGridSide ||
      !(settings.cellSize > 0.f)) {
    context_.log().error("path-finding grid of {} x {} cells of size {} refused", settings.width, settings.depth,
                         settings.cellSize);
    return;
  }
  settings_ = settings;
  configured_ = true;
}

bool PathService::scan() {
  if (!configured_) {
    context_.log().error("path-finding scan requested before a grid was configured");
    return false;
  }
  pathfinder_->setGraph(scanGrid(physics::Physics::of(context_), settings_));
  return true;
}

bool PathService::scanRegion(engine::Vec3 min, engine::Vec3 max) {
  auto current = pathfinder_->graph();
  if (!current || !configured_) return scan();
  pathfinder_->setGraph(rescanRegion(physics::Physics::of(context_), *current, min, max));
  return true;
}

void PathService::clearGraph() { pathfinder_->setGraph(nullptr); }

bool PathService::setWorkerThreads(int workers) {
  if (pathfinder_->outstanding() != 0) {
    context_.log().error("path-finding workers cannot change while searches are outstanding");
    return false;
  }
  auto graph = pathfinder_->graph();
  auto fresh = std::make_unique<Pathfinder>(workers < 0 ? 0 : workers);
  fresh->setGraph(std::move(graph));
  fresh->setMethod(pathfinder_->method());
  pathfinder_ = std::move(fresh);
  return true;
}

std::string PathService::dumpText() const {
  auto graph = pathfinder_->graph();
  return graph ? graph->toText() : std::string();
}

bool PathService::dumpPgm(const std::string& path) const {
  auto graph = pathfinder_->graph();
  return graph && graph->writePgm(path);
}

void PathService::beforeFrame() { pathfinder_->deliverCompleted(); }

}  // namespace bh::nav

/*
 * Keeps one path service per game context and decides how much of the grid each scan must redo.
 * Two markers describe the current graph: the settings version and the physics change counter it
 * was scanned at. scan() compares both with the present state to choose between no work, a partial
 * rescan and a full one. Each new graph goes to the pathfinder as a whole, and beforeFrame()
 * delivers the finished searches.
 */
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

// The negated comparison also refuses a NaN cell size. Accepted settings raise the version, which
// makes the next scan a full one, and name the layers whose changes physics must record.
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
  ++settingsVersion_;
  physics::Physics::of(context_).watchLayers(settings.walkableMask | settings.obstacleMask);
}

bool PathService::scan() {
  if (!configured_) {
    context_.log().error("path-finding scan requested before a grid was configured");
    return false;
  }
  auto& physics = physics::Physics::of(context_);
  physics.syncTransforms();  // moves not pushed yet must be in the journal first
  auto current = pathfinder_->graph();
  std::vector<physics::Bounds> changes;
  if (!current || scannedSettings_ != settingsVersion_ || !physics.changesSince(scannedChanges_, changes)) {
    return scanAll();
  }
  const uint64_t now = physics.changeCounter();
  if (changes.empty()) {  // nothing on the graph's layers moved
    lastScanFull_ = false;
    return true;
  }
  // Past a quarter of the grid's area a full scan costs no more.
  float area = 0.f;
  std::vector<ScanRegion> regions;
  for (const auto& b : changes) {
    const engine::Vec3 size = b.size();
    // Each box is widened by one cell on every side, and overlapping boxes count twice. With cells
    // of size 1, a 4 x 4 box counts as 6 * 6 = 36; on a 100 x 100 grid the limit is 2500, so 70
    // such boxes (2520) lead to a full scan.
    area += (size.x + 2.f * settings_.cellSize) * (size.z + 2.f * settings_.cellSize);
    regions.push_back({b.min(), b.max()});
  }
  const float gridArea = settings_.width * settings_.depth * settings_.cellSize * settings_.cellSize;
  if (area > 0.25f * gridArea) return scanAll();
  pathfinder_->setGraph(rescanRegions(physics, *current, regions));
  scannedChanges_ = now;
  lastScanFull_ = false;
  return true;
}

bool PathService::scanAll() {
  if (!configured_) {
    context_.log().error("path-finding scan requested before a grid was configured");
    return false;
  }
  auto& physics = physics::Physics::of(context_);
  scannedChanges_ = physics.changeCounter();
  scannedSettings_ = settingsVersion_;
  lastScanFull_ = true;
  pathfinder_->setGraph(scanGrid(physics, settings_));
  return true;
}

bool PathService::scanRegion(engine::Vec3 min, engine::Vec3 max) {
  auto current = pathfinder_->graph();
  // A partial rescan builds on the current graph, so that graph must come from the present
  // settings.
  if (!current || !configured_ || scannedSettings_ != settingsVersion_) return scanAll();
  // Only this box: later changes elsewhere still wait for the next scan().
  pathfinder_->setGraph(rescanRegions(physics::Physics::of(context_), *current, {ScanRegion{min, max}}));
  return true;
}

// The settings stay, and with no current graph the next scan() is a full one.
void PathService::clearGraph() { pathfinder_->setGraph(nullptr); }

// Swaps in a new pathfinder that takes over the graph and the search method. Queued requests and
// their callbacks belong to the old one and would be lost with it, so nothing may be outstanding.
// Negative counts are treated as 0.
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

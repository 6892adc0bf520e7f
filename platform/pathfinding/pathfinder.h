#pragma once
// The search service of one client: holds the current graph snapshot, runs
// path requests on worker threads and hands the results back on the thread
// that calls deliverCompleted() (the main thread, once per frame).
//
// The graph is an immutable snapshot behind a shared pointer: setGraph()
// swaps in a new one while searches in flight finish on the one they
// started with. Each worker keeps its own search storage.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/pathfinding/grid_graph.h"
#include "platform/pathfinding/grid_search.h"
#include "platform/pathfinding/path.h"

namespace bh::nav {

using PathCallback = std::function<void(const PathPtr&)>;
using Ticket = uint64_t;
inline constexpr Ticket kNoTicket = 0;

class Pathfinder {
 public:
  // workerThreads == 0 runs every search inside deliverCompleted() on the
  // calling thread (deterministic; for tests and tools).
  explicit Pathfinder(int workerThreads = 1);
  ~Pathfinder();
  Pathfinder(const Pathfinder&) = delete;
  Pathfinder& operator=(const Pathfinder&) = delete;

  void setGraph(std::shared_ptr<const GridGraph> graph);  // any thread
  std::shared_ptr<const GridGraph> graph() const;
  uint64_t graphVersion() const;

  // Queues a search; `done` runs later in deliverCompleted() unless the
  // ticket is cancelled first.
  Ticket request(const glm::vec3& start, const glm::vec3& end, PathCallback done);
  // Drops a queued or running search: its callback will not run. Returns
  // false for tickets already delivered or unknown.
  bool cancel(Ticket ticket);

  // Runs the callbacks of every finished search, in the order they
  // finished. Returns how many ran. Main thread.
  size_t deliverCompleted();
  // Searches queued or running, and finished but not delivered.
  size_t outstanding() const;
  // Blocks until no search is queued or running (tests and benchmarks).
  void waitIdle();

  int workerThreads() const { return static_cast<int>(workers_.size()); }
  SearchMethod method() const { return method_; }
  void setMethod(SearchMethod method) { method_ = method; }

 private:
  struct Job {
    Ticket ticket;
    glm::vec3 start, end;
    PathCallback done;
    PathPtr path;
    bool cancelled = false;
  };

  void workerLoop();
  void runJob(Job& job, GridSearch& search);
  PathPtr takeFreePath();  // caller holds mutex_
  void recycleUnheldPaths();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Job> finished_;
  std::vector<Job> delivering_;
  std::vector<Ticket> running_;          // tickets being searched now
  std::vector<Ticket> cancelledRunning_;  // cancelled while searching
  std::vector<PathPtr> freePaths_;
  std::vector<PathPtr> lentPaths_;  // handed out; free again when only we hold them
  std::shared_ptr<const GridGraph> graph_;
  uint64_t graphVersion_ = 0;
  Ticket nextTicket_ = 1;
  bool stopping_ = false;
  bool inDelivery_ = false;
  std::atomic<SearchMethod> method_{SearchMethod::JumpPoint};
  GridSearch inlineSearch_;  // for workerThreads == 0
  std::vector<std::thread> workers_;
};

}  // namespace bh::nav

#include "platform/pathfinding/pathfinder.h"

#include <algorithm>

#include "platform/pathfinding/path_builder.h"

namespace bh::nav {
namespace {

template <class T>
bool eraseValue(std::vector<T>& values, const T& value) {
  auto it = std::find(values.begin(), values.end(), value);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

}  // namespace

Pathfinder::Pathfinder(int workerThreads) {
  for (int i = 0; i < workerThreads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

Pathfinder::~Pathfinder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void Pathfinder::setGraph(std::shared_ptr<const GridGraph> graph) {
  std::lock_guard lock(mutex_);
  graph_ = std::move(graph);
  ++graphVersion_;
}

std::shared_ptr<const GridGraph> Pathfinder::graph() const {
  std::lock_guard lock(mutex_);
  return graph_;
}

uint64_t Pathfinder::graphVersion() const {
  std::lock_guard lock(mutex_);
  return graphVersion_;
}

Ticket Pathfinder::request(const glm::vec3& start, const glm::vec3& end, PathCallback done) {
  Ticket ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    queue_.push_back(Job{ticket, start, end, std::move(done), nullptr});
  }
  wake_.notify_one();
  return ticket;
}

bool Pathfinder::cancel(Ticket ticket) {
  if (ticket == kNoTicket) return false;
  // Results already taken out for delivery this frame (a callback cancelling
  // another request) are only touched by the main thread.
  for (Job& job : delivering_) {
    if (job.ticket == ticket && !job.cancelled) {
      job.cancelled = true;
      return true;
    }
  }
  std::lock_guard lock(mutex_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->ticket == ticket) {
      queue_.erase(it);
      if (queue_.empty() && running_.empty()) idle_.notify_all();
      return true;
    }
  }
  if (std::find(running_.begin(), running_.end(), ticket) != running_.end()) {
    if (std::find(cancelledRunning_.begin(), cancelledRunning_.end(), ticket) != cancelledRunning_.end()) {
      return false;
    }
    cancelledRunning_.push_back(ticket);
    return true;
  }
  for (Job& job : finished_) {
    if (job.ticket == ticket && !job.cancelled) {
      job.cancelled = true;
      return true;
    }
  }
  return false;
}

PathPtr Pathfinder::takeFreePath() {
  PathPtr path;
  if (!freePaths_.empty()) {
    path = std::move(freePaths_.back());
    freePaths_.pop_back();
  } else {
    path = std::make_shared<Path>();
  }
  lentPaths_.push_back(path);
  return path;
}

void Pathfinder::runJob(Job& job, GridSearch& search) {
  std::shared_ptr<const GridGraph> graph;
  uint64_t version;
  {
    std::lock_guard lock(mutex_);
    graph = graph_;
    version = graphVersion_;
    job.path = takeFreePath();
  }
  PathBuilder::build(graph.get(), version, search, job.start, job.end, *job.path, method_.load());
}

void Pathfinder::workerLoop() {
  GridSearch search;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_.push_back(job.ticket);
    lock.unlock();
    runJob(job, search);
    lock.lock();
    eraseValue(running_, job.ticket);
    // A cancelled job still goes back to the main thread, which drops it:
    // its callback and captures are destroyed where they were made.
    if (eraseValue(cancelledRunning_, job.ticket)) job.cancelled = true;
    finished_.push_back(std::move(job));
    if (queue_.empty() && running_.empty()) idle_.notify_all();
  }
}

size_t Pathfinder::deliverCompleted() {
  if (inDelivery_) return 0;  // a callback pumping the service again
  inDelivery_ = true;
  if (workers_.empty()) {
    while (true) {
      Job job;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) break;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      runJob(job, inlineSearch_);
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(job));
    }
  }
  {
    std::lock_guard lock(mutex_);
    delivering_.swap(finished_);
  }
  size_t delivered = 0;
  // Index loop: callbacks may cancel entries further on (see cancel()).
  for (size_t i = 0; i < delivering_.size(); ++i) {
    if (delivering_[i].cancelled) continue;
    delivering_[i].cancelled = true;  // delivered: a later cancel() reports false
    PathCallback done = std::move(delivering_[i].done);
    PathPtr path = delivering_[i].path;
    if (done) done(path);
    ++delivered;
  }
  delivering_.clear();
  recycleUnheldPaths();
  inDelivery_ = false;
  return delivered;
}

void Pathfinder::recycleUnheldPaths() {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < lentPaths_.size();) {
    // Only this list holds it: nobody can reach the result any more. Every
    // use of a delivered result is on this (the main) thread, so the storage
    // is safe to hand to a worker through the locked free list.
    if (lentPaths_[i].use_count() == 1) {
      freePaths_.push_back(std::move(lentPaths_[i]));
      lentPaths_[i] = std::move(lentPaths_.back());
      lentPaths_.pop_back();
    } else {
      ++i;
    }
  }
}

size_t Pathfinder::outstanding() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_.size() + finished_.size();
}

void Pathfinder::waitIdle() {
  if (workers_.empty()) return;  // inline searches run in deliverCompleted()
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return queue_.empty() && running_.empty(); });
}

}  // namespace bh::nav

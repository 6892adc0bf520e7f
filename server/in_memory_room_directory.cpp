/*
 * Keeps room summaries in memory, grouped by scope key, behind the RoomDirectory interface. Within
 * a scope one map leads from a room's name to its creation number and a second, sorted by that
 * number, holds the summaries, so lookups go by name and listings run oldest first. Claims,
 * updates and releases that take effect stamp the scope with a new revision, so a reader can tell
 * whether its last list is still current. There is no lock, so calls must not overlap across
 * threads.
 */
#include <map>
#include <unordered_map>

#include "server/room_directory.h"

namespace bh::server {

namespace {

class InMemoryRoomDirectory final : public RoomDirectory {
 public:
  ClaimResult claim(const RoomSummary& room) override {
    // Creating the scope here leaves no empty one behind: Taken can only come from a scope that
    // already holds the name.
    auto& s = scopes_[room.scope];
    if (s.byName.count(room.name)) return ClaimResult::Taken;
    s.byName.emplace(room.name, s.nextOrder);
    s.ordered.emplace(s.nextOrder++, room);
    s.revision = ++stamp_;
    ++total_;
    return ClaimResult::Claimed;
  }
  void update(const RoomSummary& room) override {
    auto* s = scope(room.scope);
    if (!s) return;
    auto it = s->byName.find(room.name);
    if (it == s->byName.end()) return;
    // The creation number stays the same, so an updated room keeps its place in the listings.
    s->ordered[it->second] = room;
    s->revision = ++stamp_;
  }
  void release(const std::string& scopeKey, const std::string& name) override {
    auto* s = scope(scopeKey);
    if (!s) return;
    auto it = s->byName.find(name);
    if (it == s->byName.end()) return;
    s->ordered.erase(it->second);
    s->byName.erase(it);
    s->revision = ++stamp_;
    --total_;
    // An empty scope is forgotten; its revision reads 0, which differs from
    // every stamp it had, and a new room gets a fresh stamp.
    if (s->byName.empty()) scopes_.erase(scopeKey);
  }
  std::optional<RoomSummary> find(const std::string& scopeKey, const std::string& name) const override {
    const auto* s = scope(scopeKey);
    if (!s) return std::nullopt;
    auto it = s->byName.find(name);
    if (it == s->byName.end()) return std::nullopt;
    return s->ordered.at(it->second);
  }
  std::vector<RoomSummary> listVisible(const std::string& scopeKey, size_t max) const override {
    std::vector<RoomSummary> out;
    if (const auto* s = scope(scopeKey))
      for (const auto& [order, room] : s->ordered) {
        // Checked before the push, so a max of 0 gives an empty list. Hidden rooms do not count
        // towards max.
        if (out.size() >= max) break;
        if (room.visible) out.push_back(room);
      }
    return out;
  }
  std::vector<RoomSummary> joinable(const std::string& scopeKey) const override {
    std::vector<RoomSummary> out;
    if (const auto* s = scope(scopeKey))
      for (const auto& [order, room] : s->ordered)
        if (room.joinable()) out.push_back(room);
    return out;
  }
  size_t roomCount(const std::string& scopeKey) const override {
    const auto* s = scope(scopeKey);
    return s ? s->byName.size() : 0;
  }
  size_t roomCount() const override { return total_; }
  uint64_t revision(const std::string& scopeKey) const override {
    const auto* s = scope(scopeKey);
    // Stamps start at 1, so 0 can only mean a scope without rooms.
    return s ? s->revision : 0;
  }

 private:
  struct Scope {
    std::unordered_map<std::string, uint64_t> byName;  // name to creation order
    std::map<uint64_t, RoomSummary> ordered;            // oldest first
    // Not reused while the scope lives: after rooms 0, 1 and 2, releasing 1 still gives the next
    // claim 3, at the end of the listing.
    uint64_t nextOrder = 0;
    uint64_t revision = 0;
  };
  Scope* scope(const std::string& k) {
    auto it = scopes_.find(k);
    return it == scopes_.end() ? nullptr : &it->second;
  }
  const Scope* scope(const std::string& k) const {
    auto it = scopes_.find(k);
    return it == scopes_.end() ? nullptr : &it->second;
  }
  std::unordered_map<std::string, Scope> scopes_;
  size_t total_ = 0;
  uint64_t stamp_ = 0;  // one counter for all scopes, so revisions never repeat
};

}  // namespace

std::unique_ptr<RoomDirectory> makeInMemoryRoomDirectory() { return std::make_unique<InMemoryRoomDirectory>(); }

}  // namespace bh::server

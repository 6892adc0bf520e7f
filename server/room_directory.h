#pragma once
// The directory of rooms: which names are taken and what the lobby shows of
// each room. The server keeps the rooms' live state itself and tells the
// directory what others may see. The in-memory directory serves one process;
// the Redis one (redis_room_directory.h) lets several server processes share
// one directory, each hosting its own rooms.
//
// Called from the server's thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/value.h"

namespace bh::server {

// One room as the lobby sees it. `scope` separates applications and game
// versions: rooms of one scope are invisible to every other.
struct RoomSummary {
  std::string scope;
  std::string name;
  int32_t playerCount = 0;
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  net::Properties listedProperties;
  // The process that hosts the room and where its players connect; both
  // empty for a room of this process.
  std::string process;
  std::string address;
  bool joinable() const { return open && visible && playerCount < maxPlayers; }
  bool remote() const { return !process.empty(); }
};

// Another server process sharing the directory.
struct ServerProcessInfo {
  std::string id;
  std::string address;  // public "host:port"
  int64_t rooms = 0;
  bool draining = false;
};

struct DirectoryNote {
  bool warning = false;
  std::string text;
};

enum class ClaimResult {
  Claimed,
  Taken,        // the scope has a room of that name already
  Unavailable,  // the shared directory cannot be reached: nothing is claimed
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // Reserves a name for a room of this process.
  virtual ClaimResult claim(const RoomSummary& room) = 0;
  virtual void update(const RoomSummary& room) = 0;
  virtual void release(const std::string& scope, const std::string& name) = 0;
  virtual std::optional<RoomSummary> find(const std::string& scope, const std::string& name) const = 0;
  // The same, asking the shared directory itself rather than this
  // process's copy of it (a room made a moment ago on another process).
  virtual std::optional<RoomSummary> lookup(const std::string& scope, const std::string& name) { return find(scope, name); }
  // The visible rooms of a scope, oldest first, at most `max`.
  virtual std::vector<RoomSummary> listVisible(const std::string& scope, size_t max) const = 0;
  // The rooms a random join may pick: open, visible and not full.
  virtual std::vector<RoomSummary> joinable(const std::string& scope) const = 0;
  virtual size_t roomCount(const std::string& scope) const = 0;
  virtual size_t roomCount() const = 0;
  // Changes whenever anything a lobby shows changes in the scope.
  virtual uint64_t revision(const std::string& scope) const = 0;

  // Whether the rooms of other processes are seen and reachable. Always
  // true for a directory of one process.
  virtual bool available() const { return true; }
  // Players connected in the scope over every process, given this
  // process's own count.
  virtual int64_t playersOnline(const std::string& /*scope*/, int64_t local) const { return local; }
  // This process's players in a scope, for the others' player counts.
  virtual void reportPlayers(const std::string& /*scope*/, int64_t /*players*/) {}
  // Whether this process takes new rooms (false while it drains).
  virtual void setAcceptingRooms(bool /*accepting*/) {}
  // The live process that takes new rooms with the fewest, when it is not
  // this one; none for a directory of one process.
  virtual std::optional<ServerProcessInfo> leastLoadedOther() const { return std::nullopt; }
  // Holds a seat in another process's room for a redirected player, so
  // that the room cannot fill up before it arrives; false when the room is
  // full or gone. `token` names the hold until `ttlMs` have passed.
  virtual bool holdSeat(const RoomSummary& /*room*/, const std::string& /*token*/, int64_t /*ttlMs*/) { return true; }
  // Seats held in one of this process's rooms for players on their way.
  virtual int32_t heldSeats(const std::string& /*scope*/, const std::string& /*name*/) const { return 0; }
  // The player that a hold was for has arrived (or given up).
  virtual void releaseSeat(const std::string& /*scope*/, const std::string& /*name*/, const std::string& /*token*/) {}
  // Applies what the directory learnt since the last tick; returns what is
  // worth logging (lost, back, conflicts).
  virtual std::vector<DirectoryNote> tick() { return {}; }
  // Errors talking to the shared directory since start.
  virtual uint64_t errors() const { return 0; }
};

std::unique_ptr<RoomDirectory> makeInMemoryRoomDirectory();

}  // namespace bh::server

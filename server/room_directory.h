#pragma once
// The directory of rooms: which names are taken and what the lobby shows of
// each room. The server keeps the rooms' live state itself and tells the
// directory what others may see, so that several server processes can later
// share one directory.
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
  bool joinable() const { return open && visible && playerCount < maxPlayers; }
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // Reserves a name; false when the scope already has a room of that name.
  virtual bool claim(const RoomSummary& room) = 0;
  virtual void update(const RoomSummary& room) = 0;
  virtual void release(const std::string& scope, const std::string& name) = 0;
  virtual std::optional<RoomSummary> find(const std::string& scope, const std::string& name) const = 0;
  // The visible rooms of a scope, oldest first, at most `max`.
  virtual std::vector<RoomSummary> listVisible(const std::string& scope, size_t max) const = 0;
  // Names of the rooms a random join may pick: open, visible and not full.
  virtual std::vector<std::string> joinable(const std::string& scope) const = 0;
  virtual size_t roomCount(const std::string& scope) const = 0;
  virtual size_t roomCount() const = 0;
  // Changes whenever anything a lobby shows changes in the scope.
  virtual uint64_t revision(const std::string& scope) const = 0;
};

std::unique_ptr<RoomDirectory> makeInMemoryRoomDirectory();

}  // namespace bh::server

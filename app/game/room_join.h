#pragma once
// Takes a connected game client into its match: into the room and onto the
// room's map. With the embedded server the client creates the room and, as
// its master, loads the map. On a shared server it joins the named room if
// somebody made it already (the synchronised load then brings the room's
// scene, and the game spawns it at the next break like any late joiner),
// and otherwise creates it and loads the map as its master. A full or
// closed room, a refused version or a lost connection end the join with the
// reason in error().
#include <memory>
#include <string>

namespace bh::game {

class GameClient;

struct RoomJoinOptions {
  std::string roomName;
  int mapIndex = -1;        // the scene the room's creator loads
  bool joinExisting = false;  // a shared server: join the room when it is there
  int maxPlayers = 4;
};

class RoomJoin {
 public:
  enum class Status { Joining, Playing, Failed };

  RoomJoin(GameClient& client, RoomJoinOptions options);
  ~RoomJoin();
  RoomJoin(const RoomJoin&) = delete;
  RoomJoin& operator=(const RoomJoin&) = delete;

  // Call once a frame, before the client's frame: sends what the join needs next.
  void step();
  Status status() const { return status_; }
  bool playing() const { return status_ == Status::Playing; }
  bool failed() const { return status_ == Status::Failed; }
  // Why the join or the match ended, when failed().
  const std::string& error() const { return error_; }
  // This client made the room (and so loaded its map).
  bool createdRoom() const { return created_; }

 private:
  enum class Next { Join, Create, Wait };
  void fail(std::string why);

  GameClient& client_;
  RoomJoinOptions options_;
  Next next_;
  int attempts_ = 0;
  bool created_ = false;
  bool loadRequested_ = false;
  Status status_ = Status::Joining;
  std::string error_;
  struct Subscriptions;
  std::unique_ptr<Subscriptions> subs_;
};

}  // namespace bh::game

#include "app/game/room_join.h"

#include "app/game/game_client.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/engine/event.h"
#include "platform/net/network.h"

namespace bh::game {

namespace {
// Two players who arrive at once can each find no room and both try to
// make it; the loser joins. A few rounds of that settle any such race.
constexpr int kMaxAttempts = 6;
}  // namespace

struct RoomJoin::Subscriptions {
  engine::Subscription joinFailed, createFailed, joined, disconnected;
};

RoomJoin::RoomJoin(GameClient& client, RoomJoinOptions options)
    : client_(client),
      options_(std::move(options)),
      next_(options_.joinExisting ? Next::Join : Next::Create),
      subs_(std::make_unique<Subscriptions>()) {
  net::Network& net = client_.network();
  const std::string room = "the room '" + options_.roomName + "'";
  subs_->joinFailed = net.joinRoomFailed.subscribe([this, room](net::RoomFailure failure, const std::string& text) {
    switch (failure) {
      case net::RoomFailure::NotFound: next_ = Next::Create; return;  // nobody made it yet
      case net::RoomFailure::Full: fail(room + " is full"); return;
      case net::RoomFailure::Closed: fail(room + " is closed to new players"); return;
      default: fail("cannot join " + room + ": " + net::toString(failure) + (text.empty() ? "" : " (" + text + ")"));
    }
  });
  subs_->createFailed = net.createRoomFailed.subscribe([this, room](net::RoomFailure failure, const std::string& text) {
    if (failure == net::RoomFailure::NameTaken && options_.joinExisting) {
      next_ = Next::Join;  // somebody made it in the meantime
      return;
    }
    fail("cannot create " + room + ": " + net::toString(failure) + (text.empty() ? "" : " (" + text + ")"));
  });
  subs_->joined = net.joinedRoom.subscribe([this] {
    const net::RoomState* r = client_.network().room();
    created_ = r && r->scene < 0 && client_.network().isMasterClient();
  });
  subs_->disconnected = net.disconnected.subscribe([this](net::DisconnectCause cause) {
    const auto& s = client_.network().connectSettings();
    fail("the connection to " + s.address + ":" + std::to_string(s.port) + " ended: " + net::toString(cause));
  });
}

RoomJoin::~RoomJoin() = default;

void RoomJoin::fail(std::string why) {
  if (status_ == Status::Failed) return;  // the first cause is the one that counts
  status_ = Status::Failed;
  error_ = std::move(why);
}

void RoomJoin::step() {
  if (status_ == Status::Failed) return;
  net::Network& net = client_.network();
  if (!net.inRoom()) {
    if (status_ == Status::Playing) {
      fail("left the room '" + options_.roomName + "'");
      return;
    }
    if (next_ == Next::Wait || !net.isConnectedAndReady()) return;
    if (++attempts_ > kMaxAttempts) {
      fail("could neither join nor create the room '" + options_.roomName + "'");
      return;
    }
    if (next_ == Next::Join) {
      net.joinRoom(options_.roomName);
    } else {
      net::RoomOptions room;
      room.maxPlayers = options_.maxPlayers;
      // Listed like the menu's rooms, so the server browser shows its state and round.
      room.lobbyProperties = Matchmaker::ListedRoomProperties();
      net.createRoom(options_.roomName, room);
    }
    next_ = Next::Wait;
    return;
  }
  const net::RoomState* room = net.room();
  // The master of a room that has no scene yet loads the map for everybody;
  // a room that has one brings it to whoever joins.
  if (room->scene < 0 && net.isMasterClient() && !loadRequested_) {
    net.loadScene(options_.mapIndex);
    loadRequested_ = true;
  }
  if (status_ == Status::Joining && room->scene >= 0 &&
      client_.context().scenes().activeScene().buildIndex == room->scene)
    status_ = Status::Playing;
}

}  // namespace bh::game

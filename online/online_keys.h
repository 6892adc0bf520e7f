#pragma once
// The room and player property keys of the way into a match, and the room
// states they carry.
namespace bh::online {

// Room properties.
inline constexpr const char* kStateKey = "state";        // where the room's players are
inline constexpr const char* kRoundKey = "round";        // the round being played
inline constexpr const char* kVisibleKey = "visible";    // the room is meant to be public
inline constexpr const char* kMapKey = "map";            // room: the map played; player: the vote
inline constexpr const char* kTimeLeftKey = "timeleft";  // seconds until the lobby starts the match
inline constexpr const char* kTimeLeftGoKey = "timeleftgo";  // seconds until the match returns to the lobby
inline constexpr const char* kGameOverKey = "gameover";
// Player properties.
inline constexpr const char* kReadyKey = "ready";
inline constexpr const char* kRankKey = "rank";
inline constexpr const char* kPingKey = "ping";

inline constexpr const char* kInLobby = "in lobby";
inline constexpr const char* kInGame = "in game";

// Rooms hold at most this many players.
inline constexpr int kMaxPlayers = 4;

}  // namespace bh::online

#pragma once
// The lobby scene's controller. Every client shows the room from its
// properties: the room's name, the player count line, one slot per player
// (name, ready marker tinted `readyColor` / `notReadyColor`, ping, rank
// number and icon) and the two maps' vote counts. Each player writes only
// its own "ready", "map" (vote 0, 1 or 2), "rank" and "ping".
//
// The master client runs the start countdown: while at least
// `minPlayersToStart` players are in the room it publishes the seconds left
// in "timeleft" once a second; when it ends, or as soon as every player
// who has a "ready" is ready (TryStartGame, after any player-property
// change), it decides the map by the votes (DedideMap, a tie by chance) and
// sends "StartGame" with it. "StartGame" is accepted only from the master:
// every client then loads the voted map with the room (the master resets
// the doors, round and game-over properties first). A client that becomes
// master starts the countdown afresh.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Image;
class Text;
}  // namespace bh::ui
namespace bh::net {
class NetworkView;
}

namespace bh {

class LobbyManager : public engine::Component {
 public:
  engine::Ref<ui::Text> roomNameText;
  engine::Ref<ui::Text> playerCountText;
  engine::Ref<ui::Text> timeUntilStartText;
  // Per slot, in slot order; playerNames' length is the number of slots.
  std::vector<engine::Ref<ui::Text>> playerRanks;
  std::vector<engine::Ref<ui::Image>> playerRanksIcons;
  std::vector<engine::Ref<ui::Text>> playerNames;
  std::vector<engine::Ref<ui::Image>> readyIcon;
  std::vector<engine::Ref<ui::Text>> playerPings;
  engine::Ref<ui::Text> testLabVotesText;
  engine::Ref<ui::Text> yfelCorpVotesText;
  engine::Vec4 readyColor{0.3f, 0.85f, 0.4f, 1.f};
  engine::Vec4 notReadyColor{0.85f, 0.25f, 0.2f, 1.f};
  float lobbyWaitTime = 60.f;
  float timeUntilStart = 0.f;
  int minPlayersToStart = 1;
  float pingSyncTime = 2.f;

  void ResetPlayerProperties();
  // Master: the next match's doors, round and game over back to their start.
  void ResetRoomProperties();
  // The ready control (and false when the lobby starts).
  void PlayerReady(bool ready);
  // The map-vote controls: 1 TestLab, 2 YfelCorp.
  void SelectMap(int map);
  void SyncPing();
  void UpdatePlayers();
  void TryStartGame();
  int DedideMap();
  // Handler of "StartGame" (map 1 or 2).
  void StartGame(int map);

  // The texts as last written (also without labels).
  const std::string& playerCountLine() const { return playerCount_; }
  const std::string& timeUntilStartLine() const { return timeLine_; }
  int testLabVotes() const { return votes_[0]; }
  int yfelCorpVotes() const { return votes_[1]; }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  engine::Routine startCountdown();
  engine::Routine pingLoop();
  void restartCountdown();
  void setTimeLine(float seconds);

  net::NetworkView* view_ = nullptr;
  engine::RoutineHandle countdown_{};
  bool loadRequested_ = false;
  int votes_[2] = {0, 0};
  std::string playerCount_, timeLine_;
  engine::Subscription startRpc_, propsSub_, enteredSub_, leftSub_, roomPropsSub_, masterSub_, disconnectedSub_;
};

}  // namespace bh

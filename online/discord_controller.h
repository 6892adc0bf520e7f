#pragma once
// Rich presence in the local Discord client: whether the player is in the
// menus, loading a map or fighting (map, wave, robots left, kills, points),
// and, while in a room, a party whose join secret is the room's name, so a
// friend's "Join" in Discord brings them into the same room. One persistent
// object "DiscordController" per client, made by GameStart at application
// start of a windowed game; headless clients and tests have none unless
// they make one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/discord/activity.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace bh::engine {
class GameContext;
class Log;
struct SceneInfo;
}  // namespace bh::engine
namespace bh::discord {
class Core;
}

namespace bh {

enum class DiscordGameState { Menu = 0, Loading = 1, InGame = 2 };

// How the presence connects. The client id is a build setting
// (BOLTHAVEN_DISCORD_CLIENT_ID in CMake); the environment variable of the
// same name overrides it, and BOLTHAVEN_DISCORD=0 switches presence off.
struct DiscordSettings {
  bool enabled = true;
  std::string clientId;
  std::vector<std::string> socketPaths;  // empty: where the Discord client listens
  double retrySeconds = 10.0;

  static const char* buildClientId();
  static DiscordSettings fromEnvironment(engine::Log& log);
};

class DiscordController : public engine::Component {
 public:
  struct Shared {
    engine::Ref<DiscordController> Instance;
    // Unix seconds (UTC) for the activity's start time; tests fix it.
    std::function<int64_t()> unixNow;
  };
  static Shared& shared(engine::GameContext& context);

  // Makes the persistent object "DiscordController" with the settings from
  // the build and the environment (none when presence is off or already made).
  static DiscordController* GameStart(engine::GameContext& context);
  static DiscordController* GameStart(engine::GameContext& context, const DiscordSettings& settings);

  DiscordController();
  ~DiscordController() override;

  DiscordSettings settings;
  std::unique_ptr<discord::Core> discord;
  // The core's activity interface; null until first active.
  discord::Core* activityManager = nullptr;
  int64_t startTime = 0;
  DiscordGameState currentState = DiscordGameState::Menu;
  std::string currentMap = "Menu";
  std::int32_t currentRound = 0, currentKills = 0, currentPoints = 0, robotsRemaining = 0;
  DiscordGameState lastState = DiscordGameState::Menu;
  std::string lastMap;
  std::int32_t lastRound = 0, lastKills = 0, lastPoints = 0, lastRobotsRemaining = 0;
  // Also part of what was last published: the party comes and goes with the
  // room, and a new load restarts the time, without any figure changing.
  std::string lastRoom;
  int64_t lastStartTime = 0;
  bool sceneLoadedBeforeStart = false;
  std::string initialScene;

  void OnSceneLoaded(const engine::SceneInfo& scene);
  void SetMenu();
  void SetLoading(const std::string& mapName);
  void OnRoundDataChanged(bool roundStarted);
  int CountAliveRobots() const;
  void PushUpdate();
  // A join secret from Discord: another player's room name, so untrusted.
  void OnJoin(const std::string& secret);
  // The activity the current values make.
  discord::Activity BuildActivity() const;
  // A room name the service could hold and that is safe to show and log.
  static bool IsJoinableRoomName(const std::string& name);
  // Joins waiting for the menu to be connected.
  const std::string& pendingJoin() const { return pendingJoin_; }

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Routine statusRoutine();
  bool refreshFromMatch();
  std::string roomName() const;
  int64_t now() const;
  void tryPendingJoin();

  std::string pendingJoin_;
  engine::Subscription sceneSub_, roundSub_, joinSub_;
};

}  // namespace bh

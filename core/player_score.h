#pragma once
// A player's in-match score: spendable points (earned by hitting and killing
// robots and by reviving team-mates, spent on doors, ammunition and perks),
// all points earned, and the kill and revive counts. One per player, on the
// networked object made from the template "ScoreManager" and owned by that
// player. The owner changes it; its points, kills and revives stream to
// every other client. The local player's copy is tagged "PlayerScore",
// which is how robots, the game controller and the purchases find it.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::net {
class NetworkView;
}

namespace bh {

class ScoresManager;

class PlayerScore : public engine::Component {
 public:
  struct Shared {
    // ShowPoints: a floating number of `points` at a world position. The
    // floating-number display (served from the local object pool) listens.
    engine::Event<engine::Vec3, std::int32_t> onShowPoints;
    // Every score object of the match by its owner's actor number.
    std::unordered_map<std::int32_t, engine::Ref<PlayerScore>> byOwner;
  };
  // The score of the client `actor` as this client sees it, or null.
  static PlayerScore* OfActor(engine::GameContext& context, std::int32_t actor);
  static Shared& shared(engine::GameContext& context);

  std::int32_t startingPoints = 1000;
  std::int32_t points = 1000;       // spendable
  std::int32_t totalPoints = 1000;  // earned in the match, starting points included
  std::int32_t kills = 0;
  std::int32_t revives = 0;
  float updaterRate = 1.f;  // seconds between two pushes to the scoreboard table
  engine::Ref<ScoresManager> sm;

  std::int32_t Points() const { return points; }
  std::int32_t Kills() const { return kills; }
  void Kills(std::int32_t value) { kills = value; }
  std::int32_t Revives() const { return revives; }
  void Revives(std::int32_t value) { revives = value; }
  // Adds `_points` (negative to spend); only gains raise totalPoints.
  void ChangePoints(std::int32_t _points);
  // Publishes the values: the local player's points to the HUD and input
  // layer, and this player's row to the scoreboard table.
  void UpdateScores();
  // Adds totalPoints to the player's experience through the scene's level
  // controller and sets totalPoints to 0, so a second call in the same match
  // adds nothing. Without a level controller the points still go to the
  // stored total (a scene without one must not lose a match's experience).
  void SaveTotalPointsAsXP();
  // A floating number of `points` at `pos` on this client.
  static void ShowPoints(engine::GameContext& context, engine::Vec3 pos, std::int32_t points);

  // The most points this copy held within the last `seconds` of game time
  // (a copy of another client's score moves with its stream, which may
  // already show a purchase whose remote call is still on its way).
  std::int32_t PeakPointsWithin(double seconds) const;

  // This client's own score.
  bool isLocal() const;
  std::int32_t ownerActor() const;

  void onCreate() override;
  void onDestroy() override;

 private:
  engine::Routine updater();
  void notePoints();

  static constexpr double kPointsHistorySeconds = 3.0;
  std::deque<std::pair<double, std::int32_t>> pointsHistory_;  // (game time, points), oldest first

  net::NetworkView* view_ = nullptr;
  engine::Subscription writeSub_, readSub_;
};

}  // namespace bh

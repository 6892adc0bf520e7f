/*
 * Gathers the summary's figures from a client's live scene while the match runs. countNewRobots()
 * leaves a marker component on each robot it counts, so the caller can add up repeated calls;
 * ScoreWatch is polled with look() and closed with record().
 */
#include "app/game/match_watch.h"

#include <algorithm>

#include "app/game/game_client.h"
#include "core/game_controller.h"
#include "core/player_score.h"
#include "platform/engine/context.h"
#include "robots/robot_setup.h"

namespace bh::game {

namespace {
// Marks a robot that was counted, so each robot counts once.
class CountedRobot : public engine::Component {};
}  // namespace

int countNewRobots(engine::GameContext& context) {
  int fresh = 0;
  for (RobotSetup* robot : context.scenes().findObjectsOfType<RobotSetup>(true)) {
    if (robot->getComponent<CountedRobot>()) continue;
    robot->gameObject().addComponent<CountedRobot>();
    ++fresh;
  }
  return fresh;
}

ScoreWatch::ScoreWatch(GameClient& client) : client_(&client) { record_.name = client.name(); }

void ScoreWatch::look() {
  // The local player's score may not exist yet, so the search repeats on each look until it is
  // found. Until then the record keeps its zeros.
  if (!score_) {
    for (PlayerScore* score : client_->context().scenes().findObjectsOfType<PlayerScore>(true))
      if (score->isLocal()) score_ = engine::makeRef(score);
    if (!score_) return;
  }
  record_.points = std::max(record_.points, static_cast<int>(score_->totalPoints));
  record_.kills = score_->kills;
  record_.revives = score_->revives;
}

ClientRecord ScoreWatch::record() {
  look();
  if (GameController* controller = client_->context().scenes().findObjectOfType<GameController>(true)) {
    record_.coinsPaid = controller->coinsPaid;
    record_.xpAdded = controller->xpAdded;
  }
  return record_;
}

}  // namespace bh::game

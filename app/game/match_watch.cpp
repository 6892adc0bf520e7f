#include "app/game/match_watch.h"

#include <algorithm>

#include "app/game/game_client.h"
#include "core/game_controller.h"
#include "core/player_score.h"
#include "platform/engine/context.h"
#include "robots/robot_names.h"
#include "robots/robot_setup.h"

namespace bh::game {

namespace {
// Marks a robot that was counted, so each robot counts once.
class CountedRobot : public engine::Component {};
}  // namespace

int countNewRobots(engine::GameContext& context) {
  // A robot carries its set-up on the object tagged "Robot" while it stands
  // and "DisabledRobot" once it is down: the tag index holds every robot,
  // without a walk over all objects.
  int fresh = 0;
  for (const char* tag : {robot_names::kRobot, robot_names::kDisabledRobot}) {
    for (engine::GameObject* object : context.scenes().findGameObjectsWithTag(tag, true)) {
      if (!object->getComponent<RobotSetup>() || object->getComponent<CountedRobot>()) continue;
      object->addComponent<CountedRobot>();
      ++fresh;
    }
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

/*
 * Forwards the start and end of the two rounds that need an action to the round director, which
 * does the work.
 */
#include "core/special_rounds.h"

#include "core/robot_controller.h"

namespace bh {

void BossRound::OnStarted(RobotController& director) { director.SpawnBoss(); }

void SmallPlayersRound::OnStarted(RobotController& director) { director.ShrinkPlayers(); }

void SmallPlayersRound::OnEnded(RobotController& director) { director.ResetPlayerScales(); }

}  // namespace bh

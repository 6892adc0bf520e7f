#include "core/game_controller.h"

#include <cmath>

#include "core/global.h"
#include "core/hud_message.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/players_setup_link.h"
#include "core/robot_controller.h"
#include "core/social_link.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh {

namespace {
constexpr float kCheckInterval = 5.f;      // seconds between two end checks
constexpr float kCheckAfterLeaving = 1.f;  // seconds from a player leaving to a check
// The step length and the tick rate are floats (0.02f is not 0.02); summed
// as they are, they drift apart and a tick slips by a step now and then.
// Taken to the microsecond they add up alike, and a tick due within a
// microsecond of the summed time counts as due.
constexpr double kTickTolerance = 1e-6;
double toMicroseconds(float seconds) { return std::round(static_cast<double>(seconds) * 1e6) / 1e6; }
}  // namespace

GameController::Shared& GameController::shared(engine::GameContext& context) { return context.state<Shared>(); }

void GameController::onEnable() {
  net::Network& net = net::Network::of(context());
  roomPropsSub_ = net.roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    if (net::has(changed, "gameover")) TryGameOverProperty();
  });
  playerLeftSub_ = net.playerLeft.subscribe([this](const net::PlayerState&) {
    invoke([this] { CheckForGameOver(); }, kCheckAfterLeaving);
  });
}

void GameController::onDisable() {
  roomPropsSub_.reset();
  playerLeftSub_.reset();
}

void GameController::onStart() {
  engine::GameObject* scoreObject = context().scenes().findWithTag("PlayerScore");
  playerScore = engine::makeRef(scoreObject ? scoreObject->getComponent<PlayerScore>() : nullptr);
  // A score that is not there yet is looked up again when the match ends.
  engine::GameObject* controller = context().scenes().findWithTag("Controller");
  playersSetup = controller ? controller->getComponent<PlayersSetupLink>() : nullptr;
  TryGameOverProperty();  // a client arriving after the end still ends
  GOloop();
}

void GameController::onFixedUpdate() {
  serverTime += toMicroseconds(clock().fixedDeltaTime);
  if (nextUpdate <= serverTime + kTickTolerance) {
    nextUpdate += toMicroseconds(updateRate);
    shared(context()).onPathTick.raise();
  }
}

void GameController::GOloop() {
  if (!gameoverReported) invoke([this] { GOloop(); }, kCheckInterval);
  CheckForGameOver();
}

void GameController::CheckForGameOver() {
  net::Network& net = net::Network::of(context());
  if (!net.isMasterClient() || RobotController::CurrentRound(context()) <= 0 || gameoverReported) return;
  if (context().scenes().findWithTag("Player")) return;  // downed players carry another tag
  gameoverReported = true;
  net.setRoomProperties({{"gameover", true}});
}

void GameController::TryGameOverProperty() {
  const net::RoomState* room = net::Network::of(context()).room();
  if (!room || !net::getBool(room->properties, "gameover")) return;
  // A later master may write the end again; the match ends once per client.
  if (ending_) return;
  ending_ = true;
  HUDMessage::Show(context(), "Game Over!");
  startRoutine(endOfMatch());
}

engine::Routine GameController::endOfMatch() {
  AddCoins(false);
  SaveRound();
  co_await engine::waitSeconds(gameOverDelay);
  shared(context()).onGameOver.raise();
}

// The local score is made on the room when the match starts, which may be
// after this controller woke (always so for the room's creator): look again
// rather than end the match without paying.
PlayerScore* GameController::localScore() {
  if (!playerScore) {
    engine::GameObject* scoreObject = context().scenes().findWithTag("PlayerScore");
    playerScore = engine::makeRef(scoreObject ? scoreObject->getComponent<PlayerScore>() : nullptr);
  }
  return playerScore.get();
}

void GameController::AddCoins(bool penalty) {
  if (hasAdded) return;
  PlayerScore* score = localScore();
  if (!score) {
    log().error("gamecontroller could not find playerscore");
    return;
  }
  const std::int32_t round = RobotController::CurrentRound(context());
  float roundsPart = static_cast<float>(round - 1) * static_cast<float>(List::cfr);
  if (roundsPart < 0.f) roundsPart = 0.f;
  std::int32_t coins = static_cast<std::int32_t>(roundsPart) + List::cfk * score->Kills() + List::cfrev * score->Revives();
  if (penalty) coins = static_cast<std::int32_t>(List::leavePenalty * static_cast<float>(coins));
  Global::GiveCoins(context(), coins);
  hasAdded = true;
  coinsPaid = coins;
  AddXP();
}

void GameController::AddXP() {
  PlayerScore* score = localScore();
  if (!score) return;
  xpAdded += score->totalPoints;  // the score moves its total once; later calls add 0
  score->SaveTotalPointsAsXP();
}

void GameController::SaveRound() {
  const std::string& map = context().scenes().activeScene().name;
  std::string_view key;
  if (map == "TestLab") key = List::rounds_testlab_key;
  else if (map == "YfelCorp") key = List::rounds_yfelcorp_key;
  else return;
  const std::int32_t round = RobotController::CurrentRound(context());
  if (UPlayerPrefs::GetInt(context(), key) < round) UPlayerPrefs::SetInt(context(), key, round);
  if (SocialLink* social = SocialLink::shared(context()).current) {
    social->CheckAchievements();
    social->CheckLeaderboards();
  }
}

}  // namespace bh

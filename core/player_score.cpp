/*
 * Holds one player's score on each client and passes it on in three directions: to the other
 * clients through the view's stream, to the scoreboard table, and, for the local player, to the
 * input state. Changes by ChangePoints and by the stream both record the points in a short history
 * and then publish through UpdateScores. A slow routine repeats the publishing, which also carries
 * kills and revives set through their plain setters.
 */
#include "core/player_score.h"

#include <string>

#include "core/level_controller_link.h"
#include "core/scores_manager.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/net/stream.h"
// The input layer's shared state is a plain struct kept in the context; only
// its header is needed here (the settings library itself builds on core).
#include "core/input_state.h"

namespace bh {

PlayerScore::Shared& PlayerScore::shared(engine::GameContext& context) { return context.state<Shared>(); }

void PlayerScore::ShowPoints(engine::GameContext& context, engine::Vec3 pos, std::int32_t points) {
  shared(context).onShowPoints.raise(pos, points);
}

// An object without a network view counts as local, and ownerActor() then answers with this
// client's own actor number.
bool PlayerScore::isLocal() const { return !view_ || view_->isMine(); }

std::int32_t PlayerScore::ownerActor() const {
  return view_ ? view_->ownerActor() : net::Network::of(context()).localActor();
}

void PlayerScore::onCreate() {
  view_ = getComponent<net::NetworkView>();
  if (engine::GameObject* controller = context().scenes().findWithTag("Controller"))
    sm = engine::makeRef(controller->getComponent<ScoresManager>());
  if (isLocal()) gameObject().setTag("PlayerScore");
  if (view_) shared(context()).byOwner[view_->ownerActor()] = engine::makeRef(this);
  points = startingPoints;
  totalPoints = startingPoints;
  if (view_) {
    // The reader takes the values in this same order: points, kills, revives. Change both sides
    // together.
    writeSub_ = view_->writeState().subscribe([this](net::StreamWriter& w) {
      w.write(points);
      w.write(kills);
      w.write(revives);
      UpdateScores();
    });
    readSub_ = view_->readState().subscribe([this](net::StreamReader& r) {
      // All three are read into locals first, so a message that fails part way leaves the score
      // untouched.
      const std::int32_t p = r.readInt(), k = r.readInt(), v = r.readInt();
      if (r.failed()) return;
      points = p;
      notePoints();
      kills = k;
      revives = v;
      UpdateScores();
    });
  }
  startRoutine(updater());
}

void PlayerScore::onDestroy() {
  if (!view_) return;
  auto& byOwner = shared(context()).byOwner;
  // The entry is erased only while it still refers to this object; a newer score registered for
  // the same actor stays.
  if (auto it = byOwner.find(view_->ownerActor()); it != byOwner.end() && it->second.get() == this) byOwner.erase(it);
}

PlayerScore* PlayerScore::OfActor(engine::GameContext& context, std::int32_t actor) {
  auto& byOwner = shared(context).byOwner;
  auto it = byOwner.find(actor);
  return it == byOwner.end() ? nullptr : it->second.get();
}

void PlayerScore::notePoints() {
  const double now = clock().time;
  pointsHistory_.emplace_back(now, points);
  while (!pointsHistory_.empty() && now - pointsHistory_.front().first > kPointsHistorySeconds) pointsHistory_.pop_front();
}

std::int32_t PlayerScore::PeakPointsWithin(double seconds) const {
  // Starting from the current points keeps the answer from falling below them, even with an empty
  // history.
  std::int32_t peak = points;
  const double now = clock().time;
  // If 1200 was noted at time 10 and 250 at time 11, then at 11.5 a window of 2 seconds gives 1200
  // and a window of 1 second gives 250. Windows above kPointsHistorySeconds find no older entries.
  for (const auto& [at, p] : pointsHistory_)
    if (now - at <= seconds && p > peak) peak = p;
  return peak;
}

void PlayerScore::ChangePoints(std::int32_t _points) {
  points += _points;
  notePoints();
  // From 1000, a gain of 100 and a purchase of 950 leave 150 points but a total of 1100.
  if (_points > 0) totalPoints += _points;
  UpdateScores();
}

void PlayerScore::SaveTotalPointsAsXP() {
  const std::int32_t xp = totalPoints;
  // Cleared before the experience is handed over, so a call made during AddXP would find nothing
  // left to add.
  totalPoints = 0;
  if (LevelControllerLink* levels = LevelControllerLink::shared(context()).current) {
    levels->AddXP(xp);
    return;
  }
  log().warning("no level controller in this scene; " + std::to_string(xp) + " experience added to the stored total");
  LevelControllerLink::AddToStoredTotal(context(), xp);
}

void PlayerScore::UpdateScores() {
  if (isLocal()) context().state<InputState>().localPlayerPoints = points;
  ScoresManager* table = sm.get();
  if (!table) return;
  // A leaver's copy lives on for a moment after its row was dropped.
  net::Network& net = net::Network::of(context());
  // Without this check the periodic push would write the departed player's row again.
  if (net.inRoom() && !net.player(ownerActor())) return;
  table->UpdatePlayerScore(ownerActor(), points, kills, revives);
}

engine::Routine PlayerScore::updater() {
  for (;;) {
    UpdateScores();
    co_await engine::waitSeconds(updaterRate);
  }
}

}  // namespace bh

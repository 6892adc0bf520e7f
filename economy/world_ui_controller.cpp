/*
 * Updates the world canvases every frame from the viewer's position, and the texts from round
 * events, a repeating routine and the shared weapon level. onStart collects the canvases into four
 * lists that share one index, which updateCanvas relies on. SetLocalPlayer supplies the viewer;
 * while there is none, the canvases are made non-interactable and are otherwise left as they are.
 */
#include "economy/world_ui_controller.h"

#include <cmath>
#include <string>

#include "core/robot_controller.h"
#include "core/scores_manager.h"
#include "economy/upgrade_controller.h"
#include "economy/world_canvas_group_settings.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "settings/inputs.h"

namespace bh {

namespace {

float axisValue(engine::Vec3 p, std::int32_t axis) {
  // The sign tells which side is behind, not which axis to read, so it is dropped here. Axis 0
  // gives 0 for any point, so a comparison on it finds nobody behind.
  switch (axis < 0 ? -axis : axis) {
    case 1: return p.x;
    case 2: return p.y;
    case 3: return p.z;
    default: return 0.f;
  }
}

void setText(const engine::Ref<ui::Text>& text, const std::string& value) {
  if (ui::Text* t = text.get()) t->setText(value);
}

}  // namespace

void WorldUIController::SetLocalPlayer(engine::Transform& camera) {
  localPlayer = engine::makeRef(camera.gameObject());
  // The player camera hands itself only to the canvases active when it
  // starts; the managed ones out of reach are inactive then (a respawned
  // player's new camera would leave them looking through the old one).
  for (const auto& group : worldCanvases)
    if (ui::CanvasGroup* g = group.get())
      if (auto* canvas = g->getComponent<ui::Canvas>()) canvas->setWorldCamera(&camera.gameObject());
}

void WorldUIController::onEnable() {
  roundSub_ = RobotController::shared(context()).onRoundDataChanged.subscribe(
      [this](bool roundStarted) { RoundDataChanged(roundStarted); });
}

void WorldUIController::onDisable() { roundSub_.reset(); }

void WorldUIController::onStart() {
  engine::GameObject* controller = context().scenes().findWithTag("Controller");
  sm = engine::makeRef(controller ? controller->getComponent<ScoresManager>() : nullptr);
  if (!sm) log().warning("world ui controller could not find the scores manager");
  // Started after sm is looked up, because each refresh reads it.
  startRoutine(leaderboard());
  worldCanvases.clear();
  worldCanvasesTr.clear();
  worldCanvasesSettings.clear();
  worldCanvasesOriginalRot.clear();
  if (engine::GameObject* root = canvasesToHide.get()) {
    // Each group adds one entry to every list, even when its settings reference is empty, so that
    // index i means the same canvas in all four. The rotation is stored before updateCanvas can
    // turn the canvas.
    for (ui::CanvasGroup* group : root->getComponentsInChildren<ui::CanvasGroup>(true)) {
      worldCanvases.push_back(engine::makeRef(group));
      worldCanvasesTr.push_back(engine::makeRef(group->gameObject()));
      worldCanvasesSettings.push_back(engine::makeRef(group->getComponent<WorldCanvasGroupSettings>()));
      worldCanvasesOriginalRot.push_back(group->transform().rotation());
    }
  }
}

void WorldUIController::onUpdate() {
  engine::GameObject* viewer = localPlayer.get();
  if (!viewer) {
    for (const auto& group : worldCanvases)
      if (ui::CanvasGroup* g = group.get()) g->setInteractable(false);
    return;
  }
  const engine::Vec3 viewerPos = viewer->transform().position();
  for (size_t i = 0; i < worldCanvases.size(); ++i) updateCanvas(i, viewerPos);

  if (!weaponUpgradePriceText.empty()) {
    const auto& labels = UpgradeController::shared(context()).weaponUpgradesPrices;
    const auto last = static_cast<std::int32_t>(labels.size()) - 1;
    std::int32_t level = Inputs::shared(context()).currentWeaponCurrentUpgradeLevel;
    // Kept within the labels: with the default list, level -1 shows "1000" and level 7 shows
    // "MAX".
    level = level < 0 ? 0 : level > last ? last : level;
    setText(weaponUpgradePriceText.front(), labels[static_cast<size_t>(level)]);
  }
}

void WorldUIController::updateCanvas(size_t index, engine::Vec3 viewerPos) {
  ui::CanvasGroup* group = worldCanvases[index].get();
  engine::GameObject* object = worldCanvasesTr[index].get();
  if (!group || !object) return;  // gone with its door
  engine::Transform& tr = object->transform();
  const float d = glm::length(tr.position() - viewerPos);

  const WorldCanvasGroupSettings* settings = worldCanvasesSettings[index].get();
  // Out of range the side does not matter, since the distance code below hides the canvas anyway.
  if (d < maxDistance && settings && (settings->hideWhenBehind || settings->flip)) {
    // A value outside -3 to 3 is judged on no axis, which also keeps axisValue from negating the
    // smallest integer.
    const std::int32_t axis = settings->useAxes >= -3 && settings->useAxes <= 3 ? settings->useAxes : 0;
    engine::Vec3 playerPos = viewerPos;
    // Distance is measured from the camera, but the side is judged from the player's rig, with the
    // camera position as the fallback.
    if (engine::GameObject* rig = Inputs::shared(context()).localPlayer.get()) playerPos = rig->transform().position();
    const float canvasValue = axisValue(tr.position(), axis);
    const float playerValue = axisValue(playerPos, axis);
    // With axis 1 and a canvas at x = 2, a player at x = 3 is behind it; with axis -1, a player at
    // x = 1 is. Equal values do not count as behind.
    const bool behind = axis < 0 ? canvasValue > playerValue : canvasValue < playerValue;
    if (settings->hideWhenBehind) {
      // The early return keeps the distance code below from reactivating the canvas in the same
      // frame. Once the player is no longer behind, that code shows it again if it is in range.
      if (behind) {
        group->setAlpha(0);
        group->setInteractable(false);
        object->setActive(false);
        return;
      }
    } else {
      // Reached with flip set and hideWhenBehind not, since hiding wins when both are set. The
      // target is built from the stored rotation; turning the current one would add another half
      // turn every frame.
      const engine::Quat start = worldCanvasesOriginalRot[index];
      const engine::Quat wanted = behind ? start * engine::angleAxis(180.f, engine::kUp) : start;
      // The same rotation either sign: a turned canvas must not turn back
      // and forth every frame.
      if (std::abs(glm::dot(tr.rotation(), wanted)) <= 0.999999f) tr.setRotation(wanted);
    }
  }

  // Full alpha until one unit short of the limit, then a linear fade: with maxDistance 5, a
  // distance of 4.3 gives 0.7 and a distance of 5 gives 0.
  if (d < maxDistance - 1)
    group->setAlpha(1);
  else if (d <= maxDistance)
    group->setAlpha(maxDistance - d);
  else
    group->setAlpha(0);
  const bool near = d <= maxDistance;
  group->setInteractable(near);
  // The state is compared first, so setActive runs on a change and not on every frame.
  if (object->activeSelf() != near) object->setActive(near);
}

void WorldUIController::RoundDataChanged(bool roundStarted) {
  const std::string label =
      roundStarted ? "WAVE " + std::to_string(RobotController::CurrentRound(context())) : std::string("PAUSED");
  for (const auto& text : roundDisplays) setText(text, label);
}

void WorldUIController::RefreshLeaderboard() {
  // Everything is switched off first, so that rows of players who have left do not linger: with
  // four rows and two players, rows 2 and 3 stay hidden. Without a scores manager the board stays
  // blank.
  for (const auto& bg : leadBg)
    if (engine::GameObject* o = bg.get()) o->setActive(false);
  for (const auto* column : {&leadPlayers, &leadScores, &leadKills, &leadRevives})
    for (const auto& text : *column)
      if (ui::Text* t = text.get()) t->setEnabled(false);
  const ScoresManager* scores = sm.get();
  if (!scores) return;
  const net::Network& net = net::Network::of(context());
  const auto& players = scores->GetPlayers();
  for (size_t i = 0; i < players.size(); ++i) {
    // The row lists may differ in length or be shorter than the player list, so each one is
    // checked against i separately.
    if (i < leadBg.size())
      if (engine::GameObject* o = leadBg[i].get()) o->setActive(true);
    // An id in the score table may have no player in the network; its number then replaces the
    // nickname, as in "Player 7".
    const net::PlayerState* player = net.player(players[i]);
    const std::string values[] = {player ? player->nickname : "Player " + std::to_string(players[i]),
                                  std::to_string(scores->GetPoints()[i]), std::to_string(scores->GetKills()[i]),
                                  std::to_string(scores->GetRevives()[i])};
    const std::vector<engine::Ref<ui::Text>>* columns[] = {&leadPlayers, &leadScores, &leadKills, &leadRevives};
    for (size_t c = 0; c < 4; ++c) {
      if (i >= columns[c]->size()) continue;  // fewer rows than players
      if (ui::Text* t = (*columns[c])[i].get()) {
        t->setEnabled(true);
        t->setText(values[c]);
      }
    }
  }
}

engine::Routine WorldUIController::leaderboard() {
  for (;;) {
    RefreshLeaderboard();
    // The interval is read again on each pass, so a changed value applies from the next wait.
    co_await engine::waitSeconds(leaderboardUpdateTime);
  }
}

}  // namespace bh

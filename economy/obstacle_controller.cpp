#include "economy/obstacle_controller.h"

#include "core/map_controller.h"
#include "core/player_score.h"
#include "economy/door_ui_controller.h"
#include "economy/inventory.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/pathfinding/path_service.h"
#include "platform/physics/collider.h"
#include "player/player_lookup.h"
#include "weapons/purchase_events.h"

namespace bh {

namespace {

// Searches depth first, testing a child before its own descendants, so the first match in
// hierarchy order wins. The root itself is not tested, and null means that no name matched.
engine::GameObject* findDescendant(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = findDescendant(*child, name)) return found;
  }
  return nullptr;
}

// The return-to-lobby countdown changes every second; it is no door's business.
constexpr std::string_view kCountdownKey = "timeleftgo";

}  // namespace

void ObstacleController::onCreate() {
  auto* view = getComponent<net::NetworkView>();
  if (!view) {
    log().error("door {} has no network view", ourSku);
    return;
  }
  // Anyone may buy a door; the master, who writes the door's room property,
  // checks the purchase against its own view of the sender.
  nodSub_ = view->onRpcFromAnyone<>("NOD", [this](const net::RpcCall& call) {
    if (!net::Network::of(context()).isMasterClient()) return;  // the room property opens it here
    judge(call.sender, false);
  });
}

// The buyer's streamed points may lag the purchase by a stream interval (or
// a lost update), so a first "no" is looked at again once the stream has
// caught up before it is final.
void ObstacleController::judge(std::int32_t actor, bool settled) {
  const std::string why = refusal(actor);
  if (why.empty()) return NOD();
  if (!settled) {
    invoke([this, actor] { judge(actor, true); }, kPointsSettle);
    return;
  }
  if (auto* view = getComponent<net::NetworkView>()) {
    const std::string method = "NOD";
    const std::vector<net::Value> none;
    view->refuse(net::RpcCall{method, none, actor, *view}, why);
  }
}

// Why the master does not open this door for `actor`, or empty.
std::string ObstacleController::refusal(std::int32_t actor) const {
  const net::RoomState* room = net::Network::of(context()).room();
  if (opened || (room && net::getBool(room->properties, ourSku))) return "the door is open already";
  // A door that opens with another area's door was paid for with that door:
  // once one of them is open, this one follows without a price of its own.
  if (openOnAreaOpened && room)
    for (const std::string& valid : validDoorsForOpenOnAreaOpened)
      if (net::getBool(room->properties, valid)) return {};
  if (!standingPlayerOf(context(), actor)) return "the buyer has no standing player";
  const PlayerScore* score = PlayerScore::OfActor(context(), actor);
  if (!score) return "the buyer has no score";
  const std::int32_t price = Inventory::ReturnPointsPrice(ourSku);
  const std::int32_t points = score->PeakPointsWithin(kPointsLatency);
  if (points + kUnseenPoints < price) return "the buyer's " + std::to_string(points) + " points do not cover the price " + std::to_string(price);
  return {};
}

void ObstacleController::onEnable() {
  removedSub_ = PurchaseEvents::of(context()).onObstacleRemoved.subscribe(
      [this](const std::string& sku) { ObstacleRemoved(sku); });
  roomPropsSub_ = net::Network::of(context()).roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    if (!net::has(changed, kCountdownKey)) CheckIfDoorOpened();
  });
}

void ObstacleController::onDisable() {
  removedSub_.reset();
  roomPropsSub_.reset();
}

void ObstacleController::onStart() {
  source = getComponent<audio::AudioSource>();
  leftDoor = engine::makeRef(findDescendant(transform(), "Left"));
  rightDoor = engine::makeRef(findDescendant(transform(), "Right"));
  if (!leftDoor || !rightDoor) log().error("Could not find left or right door in children!");
  physics::Collider* first = nullptr;
  // Going child by child leaves out a collider on the door object itself and stops at the first
  // child that has one in its subtree.
  for (engine::Transform* child : transform().children())
    if ((first = child->gameObject().getComponentInChildren<physics::Collider>(true))) break;
  col = engine::makeRef(first);
  if (!col) log().error("Could not find collider for doors!");
  if (DoorUIController* ui = thisDoorUI.get()) ui->SetPrice(std::to_string(Inventory::ReturnPointsPrice(ourSku)));
  // For a late joiner the property may already be true, with no further update to announce it.
  CheckIfDoorOpened();
}

void ObstacleController::ObstacleRemoved(const std::string& sku) {
  if (opened) return;
  auto* view = getComponent<net::NetworkView>();
  if (!view) return;
  // With this flag set, ourSku is not compared, so the door reacts to its own purchase only if the
  // list names it too.
  if (openOnAreaOpened) {
    for (const std::string& valid : validDoorsForOpenOnAreaOpened)
      if (valid == sku) view->call("NOD", net::RpcTarget::All);
  } else if (sku == ourSku) {
    view->call("NOD", net::RpcTarget::All);
  }
}

// The master's acceptance: the room property opens the door everywhere
// (with its sound), late joiners included.
void ObstacleController::NOD() {
  net::Network& net = net::Network::of(context());
  if (net.isMasterClient()) net.setRoomProperties({{ourSku, true}});
}

void ObstacleController::CheckIfDoorOpened() {
  net::Network& net = net::Network::of(context());
  const net::RoomState* room = net.inRoom() ? net.room() : nullptr;
  if (!room || !net::getBool(room->properties, ourSku)) return;
  OpenDoor();
  playSound();
}

void ObstacleController::OpenDoor() {
  if (opened) return;
  // Set before anything else, so a second call returns at once even while the panels are still
  // sliding.
  opened = true;
  startRoutine(slide());
  if (physics::Collider* c = col.get()) c->setEnabled(false);
  if (DoorUIController* ui = thisDoorUI.get()) ui->ThisDoorRemoved();
  if (engine::GameObject* blocker = navmeshBlocker.get()) blocker->setActive(false);
  // Scanned after the collider and the blocker are switched off, so that the new graph can lead
  // through the doorway.
  nav::PathService::of(context()).scan();
  if (MapController* map = mapController.get())
    for (std::int32_t area : openAreas) map->NewAreaOpened(area);
}

void ObstacleController::playSound() {
  if (source) source->play();
}

// Moves the panels in opposite directions by speed times frame time, measuring only the left one.
// With the panel's axes along its parent's, a start at x 1, length 2 and speed 4 give a target of
// 3; frames of 0.2 s step 0.8, through 1.8 and 2.6 to 3.4. The last step can thus overshoot by
// less than one step.
engine::Routine ObstacleController::slide() {
  engine::GameObject* left = leftDoor.get();
  engine::GameObject* right = rightDoor.get();
  if (!left || !right || slideSpeed <= 0) co_return;  // a panel that cannot move never arrives
  const float target = left->transform().localPosition().x + slideLength;
  // The references are tested again after each wait, since a panel may be destroyed between
  // frames.
  while (leftDoor && rightDoor && leftDoor->transform().localPosition().x < target) {
    const float step = slideSpeed * clock().deltaTime;
    leftDoor->transform().translate({step, 0, 0});
    rightDoor->transform().translate({-step, 0, 0});
    co_await engine::nextFrame();
  }
}

}  // namespace bh

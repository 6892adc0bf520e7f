#pragma once
// One door of the map, a scene object with its own network view. The buyer's
// client hears the purchase (PurchaseController's onObstacleRemoved) and
// announces it with NOD; the master checks it (the door closed, the buyer
// standing in the room, the buyer's streamed points covering the price,
// allowing for the points earned between two stream updates),
// refuses and logs it otherwise, and records it as the room property named
// after the door's id; every client, late joiners included, opens the door
// when it finds that property true: the panels slide apart, the collider
// and the robots' blocker go, the robots' graph is scanned again and the
// map's spawn areas behind the door open.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::audio {
class AudioSource;
}
namespace bh::net {
class NetworkView;
}
namespace bh::physics {
class Collider;
}

namespace bh {

class DoorUIController;
class MapController;

class ObstacleController : public engine::Component {
 public:
  std::string ourSku = "OBSTACLE_X_X";
  engine::Ref<engine::GameObject> navmeshBlocker;
  engine::Ref<MapController> mapController;
  // Opened by the purchase of any door listed here instead of its own.
  bool openOnAreaOpened = false;
  std::vector<std::string> validDoorsForOpenOnAreaOpened;
  std::vector<std::int32_t> openAreas;  // areas 1..6 made available on opening
  engine::Ref<DoorUIController> thisDoorUI;
  float slideLength = 0;  // how far the left panel slides, in its parent's units
  float slideSpeed = 0;   // units per second
  engine::Ref<engine::GameObject> leftDoor, rightDoor;  // first descendants named "Left" / "Right"
  engine::Ref<physics::Collider> col;                   // first collider among the descendants
  audio::AudioSource* source = nullptr;                 // same object
  bool opened = false;

  // Subscribed to onObstacleRemoved while enabled.
  void ObstacleRemoved(const std::string& sku);
  // Opens the door when the room says it was bought (also plays its sound).
  void CheckIfDoorOpened();
  void OpenDoor();

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  // Seconds of the buyer's streamed points the master looks back over: the
  // stream may show the spent points before the call arrives.
  static constexpr double kPointsLatency = 2.0;
  // Points a buyer may have earned and spent between two of its stream
  // updates, so the master never saw them (a shotgun blast of hits and a
  // head kill in a double-points round, twice): the slack of the check.
  static constexpr std::int32_t kUnseenPoints = 500;
  // Seconds the master waits before a first "no" is final.
  static constexpr float kPointsSettle = 0.5f;
  void judge(std::int32_t actor, bool settled);
  std::string refusal(std::int32_t actor) const;
  void NOD();
  void playSound();
  engine::Routine slide();
  engine::Subscription removedSub_, roomPropsSub_, nodSub_;
};

}  // namespace bh

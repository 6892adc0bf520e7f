#pragma once
// A bot player: a component in one client's context that plays that
// client's local player the way a person at the controls would. It reads
// the scene (its own rig and camera, the robots, downed team-mates, the
// walkable grid, its gun's magazine) and writes nothing but the input
// state a person's controls write: the stick and look axes, fire, melee,
// the reload / aim / switch requests and the held revive control.
//
// Each frame it picks the nearest robot that its camera sees (a ray on the
// map's environment layers), turns towards it, fires once the aim is within
// a few degrees, melees a robot within reach, reloads an empty magazine,
// switches guns now and then, backs away from robots that come close, walks
// a grid path towards robots it cannot see, goes to downed team-mates and
// holds the revive control beside them, and rests while it is dead, downed
// or nothing is left to fight. When its guns run low and its points allow,
// it walks to a purchase station, looks at its control and presses the
// interact key, as a person does: max ammo first, a wall gun while it
// carries only one. Its choices depend only on the scene and its
// seed, so two runs with the same seed play the same.
//
// The look axes are written once per fixed step, when the player's movement
// turns by `mouseX/mouseY x sensitivity`: the bot divides the angle it still
// has to turn by the movement's current sensitivity, limited to
// `maxTurnPerStep`, so the aim converges without overshooting.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"

namespace bh {
class PlayerMovement;
class WeaponController;
}  // namespace bh

namespace bh::nav {
class GridSearch;
}

namespace bh::engine {
class GameContext;
class GameObject;
class Transform;
}  // namespace bh::engine

namespace bh::game {

class BotBrain : public engine::Component {
 public:
  // What the bot is doing (for tests, logs and the curious).
  enum class Activity { Idle, Dead, Downed, Fighting, Hunting, Kiting, Reviving, Resting, Shopping, Holding, Following,
                        Brawling };

  // Tunables.
  std::uint64_t seed = 1;
  float sightRange = 60.f;        // farthest robot it turns to
  float fireRange = 13.f;         // ... and fires at: beyond, a hip-fired round mostly misses
  float aimHeight = 1.1f;         // aim point above a robot's feet (its torso)
  float fireCone = 4.f;           // it fires within this many degrees of the aim point ...
  float aimTolerance = 0.35f;     // ... or within this many units of it, whichever is wider
  bool preferHead = true;         // aims at a robot's head hit box when it has one
  float aimDownSightsBeyond = 12.f;  // aims down the sights at targets farther than this
  float maxTurnPerStep = 12.f;    // degrees per fixed step, each axis
  float meleeRange = 2.f;         // a robot this close gets the melee weapon
  float brawlBackOff = 1.7f;      // with the wrench only, it steps back from a robot closer than this
  float kiteDistance = 4.5f;      // a robot this close makes it back away
  float kiteStep = 7.f;           // how far it backs away at a time
  float reviveReach = 1.5f;       // close enough to hold the revive control
  float waypointReach = 0.45f;    // a path point this near counts as reached
  float repathInterval = 0.75f;   // seconds between two new paths towards a goal
  float switchIntervalMin = 12.f; // seconds between two weapon switches out of a fight
  float switchIntervalMax = 30.f;
  float switchInterval = 0.6f;    // seconds between two asks while it swaps guns at a wall
  float strafeIntervalMin = 0.6f; // seconds between two changes of strafe
  float strafeIntervalMax = 1.8f;
  float stuckSeconds = 1.2f;      // no progress for this long: new path
  float ammoRefillBelow = 0.3f;   // buys max ammo when its guns hold less than this share of their rounds
  float gunBuyBelow = 0.6f;       // buys a wall gun while it carries one gun with less than this share
  float shoppingFightRange = 10.f;  // a robot in sight this close interrupts an errand
  float stationStandOff = 1.4f;   // where it stands in front of a station's control
  float pressAimTolerance = 2.f;  // degrees off the control at which it presses
  float errandTimeout = 25.f;     // seconds before it gives an errand up
  float holdTimeout = 8.f;        // seconds it holds a hold-to-buy control before letting go
  std::int32_t spendReserve = 500;  // points it keeps after a door, perk or upgrade
  float huntAfter = 10.f;         // alone, robots alive and none seen for this long: it goes looking
                                  // (with team-mates it goes at once: the team covers it)
  float followDistance = 9.f;     // farther than this from the team's leader, it walks back
  // Layers that hide a robot: ground, walls and doors.
  std::uint32_t sightMask = (1u << 8) | (1u << 10) | (1u << 11);

  BotBrain();
  ~BotBrain() override;

  // Every weapon of the armory owned in the client's shop (its coins unchanged).
  static void unlockWeapons(engine::GameContext& context);
  // Adds a bot to a client: a persistent object of its own carrying the
  // brain and, unless the client has one, the settings controller whose
  // first run stores the default settings; the bot owns every weapon.
  static BotBrain& addTo(engine::GameContext& context, std::uint64_t seed);

  Activity activity() const { return activity_; }
  // The robot it is aiming at, or null.
  engine::GameObject* target() const { return target_.get(); }
  // Degrees between the camera's forward and the target's aim point (180 without a target).
  float aimError() const { return aimError_; }

  void onCreate() override;
  void onUpdate() override;
  void onFixedUpdate() override;

 private:
  struct Sight {
    engine::GameObject* robot = nullptr;
    float distance = 0.f;
  };

  // Releases every control it holds.
  void releaseControls();
  // Re-finds the rig's parts after a (re)spawn; false without a live rig.
  bool bindRig();
  engine::Vec3 eye() const;
  engine::Vec3 aimPoint(const engine::GameObject& robot) const;
  bool sees(engine::Vec3 from, engine::Vec3 to) const;
  // The nearest living robot the camera sees, and the nearest at all.
  void scanRobots(Sight& visible, Sight& nearest) const;
  engine::GameObject* downedTeamMate(float& distance) const;

  void handleWeapon(bool hasTarget);
  // The carried gun it would rather hold (the dearest with rounds left), or null.
  engine::GameObject* preferredGun() const;
  // The carried gun worth least, and its catalogue price.
  engine::GameObject* worstGun(std::int32_t& price) const;
  // The team-mate it keeps near: the master client's player while it stands
  // (the person who made the room, in a game with a person), null when this
  // bot leads or stands alone.
  engine::GameObject* leader() const;
  // Where it looks while it waits for robots: along its path towards the nearest.
  engine::Vec3 watchPoint(const engine::GameObject& robot);

  // Shopping (bot_errands.cpp).
  struct Errand {
    std::string sku;
    bool hold = false;  // a hold-to-buy control (perks, the weapon upgrade)
    bool replaceWorst = false;  // a better wall gun: bought with the worst carried gun in hand, which it replaces
    double heldSince = -1;
    engine::Ref<engine::GameObject> control;  // the station's button
    engine::Vec3 standAt{0.f};
    double startedAt = 0;
    double pressedAt = -1;
    int presses = 0;
    std::int32_t pointsBefore = 0;
    std::size_t gunsBefore = 0;
  };
  // Starts an errand when the guns run low and the points allow; true when one runs.
  bool pickErrand();
  // What it would buy now, most wanted first ("AMMO", "GUN", "DOOR", a perk id, "WEAPON_UPGRADE").
  std::vector<std::string> wants(float ammoShare, std::size_t guns) const;
  bool teamMateAt(engine::Vec3 point, float radius) const;
  // Walks to the station, aims at its control and presses; false when the
  // errand ended (bought, given up) this frame.
  bool runErrand();
  void endErrand(bool bought, double retryAfter = 20.0);
  float ammoShare(std::size_t& guns) const;
  bool standPoint(const engine::GameObject& control, engine::Vec3& standAt) const;
  void walkTowards(engine::Vec3 goal, bool force);
  engine::Vec3 kiteGoal(engine::Vec3 threat);
  bool planPath(engine::Vec3 goal);
  void followPath();
  void setStick(engine::Vec3 worldDirection);
  void strafe();

  Activity activity_ = Activity::Idle;
  engine::Random random_;
  engine::Ref<engine::GameObject> rig_;
  engine::Ref<engine::GameObject> camera_;
  PlayerMovement* movement_ = nullptr;
  WeaponController* weapons_ = nullptr;
  engine::Ref<engine::GameObject> target_;
  float aimError_ = 180.f;
  // Where the look should go this fixed step (world point), if anywhere.
  bool lookAtPoint_ = false;
  engine::Vec3 lookPoint_{0.f};

  // Places that hurt to stand in (the map's damage poles), found once a rig is bound.
  std::vector<engine::Vec3> hazards_;
  bool nearHazard(engine::Vec3 point) const;
  std::unique_ptr<nav::GridSearch> search_;
  std::vector<int> cells_;
  std::vector<engine::Vec3> path_;
  std::size_t nextWaypoint_ = 0;
  engine::Vec3 pathGoal_{0.f};
  double nextPathTime_ = 0;
  double nextSwitchTime_ = 0;
  double lastSeenRobot_ = 0;
  std::vector<engine::Vec3> watchPath_;
  double nextWatchTime_ = 0;
  engine::Vec3 watch_{0.f};
  double nextStrafeTime_ = 0;
  double nextAimToggleTime_ = 0;
  float strafeSign_ = 0.f;
  engine::Vec3 progressAnchor_{0.f};
  double progressTime_ = 0;
  std::unique_ptr<Errand> errand_;
  double nextErrandTime_ = 0;
  bool interactHeld_ = false;
};

}  // namespace bh::game

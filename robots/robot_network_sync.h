#pragma once
// Keeps every client's copy of a robot where the master client has it.
// Every client steers every robot by the same rules, so the copies move
// alike; small differences (a frame of latency, a different first path)
// still add up. The controlling client (the master, for the room-owned
// robots) writes position, rotation and velocity on the robot's state
// stream, about ten times a second; the others read it and pull their copy
// towards the received pose, carried forward by the received velocity for
// the time since it arrived: gently when close, at once when farther than
// `snapDistance`. A copy that is inert here (a late joiner's robot of the
// running round) is left alone while the master's robot is alive.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace bh::net {
class NetworkView;
class StreamReader;
class StreamWriter;
}  // namespace bh::net

namespace bh {

class RobotSetup;

class RobotNetworkSync : public engine::Component {
 public:
  float snapDistance = 2.f;     // farther off than this: jump into place
  float positionBlend = 8.f;    // share of the gap closed per second (as a rate)
  float rotationBlend = 8.f;
  float maxExtrapolation = 0.3f;  // seconds a received pose is carried forward at most

  bool hasReceived() const { return received_; }
  engine::Vec3 receivedPosition() const { return position_; }
  // Where this copy is being pulled to now.
  engine::Vec3 pullTarget() const;

  void onCreate() override;
  void onFixedUpdate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void write(net::StreamWriter& out);
  void read(net::StreamReader& in);
  bool controlling() const;
  bool disabledHere() const;

  net::NetworkView* view_ = nullptr;
  RobotSetup* setup_ = nullptr;
  engine::Subscription writeSub_, readSub_;
  // Writer side: velocity measured over the last fixed step.
  engine::Vec3 lastFixedPosition_{0.f};
  engine::Vec3 velocity_{0.f};
  bool measured_ = false;
  // Reader side: the last pose received and when.
  engine::Vec3 position_{0.f};
  engine::Quat rotation_{1.f, 0.f, 0.f, 0.f};
  engine::Vec3 receivedVelocity_{0.f};
  double receivedAt_ = 0;
  bool received_ = false;
  bool masterDisabled_ = false;
};

}  // namespace bh

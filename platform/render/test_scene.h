#pragma once
// A scene for screenshots and the rendering benchmark: a floor, lit boxes,
// robots built from primitives (scrolling tracks, a hovering head, glowing
// eyes), smoke and spark particles, a tracer and a 3D title, under a sun
// with shadows.
#include "platform/engine/math.h"

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh::render {

struct TestSceneOptions {
  int boxes = 300;
  int robots = 20;
  int particles = 200;  // alive at any time, once warmed up
  bool title = true;
};

struct TestScene {
  engine::GameObject* camera = nullptr;
  engine::GameObject* sun = nullptr;
};

TestScene buildTestScene(engine::GameContext& context, const TestSceneOptions& options = {});

// One robot of the test scene at a position, facing `yawDegrees`.
engine::GameObject& buildTestRobot(engine::GameContext& context, engine::Vec3 position, float yawDegrees);

}  // namespace bh::render

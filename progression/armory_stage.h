#pragma once
// The armory's 3D stage: a row of display models of the game's guns (copies
// of the meshes of the "Weapons/<slot>" templates, with the three sights of
// each gun under its "SightPos"), far below the scene on a layer of its
// own, seen by a camera of its own that is enabled only while the armory
// shows. The copies carry no weapon behaviour: the templates are built
// under an inactive holder, their meshes copied, and the holder destroyed.
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace bh::engine {
class GameContext;
class GameObject;
class Transform;
}  // namespace bh::engine
namespace bh::render {
class Camera;
}

namespace bh {

class LoadoutModelController;

inline constexpr int kArmoryModelLayer = 23;
// Where the stage stands, out of sight of every scene camera.
inline constexpr engine::Vec3 kArmoryStagePosition{0.f, -5000.f, 0.f};

struct ArmoryStage {
  engine::GameObject* root = nullptr;
  engine::Transform* row = nullptr;  // its children: one model per weapon id
  render::Camera* camera = nullptr;
  std::vector<LoadoutModelController*> models;  // by weapon index
};

// The template of a weapon id: "WEAPON_SMG_01" -> "Weapons/SMG_01".
std::string weaponTemplatePath(std::string_view weaponId);

// Builds the stage with one model per entry of List::weaponSKUs (a weapon
// without a template gets an empty model, so indices still match).
ArmoryStage buildArmoryStage(engine::GameContext& context);

}  // namespace bh

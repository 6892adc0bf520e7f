/*
 * Builds the set of display weapons that the armory's own camera looks at. Each weapon template is
 * instantiated under an inactive holder, its meshes are copied into a plain tree under a pivot,
 * its sights are added as hidden copies, and the result is centred. The holder is then destroyed,
 * leaving only the copies. Everything visible sits on one layer, which is the only one the stage's
 * camera draws.
 */
#include "progression/armory_stage.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/list.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "progression/loadout_model_controller.h"
#include "weapons/weapon_builder.h"

namespace bh {

namespace {

// Copies the visible part of `from` (names, placement, mesh renderers) under
// `to`; the first-person arms that hold a gun in play stay out of the stage.
void copyMeshes(engine::GameContext& ctx, const engine::Transform& from, engine::Transform& to,
                std::vector<render::MeshRenderer*>& meshes) {
  // Walks the children only, so renderers on the root of `from` are not copied; addSight adds
  // those itself. Skipping "Arms" drops everything below it as well.
  for (engine::Transform* child : from.children()) {
    if (child->gameObject().name() == "Arms") continue;
    engine::GameObject& copy = ctx.createObject(child->gameObject().name(), &to);
    copy.setLayer(kArmoryModelLayer);
    copy.transform().setLocalPosition(child->localPosition());
    copy.transform().setLocalRotation(child->localRotation());
    copy.transform().setLocalScale(child->localScale());
    // Parts switched off in the template stay off in the copy, and centreOn then leaves them out
    // of its bounds.
    if (!child->gameObject().activeSelf()) copy.setActive(false);
    // A model's node may carry several renderers, one per material.
    for (auto* r : child->gameObject().getComponents<render::MeshRenderer>()) {
      // The copy uses the same mesh and shared material as the template. Each renderer is also
      // listed in `meshes`, which becomes the controller's list of weapon or sight meshes.
      auto& mine = copy.addComponent<render::MeshRenderer>(r->mesh, r->sharedMaterial());
      meshes.push_back(&mine);
    }
    copyMeshes(ctx, *child, copy.transform(), meshes);
  }
}

// Depth first, returning the first node of that name below `t`; `t` itself is not tested, and null
// means there is none.
engine::Transform* findNode(engine::Transform& t, std::string_view name) {
  for (engine::Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* f = findNode(*c, name)) return f;
  }
  return nullptr;
}

// The copy of a sight template under the model's "SightPos", inactive.
engine::GameObject* addSight(engine::GameContext& ctx, engine::Transform& holder, const std::string& path,
                             engine::Transform* sightPos, std::vector<render::MeshRenderer*>& meshes) {
  // An unset path, a gun without a mount or an unknown template gives null, which the caller
  // stores as an empty slot.
  if (path.empty() || !sightPos || !ctx.templates().has(path)) return nullptr;
  engine::GameObject* tmpl = ctx.templates().instantiate(path, holder);
  if (!tmpl) return nullptr;
  // A fresh object is made under the mount, because the instantiated template stays in the
  // inactive holder and is destroyed with it.
  engine::GameObject& sight = ctx.createObject(tmpl->name(), sightPos);
  sight.setLayer(kArmoryModelLayer);
  copyMeshes(ctx, tmpl->transform(), sight.transform(), meshes);
  if (auto* r = tmpl->getComponent<render::MeshRenderer>())
    meshes.push_back(&sight.addComponent<render::MeshRenderer>(r->mesh, r->sharedMaterial()));
  sight.setActive(false);
  return &sight;
}

// Moves the pivot so that the middle of the gun's bounding box lies on the model's origin. Only
// the weapon's own meshes are passed in, so sights do not shift the gun. If the box's centre is at
// (0.1, 0, 0.3) in the model's space and the pivot at zero, the pivot goes to (-0.1, 0, -0.3).
void centreOn(engine::Transform& model, engine::Transform& pivot, const std::vector<render::MeshRenderer*>& meshes) {
  if (meshes.empty()) return;
  // An inverted box, so the first mesh replaces both corners whatever its position.
  engine::Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  for (render::MeshRenderer* r : meshes) {
    if (!r->gameObject().activeInHierarchy() || !r->mesh) continue;
    const render::Bounds b = r->worldBounds();
    lo = glm::min(lo, b.min);
    hi = glm::max(hi, b.max);
  }
  // Still inverted means that no active mesh was counted, and the pivot stays where it is. One
  // axis is enough to test, since all three are set together.
  if (lo.x > hi.x) return;
  // Bounds are in world space and the pivot's position is in the model's, so the centre is
  // converted before the subtraction; the stage's own position cancels out.
  const engine::Vec3 centreLocal = model.inverseTransformPoint((lo + hi) * 0.5f);
  pivot.setLocalPosition(pivot.localPosition() - centreLocal);
}

render::MaterialPtr lockedMaterial() {
  auto m = std::make_shared<render::Material>();
  m->color = {0.2f, 0.21f, 0.24f, 1.f};
  return m;
}

}  // namespace

// Swaps the id's prefix for the template folder: "WEAPON_PISTOL_01" becomes "Weapons/PISTOL_01".
// An id without the prefix is used whole.
std::string weaponTemplatePath(std::string_view weaponId) {
  constexpr std::string_view prefix = "WEAPON_";
  if (weaponId.substr(0, prefix.size()) == prefix) weaponId.remove_prefix(prefix.size());
  return "Weapons/" + std::string(weaponId);
}

ArmoryStage buildArmoryStage(engine::GameContext& ctx) {
  ArmoryStage stage;
  stage.root = &ctx.createObject("ArmoryStage");
  stage.root->transform().setPosition(kArmoryStagePosition);
  stage.root->setLayer(kArmoryModelLayer);

  engine::GameObject& camObject = ctx.createObject("ArmoryCamera", &stage.root->transform());
  camObject.transform().setLocalPosition({0.f, -0.035f, -1.25f});
  stage.camera = &camObject.addComponent<render::Camera>();
  stage.camera->depth = 50.f;
  // A mask with a single bit set, so objects left on another layer would not appear on the stage.
  stage.camera->cullingMask = 1u << kArmoryModelLayer;
  stage.camera->clearFlags = render::ClearFlags::SolidColor;
  stage.camera->backgroundColor = {0.055f, 0.06f, 0.075f, 1.f};
  stage.camera->fieldOfView = 30.f;

  engine::GameObject& lightObject = ctx.createObject("ArmoryLight", &stage.root->transform());
  lightObject.transform().setLocalEulerAngles({35.f, 30.f, 0.f});
  auto& light = lightObject.addComponent<render::Light>();
  light.shadows = render::LightShadows::None;

  engine::GameObject& row = ctx.createObject("Weapons", &stage.root->transform());
  stage.row = &row.transform();
  engine::GameObject& holder = ctx.createObject("TemplateHolder", &stage.root->transform());
  holder.setActive(false);  // the templates' components never wake
  // One material is shared by all the models, so changing it at run time changes every locked
  // weapon.
  const render::MaterialPtr locked = lockedMaterial();

  // One model per SKU, in list order, because Armory picks models by weapon index. A weapon
  // without a template still gets its empty model, so the later ones keep their places.
  for (std::string_view id : List::weaponSKUs) {
    engine::GameObject& model = ctx.createObject(std::string(id), stage.row);
    model.setLayer(kArmoryModelLayer);
    engine::GameObject& pivot = ctx.createObject("Pivot", &model.transform());
    // Side on, muzzle to the right.
    pivot.transform().setLocalEulerAngles({0.f, -90.f, 0.f});
    auto& controller = model.addComponent<LoadoutModelController>();
    controller.weaponSKU = std::string(id);
    controller.lockedMat = locked;
    const std::string path = weaponTemplatePath(id);
    if (ctx.templates().has(path)) {
      engine::GameObject* tmpl = ctx.templates().instantiate(path, holder.transform());
      if (tmpl) {
        copyMeshes(ctx, tmpl->transform(), pivot.transform(), controller.weaponMeshes);
        const WeaponBuilder* builder = tmpl->getComponent<WeaponBuilder>();
        engine::Transform* sightPos = findNode(pivot.transform(), "SightPos");
        if (builder && !List::isMelee(id)) {
          // The slots are fixed, 0 for iron, 1 for red dot and 2 for ACOG, and a sight that could
          // not be built leaves a null in its slot.
          for (const std::string* p : {&builder->ironSight, &builder->redDotSight, &builder->acogSight})
            controller.sights.push_back(addSight(ctx, holder.transform(), *p, sightPos, controller.sightMeshes));
          controller.hasSights = true;
          // The part is handed over only when the builder detaches it for both the red dot and the
          // ACOG sight; with just one flag set, detachSight is left alone.
          if (builder->detatchOnRedDot && builder->detatchOnAcog)
            if (engine::Transform* d = findNode(pivot.transform(), "DetachSight")) controller.detachSight = &d->gameObject();
        }
        // Display models: the rounds and counters of the gun stay out.
        centreOn(model.transform(), pivot.transform(), controller.weaponMeshes);
      }
    }
    stage.models.push_back(&controller);
  }
  // Safe to remove only here, after the loop, since builders and sight templates are read from
  // under it for each weapon.
  engine::destroy(holder);
  return stage;
}

}  // namespace bh

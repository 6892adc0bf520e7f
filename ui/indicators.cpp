/*
 * Shows a name tag on the HUD for each live player entry in the match's shared registries, rebuilt
 * in every late update. The update walks those lists, takes one pooled tag per entry, fills in its
 * name and downed icon and notes the box it covers. Only when the boxes are all known are they
 * moved apart, and then positions and visibility are written back. Projection works in window
 * pixels while boxes and tags are in canvas units from the screen's centre, so toCanvas is applied
 * wherever the two meet.
 */
#include "ui/indicators.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_builder.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/indicator_component.h"

namespace bh {

namespace {

constexpr float kEdge = 0.8f;  // pinned tags keep to 80 % of the half screen
constexpr float kTagGap = 4.f;  // canvas units between tags moved apart

// Strict comparison: boxes that merely touch do not overlap.
bool overlaps(const Indicators::Box& a, const Indicators::Box& b) {
  return std::abs(a.centre.x - b.centre.x) < a.half.x + b.half.x && std::abs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}

// Finds the icon by its object name, so a tag from the screen's design needs a child of that name
// too. Without one the result is null and the tag shows no downed state.
ui::Image* downedIcon(engine::GameObject& tag) {
  engine::Transform* icon = tag.transform().find("DownedIcon");
  return icon ? icon->gameObject().getComponent<ui::Image>() : nullptr;
}

}  // namespace

// Progress outside 0..100 is clamped to the end colours. At 50 the mix is half way: green falls
// from about 0.92 to 0.46 while red stays 1.
engine::Vec4 Indicators::BleedoutColor(float bleedoutProgress) {
  return glm::mix(kBleedStartColor, kBleedEndColor, std::clamp(bleedoutProgress * 0.01f, 0.f, 1.f));
}

engine::Vec2 Indicators::TagPosition(engine::Vec3 screenPoint, float width, float height) {
  const bool inFront = screenPoint.z > 0.f;
  if (inFront && screenPoint.x > 0.1f * width && screenPoint.x < 0.9f * width && screenPoint.y > 0.1f * height &&
      screenPoint.y < 0.9f * height)
    return {screenPoint.x - width * 0.5f, screenPoint.y - height * 0.5f};
  engine::Vec2 p{screenPoint.x, screenPoint.y};
  if (!inFront) p = -p;  // behind the camera the projection is mirrored
  p -= engine::Vec2{width * 0.5f, height * 0.5f};
  // The angle is measured from straight up, so c carries the sign of p.y and c / -s below is the
  // slope p.y / p.x.
  const float angle = std::atan2(p.y, p.x) - glm::radians(90.f);
  const float c = std::cos(angle), s = std::sin(angle);
  const float m = c / -s;
  const float boundX = kEdge * width * 0.5f;
  // Tries the top or bottom edge first, then falls back to a side edge if x runs out of bounds. On
  // 1280 x 720 a point in front at (1400, 460) gives p = (760, 100) and slope 0.13; y = 288 would
  // need x = 2189, so x becomes 512 and y about 67.
  float y = c > 0.f ? kEdge * height * 0.5f : -kEdge * height * 0.5f;
  float x = y / m;
  if (x > boundX) {
    x = boundX;
    y = x * m;
  } else if (x < -boundX) {
    x = -boundX;
    y = x * m;
  }
  return {x, y};
}

void Indicators::Separate(std::vector<Box>& tags, const std::vector<Box>& keepClear, float width, float height) {
  for (size_t i = 0; i < tags.size(); ++i) {
    Box& tag = tags[i];
    // Away from the nearer edge: every step lands beyond the far side of
    // what it hit, so it ends after at most one step per obstacle.
    const float dir = tag.centre.y < 0.f ? 1.f : -1.f;
    for (size_t step = 0; step <= keepClear.size() + i; ++step) {
      // Keep-clear boxes come before tags: earlier tags are tested only when no keep-clear box is
      // hit. Tags later in the list are not looked at, since they will make way for this one.
      const Box* hit = nullptr;
      for (const Box& k : keepClear)
        if (overlaps(tag, k)) hit = &k;
      for (size_t j = 0; j < i && !hit; ++j)
        if (overlaps(tag, tags[j])) hit = &tags[j];
      if (!hit) break;
      // With the tag at y = 288 and half height 32, an obstacle at y = 300 with half height 40
      // sends it down to 300 - (40 + 32 + 4) = 224.
      tag.centre.y = hit->centre.y + dir * (hit->half.y + tag.half.y + kTagGap);
    }
    // The limit never drops below 0, as std::clamp needs its low bound no higher than its high
    // one. A tag taller than the screen is centred.
    const float limit = std::max(0.f, height * 0.5f - tag.half.y);
    tag.centre.y = std::clamp(tag.centre.y, -limit, limit);
    const float limitX = std::max(0.f, width * 0.5f - tag.half.x);
    tag.centre.x = std::clamp(tag.centre.x, -limitX, limitX);
  }
}

void Indicators::onEnable() {
  // Read at once, because the event only reports later saves.
  readSetting();
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { readSetting(); });
}

void Indicators::onDisable() {
  settingsSub_.reset();
  hideAll();
}

void Indicators::onStart() {
  // The canvas must be settled before buildTag, which parents the tag to it. References already
  // set by the screen's design are kept.
  if (!indicatorCanvas) indicatorCanvas = engine::makeRef(&gameObject());
  if (!playerIndicator) playerIndicator = engine::makeRef(&buildTag());
  playerIndicator->setActive(false);
  if (pooledPlayerIndicators.empty()) pooledPlayerIndicators.push_back(playerIndicator);
}

void Indicators::readSetting() {
  showPlayerIndicators = UPlayerPrefs::GetBool(context(), SettingsList::player_indicators_key);
}

engine::GameObject& Indicators::buildTag() {
  engine::GameObject& parent = indicatorCanvas ? *indicatorCanvas : gameObject();
  engine::GameObject& tag = ui::createElement(parent, "PlayerIndicator", ui::at({0, 0}, {tagSize.x, tagSize.y}));
  tag.setLayer(parent.layer());
  ui::Text& name = ui::createText(tag, "Name", ui::region({0, 0}, {1, 0.55f}), "", nameFontSize,
                                  ui::TextAnchor::MiddleCenter, {nameColor.r, nameColor.g, nameColor.b, nameColor.a});
  name.setFontStyle(ui::FontStyle::Bold);
  name.setRaycastTarget(false);
  // A diamond over the name while the player is down.
  ui::Image& icon = ui::createImage(tag, "DownedIcon", ui::at({0, -6}, {20, 20}, ui::kTop), ui::Color(kBleedStartColor));
  icon.setRaycastTarget(false);
  // Turning the 20-unit square by 45 degrees makes the diamond, about 28 units from tip to tip.
  icon.transform().setLocalRotation(glm::angleAxis(glm::radians(45.f), engine::Vec3{0, 0, 1}));
  icon.gameObject().setActive(false);
  for (engine::Transform* child : tag.transform().children()) child->gameObject().setLayer(parent.layer());
  return tag;
}

engine::GameObject* Indicators::tag(size_t index) {
  // Drops tags whose objects are gone, so the index counts live tags only. Callers must ask for
  // indices in rising order from 0, since a miss adds just one tag.
  std::erase_if(pooledPlayerIndicators, [](const engine::Ref<engine::GameObject>& t) { return !t.get(); });
  if (index < pooledPlayerIndicators.size()) return pooledPlayerIndicators[index].get();
  engine::GameObject& made = buildTag();
  pooledPlayerIndicators.push_back(engine::makeRef(&made));
  return &made;
}

void Indicators::hideAll() {
  for (auto& t : pooledPlayerIndicators)
    if (engine::GameObject* o = t.get()) o->setActive(false);
}

void Indicators::onLateUpdate() {
  // Cleared before the early return, so the list is empty while no tags are shown.
  indicatorObjects.clear();
  engine::GameObject* camObject = playerCam.get();
  render::Camera* camera = camObject ? camObject->getComponent<render::Camera>() : nullptr;
  if (!camera || !camera->isActiveAndEnabled() || !showPlayerIndicators) {
    hideAll();
    return;
  }

  const glm::ivec2 screen = render::RenderWorld::of(context()).screenSize();
  const float width = static_cast<float>(std::max(1, screen.x));
  const float height = static_cast<float>(std::max(1, screen.y));
  const ui::Canvas* canvas = indicatorCanvas ? indicatorCanvas->getComponentInParent<ui::Canvas>() : nullptr;
  const float toCanvas = canvas && canvas->scaleFactor() > 0.f ? 1.f / canvas->scaleFactor() : 1.f;
  // Tags grow with the window's width, whatever the canvas scale. At 1920 pixels with a scale
  // factor of 1.5 this is 1.5 / 1.5 = 1; with a factor of 1 it is 1.5.
  const float scale = width / 1280.f * toCanvas;

  const GameController::Shared& registry = GameController::shared(context());
  size_t used = 0;
  std::vector<Box> boxes;
  std::vector<engine::GameObject*> placed;
  // The two lists are parallel: entry i of both belongs to one player, and the loop stops at the
  // shorter one.
  for (size_t i = 0; i < registry.indicatorComps.size() && i < registry.indicatorObjs.size(); ++i) {
    auto* indicator = dynamic_cast<IndicatorComponent*>(registry.indicatorComps[i].get());
    engine::GameObject* player = registry.indicatorObjs[i].get();
    if (!indicator || !player) continue;
    // Counted only after the checks above, so skipped entries use up no tag.
    engine::GameObject* t = tag(used++);
    indicatorObjects.push_back(registry.indicatorObjs[i]);
    t->transform().setLocalScale({scale, scale, 1.f});
    ui::Text* name = t->getComponentInChildren<ui::Text>(true);
    if (name && name->text() != indicator->playerName) name->setText(indicator->playerName);
    if (ui::Image* icon = downedIcon(*t)) {
      icon->gameObject().setActive(indicator->downed);
      if (indicator->downed) icon->setColor(ui::Color(BleedoutColor(indicator->bleedoutProgress)));
    }
    const engine::Vec3 point = camera->worldToScreenPoint(player->transform().position() + playerOffset);
    // What the tag covers: its name's width (an estimate without a font) and its height.
    float nameWidth = 0.f;
    if (name) {
      nameWidth = name->preferredSize().x;
      if (nameWidth <= 0.f) nameWidth = static_cast<float>(indicator->playerName.size()) * name->fontSize() * 0.6f;
    }
    // Ten letters at size 22 without a font are estimated at 132 units; with 12 of padding that is
    // 144, so half is 72 x 32 at scale 1. tagSize.x must be at least 24 for the clamp to be valid.
    const engine::Vec2 half = engine::Vec2{std::clamp(nameWidth + 12.f, 24.f, tagSize.x), tagSize.y} * 0.5f * scale;
    boxes.push_back({TagPosition(point, width, height) * toCanvas, half});
    // Pushed together with its box: the same index links them when the centres are written back.
    placed.push_back(t);
  }
  Separate(boxes, keepClearBoxes(width, height, toCanvas), width * toCanvas, height * toCanvas);
  for (size_t i = 0; i < placed.size(); ++i)
    if (auto* rect = placed[i]->getComponent<ui::RectTransform>()) rect->setAnchoredPosition(boxes[i].centre);
  // A tag shown in the last frame and this one stays active instead of
  // being switched off and on again every frame.
  for (auto& ref : pooledPlayerIndicators)
    if (engine::GameObject* o = ref.get())
      o->setActive(std::find(placed.begin(), placed.end(), o) != placed.end());
}

std::vector<Indicators::Box> Indicators::keepClearBoxes(float width, float height, float toCanvas) const {
  std::vector<Box> out;
  for (const auto& ref : keepClear) {
    const ui::RectTransform* rect = ref.get();
    // A hidden piece takes no room, so tags may use its place.
    if (!rect || !rect->gameObject().activeInHierarchy()) continue;
    // Window pixels (top-left origin) to canvas units from the screen centre.
    engine::Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const glm::vec2 corner : rect->screenCorners()) {
      // The y axis is flipped here: on 1280 x 720 at scale 1 the top-left corner (0, 0) becomes
      // (-640, 360).
      const engine::Vec2 p{(corner.x - width * 0.5f) * toCanvas, (height * 0.5f - corner.y) * toCanvas};
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    out.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
  }
  return out;
}

}  // namespace bh

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::UiFixture;

// A camera as a plain object: its transform and a 60-degree lens; the
// resolver turns it into the UiCamera the renderer bridge would give.
UiCamera cameraAt(const engine::Transform& t, glm::vec2 screen) {
  // The engine is left-handed; GL view space looks along -z, so mirror z.
  glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * t.worldToLocal();
  glm::mat4 proj = glm::perspective(glm::radians(60.0f), screen.x / screen.y, 0.1f, 100.0f);
  return UiCamera{proj * view, t.position(), screen};
}

class WorldCanvases : public UiFixture {
 protected:
  WorldCanvases() : camera(ctx.createObject("PlayerCamera")) {
    camera.transform().setPosition({0, 0, -5});
    ui.setCameraResolver([this](engine::GameObject& o) -> std::optional<UiCamera> {
      if (&o != &camera) return std::nullopt;
      return cameraAt(o.transform(), ui.screenSize());
    });
    canvas->gameObject().setActive(false);  // only world canvases here
  }
  // A 2 x 1 world-unit sign with a button filling it, `z` units ahead.
  Button& sign(const std::string& name, float z) {
    Canvas& c = createWorldCanvas(ctx, name, {200, 100}, 100);
    c.transform().setPosition({0, 0, z});
    c.setWorldCamera(&camera);
    return createButton(c.gameObject(), "Buy", fill(), "BUY");
  }
  engine::GameObject& camera;
};

TEST_F(WorldCanvases, PointersHitThroughTheCameraNearestFirst) {
  Button& near = sign("Near", 0);
  Button& far = sign("Far", 3);
  auto hits = ui.raycastAll({640, 360});
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &near.gameObject());
  EXPECT_NEAR(hits[0].distance, 5, 1e-3);
  EXPECT_NEAR(hits[0].worldPosition.z, 0, 1e-4);
  // The far sign's hits come after the near sign's.
  bool seenFar = false;
  for (const auto& h : hits) {
    if (h.gameObject == &far.gameObject()) seenFar = true;
    if (seenFar) {
      EXPECT_NE(h.gameObject, &near.gameObject());
    }
  }
  EXPECT_TRUE(seenFar);
  // Off the sign's edge (1 unit right at 5 ahead is about 104 px right of centre).
  EXPECT_TRUE(ui.raycastAll({800, 360}).empty());
  // A screen canvas is in front of any world canvas.
  canvas->gameObject().setActive(true);
  Image& overlay = createImage(root(), "Overlay", at({0, 0}, {50, 50}));
  EXPECT_EQ(ui.raycastAll({640, 360}).front().graphic, &overlay);
}

TEST_F(WorldCanvases, BehindTheCameraIsNeverHitAndNoCameraMeansNoHits) {
  Button& behind = sign("Behind", -10);
  EXPECT_TRUE(ui.raycastAll({640, 360}).empty());
  behind.gameObject().transform().parent()->gameObject().getComponent<Canvas>()->setWorldCamera(nullptr);
  EXPECT_TRUE(ui.raycastAll({640, 360}).empty());
}

TEST_F(WorldCanvases, FaceCameraKeepsTheReadableSideTowardsTheCamera) {
  Canvas& c = createWorldCanvas(ctx, "Icon", {100, 100}, 100);
  c.transform().setPosition({3, 1, 2});
  c.setWorldCamera(&camera);
  c.setFaceCamera(true);
  ui.layout();
  glm::vec3 away = glm::normalize(c.transform().position() - camera.transform().position());
  EXPECT_GT(glm::dot(c.transform().forward(), away), 0.9999f);
  // Its middle projects where the camera sees the canvas's position.
  createImage(c.gameObject(), "Dot", at({0, 0}, {10, 10}));
  auto centre = c.canvasToScreen({0, 0, 0});
  ASSERT_TRUE(centre);
  auto hits = ui.raycastAll(*centre);
  ASSERT_EQ(hits.size(), 1u);
}

TEST_F(WorldCanvases, TextIsBakedForItsSizeOnScreenAsTheCameraMoves) {
  Canvas& c = createWorldCanvas(ctx, "Price", {400, 200}, 100);
  c.setWorldCamera(&camera);
  Text& price = createText(c.gameObject(), "Price", fill(), "750", 40);
  for (float distance : {5.0f, 1.0f}) {
    camera.transform().setPosition({0, 0, -distance});
    ui.buildDrawLists();
    float ppu = c.pixelsPerUnitOnScreen();
    // 720 pixels over 2 tan(30 degrees) x distance metres, a canvas unit being 1 cm.
    EXPECT_NEAR(ppu, 720 / (2 * std::tan(glm::radians(30.0f)) * distance) / 100, 1e-2) << distance;
    const TextLayout& l = price.layout();
    ASSERT_FALSE(l.glyphs.empty());
    const LaidGlyph& g = l.glyphs[0];
    float texels = (g.uvMax.y - g.uvMin.y) * ui.glyphCache().pages()[g.page].height;
    float pixels = (g.max.y - g.min.y) * ppu;
    EXPECT_GE(texels, pixels * 0.999f) << distance;
    EXPECT_LE(texels, pixels * 1.25f) << distance;
  }
}

TEST_F(WorldCanvases, AVirtualPointerAtTheScreenCentrePressesAndReleasesWorldButtons) {
  // What the E key does while the pointer is locked: ray cast at the centre,
  // press the handler under it, release it; a click only when released over
  // the pressed object.
  Button& buy = sign("Station", 0);
  int clicks = 0;
  buy.onClick.addListener([&] { ++clicks; });
  glm::vec2 centre = ui.screenSize() * 0.5f;
  auto virtualPress = [&]() -> engine::GameObject* {
    PointerEventData data;
    data.position = data.pressPosition = centre;
    auto hits = ui.raycastAll(centre);
    if (hits.empty()) return nullptr;
    return executeHierarchy(hits[0].gameObject, PointerEventType::Down, data);
  };
  auto virtualRelease = [&](engine::GameObject* pressed) {
    PointerEventData data;
    data.position = centre;
    auto hits = ui.raycastAll(centre);
    executeEvent(*pressed, PointerEventType::Up, data);
    if (!hits.empty() && eventHandler(hits[0].gameObject, PointerEventType::Click) == pressed) {
      executeEvent(*pressed, PointerEventType::Click, data);
    }
  };

  engine::GameObject* pressed = virtualPress();
  ASSERT_EQ(pressed, &buy.gameObject());
  EXPECT_EQ(buy.state(), SelectionState::Pressed);
  virtualRelease(pressed);
  EXPECT_EQ(clicks, 1);

  pressed = virtualPress();
  camera.transform().setRotation(engine::euler(0, 90, 0));  // look away
  virtualRelease(pressed);
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(buy.state(), SelectionState::Pressed);
}

}  // namespace
}  // namespace bh::ui

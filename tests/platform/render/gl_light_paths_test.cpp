// Without shadows the renderer lights meshes per vertex and paints a cheaper
// sky; with them, per pixel. Both must give the same picture where the
// light does not change across a face. (Highlights differ: per vertex they
// are only as fine as the mesh.)
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/primitives.h"
#include "tests/platform/render/gl_test_support.h"

namespace bh::render::testing {
namespace {

using glm::ivec2;
using glm::vec3;
using glm::vec4;

// Shadows on, with a caster beside the face under test (its shadow falls
// elsewhere): the per-pixel programs are used.
QualitySettings perPixel() {
  QualitySettings q;
  q.shadows = ShadowQuality::Medium;
  return q;
}
QualitySettings perVertex() {
  QualitySettings q;
  q.shadows = ShadowQuality::Off;
  return q;
}

void addCasterAside(RenderFrame& f, vec3 where) {
  f.meshes.push_back(drawOf(makeBox(vec3(0.2f)), plainMaterial(vec4(1.0f)), glm::translate(glm::mat4(1.0f), where)));
}

TEST_F(GlRendererTest, LightPerVertexMatchesLightPerPixelOnFlatFaces) {
  struct Case {
    const char* name;
    MaterialPtr material;
    bool doubleSided;
    glm::mat4 model;
    vec3 lightDirection;
  };
  auto glowing = plainMaterial(vec4(0.3f, 0.1f, 0.1f, 1.0f));
  glowing->emission = vec3(0.0f, 0.4f, 0.0f);
  auto twoSided = plainMaterial(vec4(0.9f, 0.6f, 0.3f, 1.0f));
  twoSided->doubleSided = true;
  // A plane's normal is +y; turned so that its back faces the camera at -z.
  const glm::mat4 facingAway = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(1, 0, 0));
  const vec3 fromAboveFront = -glm::normalize(vec3(0.0f, 0.87f, -0.5f));
  const Case cases[] = {
      {"lit front face", plainMaterial(vec4(0.8f, 0.2f, 0.4f, 1.0f)), false, glm::mat4(1.0f), fromAboveFront},
      {"face turned from the light", plainMaterial(vec4(1.0f)), false, glm::mat4(1.0f), vec3(0, 0, 1)},
      {"emission on top of the light", glowing, false, glm::mat4(1.0f), fromAboveFront},
      {"unlit", plainMaterial(vec4(0.1f, 0.5f, 0.9f, 1.0f), false), false, glm::mat4(1.0f), fromAboveFront},
      {"back of a double-sided plane", twoSided, true, facingAway, fromAboveFront},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame f;
    f.cameras.push_back(lookAtCamera({0, 0, -5}, {0, 0, 0}));
    f.light.enabled = true;
    f.light.direction = c.lightDirection;
    f.light.color = vec3(1.0f);
    f.light.intensity = 1.0f;
    f.ambient = vec3(0.2f);
    MeshPtr mesh = c.doubleSided ? makePlane(2.0f, 1) : makeBox(vec3(2.0f));
    f.meshes.push_back(drawOf(mesh, c.material, c.model));
    f.meshes.back().castShadows = false;
    addCasterAside(f, {2.5f, 0.0f, 0.0f});
    const ivec2 centre{kWidth / 2, kHeight / 2};

    renderer_->setQuality(perPixel());
    const glm::ivec3 expected = rgbAt(draw(f), centre);
    ASSERT_GT(renderer_->stats().shadowCasterDraws, 0) << "the per-pixel path was not taken";
    renderer_->setQuality(perVertex());
    EXPECT_THAT(rgbAt(draw(f), centre), ColorNear(expected, 3));
    EXPECT_GT(expected.r + expected.g + expected.b, 30) << "the face should be visible and lit";
  }
}

TEST_F(GlRendererTest, CheapSkyMatchesTheFullSky) {
  RenderFrame f;
  // Looking a little down, so the view holds sky above and ground below the horizon.
  f.cameras.push_back(lookAtCamera({0, 0, 0}, {0, -0.2f, 5}, 70.0f));
  f.cameras[0].clear = ClearFlags::Skybox;
  f.skyTop = vec3(0.1f, 0.2f, 0.6f);
  f.skyHorizon = vec3(0.8f, 0.8f, 0.9f);
  f.light.enabled = true;
  f.light.direction = vec3(0, -1, 0);
  addCasterAside(f, {0.0f, -3.0f, 2.0f});

  renderer_->setQuality(perPixel());
  const Image expected = draw(f);
  renderer_->setQuality(perVertex());
  const Image cheap = draw(f);
  // Every pixel, the horizon (where the gradient bends) included.
  int worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const glm::ivec3 d = glm::abs(rgbAt(cheap, {x, y}) - rgbAt(expected, {x, y}));
      worst = std::max({worst, d.r, d.g, d.b});
    }
  }
  EXPECT_LE(worst, 6);
  // And it is a gradient: lighter at the horizon than at the top.
  EXPECT_GT(rgbAt(cheap, {kWidth / 2, kHeight / 2}).r, rgbAt(cheap, {kWidth / 2, 0}).r + 20);
}

}  // namespace
}  // namespace bh::render::testing

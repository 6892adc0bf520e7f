// glTF models: the skinned, animated test model (made by
// content/tools/blender/fixtures.py) loaded, shown in a context and played,
// and broken files refused with an error that names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_instance.h"
#include "platform/render/model_library.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/store/scratch_dir.h"

namespace bh::render {
namespace {

namespace fs = std::filesystem;
using engine::GameContext;
using engine::GameObject;

const std::string kArm = std::string(BH_RENDER_TEST_DATA) + "/skinned_arm.glb";

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ModelLoadTest, SkinnedAnimatedModelKeepsItsTreeSkinClipsAndTexture) {
  const ModelLoadResult r = loadModelFile(kArm);
  ASSERT_TRUE(r.model) << r.error;
  const ModelAsset& m = *r.model;
  ASSERT_GE(m.findNode("Rig"), 0);
  EXPECT_EQ(m.pathOf(m.findNode("Tip")), "Rig/Base/Tip");
  EXPECT_EQ(m.pathOf(m.findNode("Marker")), "Pivot/Marker");

  // The pivot stands one unit to the right: the file's x axis is mirrored
  // into our left-handed world.
  EXPECT_NEAR(m.nodes[static_cast<size_t>(m.findNode("Pivot"))].position.x, 1.0f, 1e-5f);

  const ModelNode& bar = m.nodes[static_cast<size_t>(m.findNode("Bar"))];
  ASSERT_EQ(bar.skin, 0);
  ASSERT_EQ(m.skins[0].joints.size(), 2u);
  ASSERT_EQ(bar.primitives.size(), 1u);
  const ModelPrimitive& p = bar.primitives[0];
  EXPECT_EQ(p.skinWeights.joints.size(), p.mesh->vertexCount());
  EXPECT_NEAR(p.mesh->bounds().max.y, 2.0f, 1e-4f);

  // The 4 x 4 checker, top row first: its top-left texel has no red, the
  // one to its right is red; half green throughout.
  ASSERT_TRUE(p.material->texture);
  const Texture& tex = *p.material->texture;
  ASSERT_EQ(tex.width(), 4);
  EXPECT_EQ(tex.pixels()[0], 0);
  EXPECT_EQ(tex.pixels()[4], 255);
  EXPECT_NEAR(tex.pixels()[1], 128, 1);

  const ModelNode& marker = m.nodes[static_cast<size_t>(m.findNode("Marker"))];
  ASSERT_EQ(marker.primitives.size(), 1u);
  EXPECT_NEAR(marker.primitives[0].material->emission.y, 2.0f, 1e-3f);  // factor times strength

  ASSERT_EQ(m.clips.size(), 2u);
  std::map<std::string, float> lengths;
  for (const auto& c : m.clips) lengths[c->name] = c->length();
  EXPECT_NEAR(lengths["Bend"], 1.0f, 1e-3f);
  EXPECT_NEAR(lengths["Slide"], 0.5f, 1e-3f);
}

TEST(ModelInstanceTest, ClipsDriveTheNodesAndTheSkinFollowsItsJoints) {
  GameContext ctx;
  GameObject& root = ctx.createObject("Thing");
  auto& anim = root.addComponent<Animation>();
  GameObject& holder = ctx.createObject("Model", &root.transform());
  holder.setLayer(9);
  auto& inst = holder.addComponent<ModelInstance>();
  const ModelLoadResult r = loadModelFile(kArm);
  ASSERT_TRUE(r.model) << r.error;
  inst.show(r.model);

  GameObject* marker = inst.nodeObject("Marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->layer(), 9);
  EXPECT_TRUE(marker->getComponent<MeshRenderer>());
  GameObject* bar = inst.nodeObject("Bar");
  ASSERT_TRUE(bar);
  auto* skinned = bar->getComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);

  // The clips joined the ancestor's Animation with paths through "Model".
  ASSERT_TRUE(anim.hasClip("Slide"));
  const float y0 = marker->transform().position().y;
  anim.play("Slide");
  ctx.advance(0.6f, 0.05f);
  EXPECT_NEAR(marker->transform().position().y - y0, 1.0f, 1e-3f);

  // Bending the tip a quarter turn folds the bar's top over: its top end
  // comes down to y = 1 and out by one unit along z.
  skinned->updateSkin();
  EXPECT_NEAR(skinned->skinnedMesh()->bounds().max.y, 2.0f, 1e-3f);
  anim.play("Bend");
  ctx.advance(1.1f, 0.05f);
  skinned->updateSkin();
  const Bounds b = skinned->skinnedMesh()->bounds();
  EXPECT_LT(b.max.y, 1.2f);
  EXPECT_NEAR(std::max(std::abs(b.min.z), std::abs(b.max.z)), 1.0f, 0.02f);
}

TEST(ModelInstanceTest, AClipTheObjectHasKeepsItsLengthAndGainsTheModelsTracks) {
  GameContext ctx;
  GameObject& root = ctx.createObject("Gun");
  auto& anim = root.addComponent<Animation>();
  GameObject& body = ctx.createObject("Body", &root.transform());
  auto reload = std::make_shared<AnimationClip>("Slide");  // the gun's own clip of that name
  reload->addPositionKey("Body", 0.0f, engine::Vec3(0.0f));
  reload->addPositionKey("Body", 2.0f, engine::Vec3(0.0f, -1.0f, 0.0f));
  anim.addClip(reload);
  GameObject& holder = ctx.createObject("Model", &body.transform());
  auto& inst = holder.addComponent<ModelInstance>();
  inst.show(loadModelFile(kArm).model);

  EXPECT_FLOAT_EQ(anim.clipLength("Slide"), 2.0f);
  GameObject* marker = inst.nodeObject("Marker");
  const float markerY = marker->transform().localPosition().y;
  const float pivotY = inst.nodeObject("Pivot")->transform().localPosition().y;
  anim.play("Slide");
  ctx.advance(1.0f, 0.05f);
  EXPECT_NEAR(body.transform().localPosition().y, -0.5f, 1e-3f);                        // the gun's track
  EXPECT_NEAR(inst.nodeObject("Pivot")->transform().localPosition().y - pivotY, 1.0f, 1e-3f);  // the model's
  EXPECT_FLOAT_EQ(marker->transform().localPosition().y, markerY);

  // Showing another model gives the gun its clip back as it was.
  inst.show(fallbackModel("none"));
  EXPECT_EQ(anim.state("Slide")->clip, reload);
}

// Broken files: each is refused with an error naming the file.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* expected;  // part of the error
};

std::vector<BadFile> badFiles() {
  const std::vector<std::uint8_t> good = readBytes(kArm);
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> wrongMagic = good;
  wrongMagic[3] = 'X';
  // Three positions (36 bytes) embedded as base64.
  const std::string positions = "data:application/octet-stream;base64,"
                                "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";
  auto doc = [&](const std::string& buffer, int count, const std::string& extra) {
    return bytesOf(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"N","mesh":0}],)"
                   R"("meshes":[{"primitives":[{"attributes":{"POSITION":0})" + extra +
                   R"(}]}],"buffers":[{"byteLength":36,"uri":")" + buffer +
                   R"("}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                   R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" + std::to_string(count) +
                   R"(,"type":"VEC3"},{"bufferView":0,"byteOffset":12,"componentType":5125,"count":3,"type":"SCALAR"}]})");
  };
  return {
      {"empty", {}, "too short"},
      {"truncated", truncated, "could not be read"},
      {"wrong magic", wrongMagic, "wrong magic"},
      {"missing buffer", doc("missing.bin", 3, ""), "could not be read"},
      {"accessor past its view", doc(positions, 10, ""), "reaches past the end"},
      {"index past the vertices", doc(positions, 3, R"(,"indices":1)"), "points past"},
      {"not json", bytesOf("{ this is not json"), "could not be read"},
  };
}

TEST(ModelLoadTest, BrokenFilesAreRefusedWithAnErrorNamingTheFile) {
  for (const BadFile& f : badFiles()) {
    SCOPED_TRACE(f.what);
    const ModelLoadResult r = loadModelFromMemory(f.bytes, "Robots/Broken.glb");
    EXPECT_FALSE(r.model);
    EXPECT_NE(r.error.find("Robots/Broken.glb"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(f.expected), std::string::npos) << r.error;
  }
}

TEST(ModelLibraryTest, AMissingOrBadFileShowsTheFallbackAndIsLoggedOnce) {
  store::ScratchDir dir("bh-models");
  fs::copy_file(kArm, dir.path() / "Arm.glb");
  {
    std::ofstream bad(dir.path() / "Bad.glb", std::ios::binary);
    bad << "glTF garbage that ends early";
  }
  GameContext ctx;
  engine::CapturedLog log(ctx.log());
  ModelLibrary& lib = ModelLibrary::of(ctx);
  lib.setDirectory(dir.path());

  ModelAssetPtr arm = lib.load("Arm", ctx.log());
  ASSERT_TRUE(arm);
  EXPECT_FALSE(arm->fallback);
  EXPECT_EQ(lib.load("Arm", ctx.log()), arm);  // read once

  for (const char* path : {"Bad", "Nowhere/Missing", "../Arm", "/etc/passwd"}) {
    SCOPED_TRACE(path);
    ModelAssetPtr m = lib.load(path, ctx.log());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->fallback);
    EXPECT_FALSE(m->nodes.front().primitives.empty());  // something to see
  }
  EXPECT_TRUE(log.containsPart("Bad.glb"));
  EXPECT_TRUE(log.containsPart("Missing.glb could not be opened"));
  EXPECT_TRUE(log.containsPart("'../Arm' is not a path below the models folder"));
  const size_t errors = log.count(engine::LogLevel::Error);
  lib.load("Bad", ctx.log());
  EXPECT_EQ(log.count(engine::LogLevel::Error), errors);

  // Shown on an object, the fallback is a drawn box.
  GameObject& o = ctx.createObject("Robot");
  auto& inst = o.addComponent<ModelInstance>();
  inst.load("Nowhere/Missing");
  EXPECT_TRUE(inst.isFallback());
  ASSERT_TRUE(inst.nodeObject("MissingModel"));
  EXPECT_TRUE(inst.nodeObject("MissingModel")->getComponent<MeshRenderer>());
}

}  // namespace
}  // namespace bh::render

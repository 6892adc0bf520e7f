// bolthaven-model-preview: renders one model file offscreen into a PNG, from
// a few angles side by side, optionally posed by one of its clips, for
// whoever authors the models (content/tools/blender/).
//   bolthaven-model-preview MODEL.glb OUT.png [CLIP [SECONDS]] [--size WxH] [--distance D]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_instance.h"
#include "platform/render/primitives.h"
#include "platform/render/render_world.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"

using namespace bh;
using engine::Vec3;

// Command-line words become options or positional arguments, the model is loaded, and one scene
// holding three copies of it is drawn in a hidden window and saved. The exit status is 2 for bad
// arguments, 1 when the model, window, renderer or PNG fails, and 0 otherwise.
int main(int argc, char** argv) {
  std::vector<std::string> args;
  glm::ivec2 size{1200, 400};
  float distance = 0.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      if (!render::parseSize(argv[++i], &size)) return std::fprintf(stderr, "bad --size\n"), 2;
    } else if (a == "--distance" && i + 1 < argc) {
      // Text that is not a number yields 0, which further down selects the automatic distance.
      distance = std::strtof(argv[++i], nullptr);
    } else {
      args.push_back(a);
    }
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: bolthaven-model-preview MODEL.glb OUT.png [CLIP [SECONDS]] [--size WxH] [--distance D]\n");
    return 2;
  }
  const render::ModelLoadResult loaded = render::loadModelFile(args[0]);
  if (!loaded.model) return std::fprintf(stderr, "%s\n", loaded.error.c_str()), 1;
  std::printf("%s: %zu nodes, %zu triangles, %zu clips\n", args[0].c_str(), loaded.model->nodes.size(),
              loaded.model->triangleCount(), loaded.model->clips.size());
  for (const auto& c : loaded.model->clips) std::printf("  clip %s %.2f s\n", c->name.c_str(), c->length());

  // SDL reads this variable when its video starts, so it has to be set before the window is
  // created. The final 1 replaces a value already in the environment.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  render::WindowOptions wo;
  wo.width = size.x;
  wo.height = size.y;
  wo.hidden = true;
  wo.vsync = false;
  std::string why;
  auto window = render::Window::create(wo, &why);
  if (!window) return std::fprintf(stderr, "no window: %s\n", why.c_str()), 1;
  auto renderer = render::createGlRenderer(*window, &why);
  if (!renderer) return std::fprintf(stderr, "no renderer: %s\n", why.c_str()), 1;
  renderer->setQuality({4, true, 2, render::ShadowQuality::High, render::ShadowProjection::StableFit});
  {
    // The context lives in this inner block, so it is destroyed before the renderer and window it
    // points to.
    engine::GameContext ctx("preview");
    render::RenderWorld& world = render::RenderWorld::of(ctx);
    world.setRenderer(renderer.get());
    world.setWindow(window.get());
    std::vector<render::Animation*> anims;
    {
    // The guard lasts until its block closes, so the whole scene is built before a clip is played
    // or a frame is run.
    auto scope = ctx.deferActivation();
    engine::GameObject& sun = ctx.createObject("Sun");
    sun.transform().setRotation(engine::euler(Vec3(50, 30, 0)));
    sun.addComponent<render::Light>().shadows = render::LightShadows::Soft;
    auto floorMat = std::make_shared<render::Material>();
    floorMat->color = {0.5f, 0.52f, 0.55f, 1.0f};
    engine::GameObject& floor = ctx.createObject("Floor");
    floor.transform().setLocalScale(Vec3(20, 1, 20));
    floor.addComponent<render::MeshRenderer>(render::makePlane(10.0f, 8), floorMat);

    // The model's extent as shown (node transforms applied), from a copy at the origin.
    render::Bounds b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    {
      engine::GameObject& probe = ctx.createObject("Probe");
      probe.addComponent<render::ModelInstance>().show(loaded.model);
      for (auto* r : probe.getComponentsInChildren<render::MeshRenderer>(true)) {
        const render::Bounds wb = r->worldBounds();
        // The box starts inverted, so the first renderer's bounds replace both corners and later
        // ones only widen it.
        b.min = glm::min(b.min, wb.min);
        b.max = glm::max(b.max, wb.max);
      }
      // The probe stands at the origin, where the middle copy goes too, so it must not be drawn.
      probe.setActive(false);
    }
    // The lower limit keeps the camera off its target when the model is tiny. An extent of 2 gives
    // a distance of 3.
    const float extent = std::max(0.05f, glm::length(b.max - b.min));
    const float d = distance > 0.0f ? distance : extent * 1.5f;
    const float yaws[] = {0.0f, 90.0f, 215.0f};  // front, right side, three-quarter from behind
    for (int v = 0; v < 3; ++v) {
      engine::GameObject& holder = ctx.createObject("Holder");
      // The copies stand at x = -50, 0 and 50. A lowest point of -0.3 lifts the holder by 0.3.
      holder.transform().setPosition(Vec3((v - 1) * 50.0f, -b.min.y, 0));  // standing on the floor
      auto& anim = holder.addComponent<render::Animation>();
      anim.playAutomatically = false;
      engine::GameObject& model = ctx.createObject("Model", &holder.transform());
      model.addComponent<render::ModelInstance>().show(loaded.model);
      anims.push_back(&anim);
      engine::GameObject& cam = ctx.createObject("Camera");
      const float yaw = glm::radians(yaws[v]);
      const Vec3 target = holder.transform().position() + (b.min + b.max) * 0.5f;
      // The offset is longer than d because of the 0.45 rise: with d = 3 the camera is 1.35 above
      // the target and about 3.29 away.
      cam.transform().setPosition(target + Vec3(std::sin(yaw), 0.45f, std::cos(yaw)) * d);
      cam.transform().lookAt(target);
      auto& c = cam.addComponent<render::Camera>();
      c.fieldOfView = 40.0f;
      c.nearClipPlane = 0.01f;
      // Each view fills a third of the width, 400 by 400 pixels at the default size.
      c.rect = {v / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f};
    }
    }
    if (args.size() >= 3)
      for (auto* a : anims) a->play(args[2]);
    const float seconds = args.size() >= 4 ? std::strtof(args[3].c_str(), nullptr) : 0.0f;
    // Half a second gives 30 + 2 = 32 frames; without a time, or with a negative one, two are run.
    const int frames = std::max(2, static_cast<int>(seconds * 60.0f) + 2);
    for (int i = 0; i < frames; ++i) ctx.frame(1.0f / 60.0f);
    // The pixels are copied out while the renderer is still attached; writing the PNG needs only
    // this image.
    const render::Image image = renderer->readPixels();
    world.setRenderer(nullptr);
    world.setWindow(nullptr);
    if (!render::writePng(image, args[1], &why)) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
  }
  return 0;
}

/*
 * Draws a RenderFrame with OpenGL and lays the queued interface lists over it. For each camera in
 * depth order, render() works out the bounds of the shadow casters, then renderCamera() fills the
 * shadow map, draws the meshes, sky and effects, and adds the world-space lists. The scene goes
 * straight to the window's back buffer when size and sampling allow, otherwise through an
 * off-screen target that is blitted afterwards. The passes share one GL state, so each sets what
 * it depends on and puts depth writes and blending back. Lists queued with submitUi() last until
 * the end of the next render(), and a presented window frame is swapped when the following one
 * starts.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "platform/render/effect_geometry.h"
#include "platform/render/frame.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_resources.h"
#include "platform/render/gl/render_targets.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl/stream_buffer.h"
#include "platform/render/gl/vertex_lit_shaders.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/ui_validation.h"
#include "platform/render/window.h"

namespace bh::render {
namespace {

using gl::Program;

// Texture units: the material's texture on 0, the shadow map on 1. init() writes these numbers
// into the programs' sampler uniforms.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;

// A submitted list waiting for render(). The list is a copy, so the submitter may reuse its own;
// the camera is compared with CameraView::source and never dereferenced.
struct QueuedUi {
  UiDrawList list;
  const Camera* camera = nullptr;
};

// Pixel rectangle of a camera's viewport inside a target.
struct PixelRect {
  int x, y, width, height;
};

// Rounds the origin first and then limits the size to what is left of the target, so the rectangle
// cannot stick out. With a target 5 pixels wide and a viewport of x 0.5 and width 0.5, both round
// to 3, and the width is cut to 2.
PixelRect viewportPixels(const CameraView& camera, glm::ivec2 target) {
  const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x = static_cast<int>(std::lround(v.x * target.x));
  const int y = static_cast<int>(std::lround(v.y * target.y));
  const int w = std::min(target.x - x, static_cast<int>(std::lround(v.z * target.x)));
  const int h = std::min(target.y - y, static_cast<int>(std::lround(v.w * target.y)));
  return {x, y, std::max(0, w), std::max(0, h)};
}

// Sets blending and depth writes together. Blended surfaces leave the depth buffer alone, so they
// do not hide what is drawn behind them later; callers turn depth writes back on when done.
void setBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
    case BlendMode::Cutout:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Colour is mixed by source alpha while alpha accumulates as coverage: 0.5 drawn over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds light scaled by source alpha and keeps the target's own alpha.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(Window& window) : window_(window) {}

  // Must succeed before the other calls. The builds are chained with ||, so the first failure
  // stops the rest and its message is the one reported.
  bool init(std::string* error) {
    window_.makeCurrent();
    std::string why;
    if (!lit_.build("lit", gl::shaders::kLitVertex, gl::shaders::kLitFragment, &why) ||
        !litCutout_.build("lit cut-out", gl::shaders::kLitVertex, gl::shaders::kLitFragment, &why,
                          "#define ALPHA_CUTOUT\n") ||
        !shadow_.build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment, &why) ||
        !unlit_.build("unlit", gl::shaders::kUnlitVertex, gl::shaders::kUnlitFragment, &why) ||
        !vertexLit_.build("vertex-lit", gl::shaders::kVertexLitVertex, gl::shaders::kVertexLitFragment, &why) ||
        !vertexLitCutout_.build("vertex-lit cut-out", gl::shaders::kVertexLitVertex, gl::shaders::kVertexLitFragment,
                                &why, "#define ALPHA_CUTOUT\n") ||
        !sky_.build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, &why) ||
        !skyCheap_.build("cheap sky", gl::shaders::kSkyVertex, gl::shaders::kSkyCheapFragment, &why)) {
      if (error) *error = why;
      return false;
    }
    // Sampler units are stored in each program, so setting them once here is enough; the program
    // has to be in use while they are set.
    for (Program* p : {&lit_, &litCutout_, &vertexLit_, &vertexLitCutout_, &shadow_, &unlit_}) {
      p->use();
      p->set("uTexture", kTextureUnit);
    }
    for (Program* p : {&lit_, &litCutout_}) {
      p->use();
      p->set("uShadowMap", kShadowUnit);
    }
    // A core profile needs a vertex array bound even for a draw without attributes, such as the
    // sky's triangle.
    glGenVertexArrays(1, &emptyVao_);
    stream_.create();
    samplers_.create();
    idTextures_.create();
    // Without either extension maxAnisotropy_ stays at 1, which means no anisotropic filtering.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    samplers_.apply(quality_, maxAnisotropy_);
    glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise on screen
    return true;
  }

  // The members that own GL objects are destroyed after this body, so the context made current
  // here has to stay current for them. A frame still waiting for its swap is shown first.
  ~GlRenderer() override {
    window_.makeCurrent();
    finishPresent();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  }

  const char* backendName() const override { return "gl"; }

  // ---- textures by id ----
  TextureId createTexture(int width, int height, TextureFormat format, const void* pixels, bool filtering) override {
    // Refuses empty sizes and sides above 16384, and returns 0 in place of an id.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
      spdlog::error("renderer: texture size {}x{} is not allowed", width, height);
      return 0;
    }
    return idTextures_.add(width, height, format, pixels, filtering);
  }
  bool updateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override {
    return idTextures_.update(id, x, y, width, height, pixels);
  }
  void destroyTexture(TextureId id) override {
    // The white texture must outlive every interface list: drawUiList() falls back to it for
    // unknown ids and uses the result without a null check.
    if (id != kWhiteTexture) idTextures_.remove(id);
  }
  glm::ivec2 textureSize(TextureId id) const override {
    const auto* t = idTextures_.find(id);
    return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
  }

  // Queues a list for the next render(). Drawing reads vertices through the list's indices without
  // range checks, so a list that fails validation must not enter the queue.
  void submitUi(const UiDrawList& list, const Camera* camera) override {
    std::string why;
    if (!validateUiDrawList(list, &why)) {
      spdlog::error("renderer: interface list dropped: {}", why);
      return;
    }
    ui_.push_back({list, camera});
  }

  // ---- sizes and quality ----
  glm::ivec2 screenSize() const override { return window_.size(); }
  // An explicit resolution wins over the scale when both its sides are positive, capped at 8192 a
  // side. Otherwise the window size is scaled: 1920x1080 at 0.5 gives 960x540, and never less than
  // one pixel a side.
  glm::ivec2 renderSize() const override {
    if (renderResolution_.x > 0 && renderResolution_.y > 0) return glm::min(renderResolution_, glm::ivec2(8192));
    const glm::vec2 s = glm::vec2(window_.size()) * renderScale_;
    return glm::max(glm::ivec2(1), glm::ivec2(s));
  }
  // A zero or negative side switches back to the window size times the render scale.
  void setRenderResolution(glm::ivec2 size) override { renderResolution_ = glm::max(size, glm::ivec2(0)); }
  void setRenderScale(float scale) override { renderScale_ = std::clamp(scale, 0.01f, 1.0f); }
  // Stores the settings after fitting them to their limits, so quality() can return other values
  // than were passed in. The samplers are refreshed at once because they depend on the quality.
  void setQuality(const QualitySettings& quality) override {
    quality_ = quality;
    quality_.msaaSamples = std::min(normalizedMsaaSamples(quality.msaaSamples), maxSamples_);
    quality_.mipmapLimit = std::clamp(quality.mipmapLimit, 0, 3);
    samplers_.apply(quality_, maxAnisotropy_);
  }
  const QualitySettings& quality() const override { return quality_; }
  const Stats& stats() const override { return stats_; }

  // ---- frames ----
  void render(const RenderFrame& frame) override;
  void present() override {
    if (window_.offscreen()) {
      window_.swap();
      return;
    }
    // Hand the frame to the rasteriser now and swap when the next frame
    // starts drawing: a software rasteriser's threads then fill this frame
    // while the game computes the next one, instead of the game waiting for
    // them at the swap and them waiting for the game afterwards.
    glFlush();
    // Only marks the frame; render() or the destructor does the swap through finishPresent().
    swapPending_ = true;
  }
  // Swaps at most once for each present(). It runs before the first drawing of a new frame, which
  // would otherwise go into the back buffer still waiting to be shown.
  void finishPresent() {
    if (!swapPending_) return;
    swapPending_ = false;
    window_.swap();
  }
  Image readPixels() override {
    Image image;
    // A window's picture is its front buffer once presented; offscreen it is
    // the present target.
    const bool windowed = drawnToWindow_;
    const glm::ivec2 size = windowed ? window_.size() : present_.size();
    // Gives back an empty image when there is nothing to read, such as a target without a size or
    // framebuffer.
    if (size.x <= 0 || size.y <= 0 || (!windowed && !present_.framebuffer())) return image;
    image.width = size.x;
    image.height = size.y;
    // The cast comes first so that the product is worked out in size_t and not in int.
    image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, windowed ? 0 : present_.framebuffer());
    if (windowed) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // GL returns the bottom row first while Image starts at the top. With a height of 3, image row
    // 0 comes from row 2 and image row 2 from row 0.
    for (int y = 0; y < size.y; ++y) {
      std::copy_n(&bottomUp[(size.y - 1 - y) * row], row, &image.rgba[y * row]);
    }
    return image;
  }

 private:
  void renderCamera(const RenderFrame& frame, const CameraView& camera, const Bounds* casterBounds);
  void drawSky(const RenderFrame& frame, const glm::mat4& viewProjection, bool perPixel);
  void bindTexture(const std::shared_ptr<const Texture>& texture);
  void setLitMaterial(Program& program, const Material& material);
  void setLitCamera(Program& program, const RenderFrame& frame, const CameraView& camera,
                    const glm::mat4& viewProjection, const ShadowFit& fit, ShadowQuality shadowQuality, bool shadows);
  void drawEffects(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection);
  void drawStream(const EffectGeometry& geometry, const Material* material, const glm::mat4& transform);
  void drawUiList(const UiDrawList& list, const glm::mat4& transform, glm::ivec2 targetSize, bool worldSpace);

  // Held by reference and used again in the destructor, so the window has to outlive the renderer.
  Window& window_;
  Program lit_, litCutout_, shadow_, unlit_, sky_;
  // Without a shadow map to sample: light per vertex, a cheaper sky.
  Program vertexLit_, vertexLitCutout_, skyCheap_;
  GLuint emptyVao_ = 0;
  gl::StreamBuffer stream_;
  gl::Samplers samplers_;
  gl::IdTextures idTextures_;
  gl::MeshCache meshes_;
  gl::TextureCache textures_;
  gl::ColorDepthTarget scene_;    // multisampled when anti-aliasing is on
  gl::ColorDepthTarget resolve_;  // single-sample copy of the scene at render size
  gl::ColorDepthTarget present_;  // offscreen only, window size: scaled scene plus interface
  bool drawnToWindow_ = false;    // the last frame went straight to the window's back buffer
  bool swapPending_ = false;      // presented, swapped when the next frame starts
  // The framebuffer the cameras draw into: the scene target, or the
  // window's back buffer itself when nothing has to be resolved or scaled.
  GLuint sceneFramebuffer_ = 0;
  glm::ivec2 sceneSize_{0, 0};
  // Returns to the scene after a pass with its own framebuffer and viewport. The viewport covers
  // the whole scene; renderCamera() narrows it afterwards.
  void bindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
  }
  // One map shared by the cameras: each one that needs shadows clears and refills it before
  // drawing its meshes.
  gl::ShadowTarget shadowMap_;
  std::vector<QueuedUi> ui_;
  // This and the vectors below are scratch space, refilled for each draw and kept between draws so
  // their memory is reused.
  EffectGeometry effects_;
  std::vector<gl::StreamVertex> uiVertices_;
  std::vector<std::uint32_t> uiIndices_;
  std::vector<UiBatch> uiBatches_;
  // A sort entry: the key to order by, smallest first, and the position in frame.meshes.
  struct Ordered {
    float key;
    std::size_t index;
  };
  std::vector<Ordered> opaqueOrder_, cutoutOrder_, transparentOrder_;
  QualitySettings quality_;
  glm::ivec2 renderResolution_{0, 0};
  float renderScale_ = 1.0f;
  float maxAnisotropy_ = 1.0f;
  GLint maxSamples_ = 0;
  Stats stats_;
};

// Draws the whole frame, but shows nothing by itself on a window: that takes present() and the
// later swap. The frame is only read, and its vectors must not change meanwhile because the camera
// list points into them.
void GlRenderer::render(const RenderFrame& frame) {
  window_.makeCurrent();
  finishPresent();
  // The counters start again for each frame except the frame number, which is carried over the
  // reset.
  const std::uint64_t frameNumber = stats_.frames + 1;
  stats_ = Stats{};
  stats_.frames = frameNumber;
  const glm::ivec2 size = renderSize();
  const int samples = quality_.msaaSamples;
  // A real window gets the scaled scene and the interface in its own back
  // buffer: no window-sized copy of the whole picture each frame.
  drawnToWindow_ = !window_.offscreen();
  const glm::ivec2 screenPixels = screenSize();
  if (!drawnToWindow_) present_.ensure(screenPixels, 0);
  const GLuint finalTarget = drawnToWindow_ ? 0 : present_.framebuffer();
  // At the window's own size without multisampling the cameras draw into
  // the back buffer directly: one pass, nothing to copy, and a software
  // rasteriser never has to finish the scene before the interface.
  const bool direct = drawnToWindow_ && samples == 0 && size == screenPixels;
  // Each condition matters: multisampling needs a resolve, another size needs scaling, and an
  // offscreen window is read from present_.
  if (direct) {
    scene_.release();
    resolve_.release();
    sceneFramebuffer_ = 0;
  } else {
    // Only a multisampled scene needs the resolve target as well, and only a blit that also
    // changes the size goes through it.
    scene_.ensure(size, samples);
    if (samples > 0) resolve_.ensure(size, 0);
    sceneFramebuffer_ = scene_.framebuffer();
  }
  sceneSize_ = size;

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets the sky pass at the far plane, where its depth equals the cleared value.
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the scissor and the depth mask, so both are reset before the clear below; a
  // leftover scissor would keep old pixels outside it.
  glDisable(GL_SCISSOR_TEST);
  bindScene();
  // Black shows wherever no camera's viewport covers the target.
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Cameras in depth order; equal depths keep their submission order.
  std::vector<const CameraView*> cameras;
  for (const auto& c : frame.cameras) cameras.push_back(&c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
  for (const CameraView* camera : cameras) {
    // Shadow casters this camera can see anywhere in the world.
    Bounds casters;
    // Tells whether the box holds anything yet. The first caster replaces the default box, which
    // would otherwise be counted in as if it were a mesh.
    bool any = false;
    for (const auto& d : frame.meshes) {
      if (!d.castShadows || !(d.layerBit & camera->cullingMask) || !d.mesh || !d.material ||
          d.material->transparent()) {
        continue;
      }
      const Bounds b = transformedBounds(d.mesh->bounds(), d.model);
      // Grows the box to enclose both: casters spanning 0 to 2 and 5 to 6 on an axis give 0 to 6.
      casters = any ? Bounds{glm::min(casters.min, b.min), glm::max(casters.max, b.max)} : b;
      any = true;
    }
    // A null box means this camera sees no casters, and renderCamera() then skips the shadow pass.
    renderCamera(frame, *camera, any ? &casters : nullptr);
    ++stats_.cameras;
  }

  // Scale the scene to the window, then the interface on top.
  glDisable(GL_SCISSOR_TEST);
  if (direct) {
    // Already in the window.
  } else if (samples > 0 && size != screenPixels) {
    // GL does not allow a blit to resolve samples and change the size at once, so the samples are
    // resolved at render size first and the result is scaled second.
    gl::blit(scene_.framebuffer(), size, resolve_.framebuffer(), size);
    gl::blit(resolve_.framebuffer(), size, finalTarget, screenPixels);
  } else {
    // Same size: the resolve of a multisampled scene is the copy itself.
    gl::blit(scene_.framebuffer(), size, finalTarget, screenPixels);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
  glViewport(0, 0, screenPixels.x, screenPixels.y);
  std::vector<const QueuedUi*> screen;
  for (const auto& q : ui_) {
    if (!q.list.worldSpace) screen.push_back(&q);
  }
  // Lower sort orders are drawn first and end up underneath; equal ones keep the order they were
  // submitted in.
  std::stable_sort(screen.begin(), screen.end(),
                   [](const QueuedUi* a, const QueuedUi* b) { return a->list.sortOrder < b->list.sortOrder; });
  const glm::ivec2 ps = screenPixels;
  // Bottom and top are swapped to make y run downwards from the top-left corner: pixel (0, 0)
  // lands at (-1, 1) in clip space and (width, height) at (1, -1).
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(ps.x), static_cast<float>(ps.y), 0.0f, -1.0f, 1.0f);
  for (const QueuedUi* q : screen) drawUiList(q->list, pixels, ps, false);
  // Drops the world-space lists too, whether or not a camera drew them, so a list has to be
  // submitted again for each frame.
  ui_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Collecting from the mesh and texture caches is spread out to every 120th frame.
  if (stats_.frames % 120 == 0) {
    meshes_.collect();
    textures_.collect();
  }
}

// Draws one camera: shadow map, clear, opaque meshes, cut-outs, sky, transparent meshes, effects,
// then its world-space interface. The box of casters may be null, meaning no shadows.
void GlRenderer::renderCamera(const RenderFrame& frame, const CameraView& camera, const Bounds* casterBounds) {
  const glm::ivec2 size = sceneSize_;
  const PixelRect vp = viewportPixels(camera, size);
  // An empty rectangle has nothing to draw, so the shadow pass is spared as well.
  if (vp.width <= 0 || vp.height <= 0) return;
  // The window's proportions, not the render target's: a render size of
  // another shape is stretched back to the window, and cameras' screen
  // points (taken on the window) must agree with the picture.
  const glm::vec2 window = glm::vec2(screenSize()) * glm::vec2(camera.viewport.z, camera.viewport.w);
  // A camera over the left half of a 1920x1080 window gets 960 / 1080, about 0.89. A window
  // without height falls back to 1 and avoids a division by zero.
  const float aspect = window.y > 0.0f ? window.x / window.y : 1.0f;
  const glm::mat4 projection = projectionFor(camera, aspect);
  const glm::mat4 viewProjection = projection * camera.view;

  // Shadow map for this camera's view, at the light's own quality if it has one.
  const ShadowQuality shadowQuality = quality_.shadows == ShadowQuality::Off
                                          ? ShadowQuality::Off
                                          : frame.light.shadowResolution.value_or(quality_.shadows);
  const bool shadows = frame.light.enabled && frame.light.castShadows && shadowQuality != ShadowQuality::Off &&
                       casterBounds != nullptr;
  // Stays at its defaults without shadows. setLitCamera() still passes it on, but uShadows is then
  // 0 for each mesh.
  ShadowFit fit;
  if (shadows) {
    const int resolution = shadowMapResolution(shadowQuality);
    shadowMap_.ensure(resolution);
    fit = fitShadow(camera, aspect, frame.light.direction, shadowDistance(shadowQuality), resolution,
                    quality_.shadowProjection, *casterBounds);
    const glm::mat4 lightViewProjection = fit.viewProjection();
    shadowMap_.bind();
    glDisable(GL_SCISSOR_TEST);
    // With depth writes off the clear below would leave the previous camera's shadows in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep faces, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);  // both faces: thin and open meshes cast too
    glDisable(GL_BLEND);
    shadow_.use();
    shadow_.set("uLightViewProjection", lightViewProjection);
    const Frustum lightFrustum(lightViewProjection);
    for (const auto& d : frame.meshes) {
      // The same tests as for the caster box in render(), so what is drawn here is what the fit
      // was made for. Change them together.
      if (!d.castShadows || !(d.layerBit & camera.cullingMask) || !d.material || d.material->transparent()) continue;
      glm::vec3 c;
      float r;
      if (!d.mesh) continue;
      transformedSphere(d.mesh->bounds(), d.model, &c, &r);
      // Tested against the light's volume and not the camera's, since a mesh out of view can still
      // throw a shadow into it.
      if (!lightFrustum.intersectsSphere(c, r)) continue;
      const gl::GpuMesh* mesh = meshes_.get(d.mesh);
      if (!mesh) continue;
      const Material& m = *d.material;
      shadow_.set("uModel", d.model);
      // -1 lies below the alpha range and stands for no cut-out.
      shadow_.set("uAlphaCutoff", m.blend == BlendMode::Cutout ? m.alphaCutoff : -1.0f);
      // Only cut-outs need their colour, uv transform and texture here, because holes in the
      // texture leave holes in the shadow.
      if (m.blend == BlendMode::Cutout) {
        shadow_.set("uColor", m.color);
        shadow_.set("uUvTransform", glm::vec4(m.textureScale, m.textureOffset));
        bindTexture(m.texture);
      }
      glBindVertexArray(mesh->vao);
      glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.shadowCasterDraws;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The shadow map is still the bound framebuffer, so the scene has to be bound again before
    // anything is cleared or drawn.
    bindScene();
  }

  glViewport(vp.x, vp.y, vp.width, vp.height);
  // The viewport does not limit glClear, but the scissor does. Without it a small camera would
  // wipe the pictures of the cameras drawn before it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glDepthMask(GL_TRUE);
  // Skybox falls through to clear depth alone, and its colour comes later from drawSky(). Nothing
  // keeps depth too, so this camera's meshes are tested against those of earlier cameras.
  switch (camera.clear) {
    case ClearFlags::Skybox:  // the sky is drawn after the opaque meshes, where they left the far plane
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::SolidColor:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::Nothing: break;
  }

  // The per-pixel programs only where a shadow map is sampled; otherwise the
  // light is worked out per vertex, which for the flat faces of the maps is
  // the same light at a fraction of the cost per pixel.
  Program& opaqueProgram = shadows ? lit_ : vertexLit_;
  Program& cutoutProgram = shadows ? litCutout_ : vertexLitCutout_;
  // Both programs need the camera's values, since uniforms belong to a program and drawLit()
  // switches between the two.
  for (Program* p : {&opaqueProgram, &cutoutProgram})
    setLitCamera(*p, frame, camera, viewProjection, fit, shadowQuality, shadows);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.depthTexture() : 0);
  // Sampler 0 removes any sampler object from the unit, so the depth texture's own parameters
  // apply.
  glBindSampler(kShadowUnit, 0);
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);

  // Opaque meshes near to far, so the depth test rejects hidden pixels
  // before they are shaded; cut-outs (which shade before testing) after
  // them; then the sky; then transparent meshes far to near.
  const Frustum frustum(viewProjection);
  std::vector<Ordered>& opaque = opaqueOrder_;
  std::vector<Ordered>& cutouts = cutoutOrder_;
  std::vector<Ordered>& transparent = transparentOrder_;
  opaque.clear();
  cutouts.clear();
  transparent.clear();
  for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
    const auto& d = frame.meshes[i];
    if (!(d.layerBit & camera.cullingMask) || !d.mesh || !d.material) continue;
    glm::vec3 c;
    float r;
    transformedSphere(d.mesh->bounds(), d.model, &c, &r);
    if (!frustum.intersectsSphere(c, r)) continue;
    // Distance to the nearest point of the bounding sphere: a big floor
    // whose centre is far away still comes early.
    const float distance = std::max(0.0f, glm::length(c - camera.position) - r);
    if (d.material->transparent()) {
      // The negated squared distance sorts far to near in ascending order: centres 10 and 3 away
      // get -100 and -9, so the farther is drawn first. Squaring keeps the order and saves the
      // root.
      transparent.push_back({-glm::dot(c - camera.position, c - camera.position), i});
    } else {
      (d.material->blend == BlendMode::Cutout ? cutouts : opaque).push_back({distance, i});
    }
  }
  const auto byKey = [](const Ordered& a, const Ordered& b) { return a.key < b.key; };
  std::stable_sort(opaque.begin(), opaque.end(), byKey);
  std::stable_sort(cutouts.begin(), cutouts.end(), byKey);
  std::stable_sort(transparent.begin(), transparent.end(), byKey);

  // The material and program set last. Neighbouring draws that share them skip the uniform and
  // state changes.
  const Material* current = nullptr;
  Program* program = nullptr;
  // Draws the mesh at index i of the frame, or nothing when the cache has no GPU mesh for it.
  // Transparent materials use the opaque program; only their blend state differs.
  const auto drawLit = [&](std::size_t i) {
    const MeshDraw& d = frame.meshes[i];
    const gl::GpuMesh* mesh = meshes_.get(d.mesh);
    if (!mesh) return;
    const Material& m = *d.material;
    Program* wanted = m.blend == BlendMode::Cutout ? &cutoutProgram : &opaqueProgram;
    if (wanted != program) {
      program = wanted;
      program->use();
      // The new program has not been given this material's uniforms, so the next comparison has to
      // fail.
      current = nullptr;
    }
    if (&m != current) {
      setLitMaterial(*program, m);
      current = &m;
    }
    // Depends on the draw as well as on the material, so it is set outside the material check.
    program->set("uShadows", (shadows && d.receiveShadows && m.receiveShadows) ? 1 : 0);
    program->set("uModel", d.model);
    // Keeps normals perpendicular under uneven scaling: a model stretched by 2 along x has the x
    // of its normals multiplied by 0.5.
    program->set("uNormalMatrix", glm::inverseTranspose(glm::mat3(d.model)));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
  };
  for (const Ordered& o : opaque) drawLit(o.index);
  for (const Ordered& o : cutouts) drawLit(o.index);
  if (camera.clear == ClearFlags::Skybox) {
    drawSky(frame, viewProjection, shadows);
    // drawSky() used its own program and changed culling and blending, so the first transparent
    // mesh has to set everything again.
    program = nullptr;
    current = nullptr;
  }
  for (const Ordered& o : transparent) drawLit(o.index);
  // Transparent materials leave depth writes off and blending on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  drawEffects(frame, camera, viewProjection);

  // World-space interface lists that this camera draws.
  for (const auto& q : ui_) {
    if (!q.list.worldSpace) continue;
    // A list tied to a camera is drawn by that camera alone, others by each camera whose mask
    // includes their layer. The clamp keeps the shift within the 32 bits of the mask.
    const bool mine = q.camera ? q.camera == camera.source
                               : (camera.cullingMask & (1u << std::clamp(q.list.layer, 0, 31))) != 0;
    // The list's model matrix applies first, taking its flat coordinates into the world before the
    // camera's transform.
    if (mine) drawUiList(q.list, viewProjection * q.list.model, size, true);
  }
  // The next camera's shadow pass and the final blit must not be cut to this camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Leaves its own program bound and culling off, so the caller must set up the next mesh afresh.
void GlRenderer::drawSky(const RenderFrame& frame, const glm::mat4& viewProjection, bool perPixel) {
  // On the far plane behind everything drawn so far: only the pixels no
  // opaque mesh covered are shaded.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The per-pixel sky goes with the shadowed programs, the cheap one with vertex lighting.
  Program& sky = perPixel ? sky_ : skyCheap_;
  sky.use();
  sky.set("uInverseViewProjection", glm::inverse(viewProjection));
  sky.set("uTop", frame.skyTop);
  sky.set("uHorizon", frame.skyHorizon);
  sky.set("uGround", frame.skyHorizon * 0.55f);
  // One triangle with no vertex attributes, so the empty vertex array is enough.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Binds a material's texture and the sampler that suits it. A null texture, or one the cache
// returns 0 for, becomes white, so the shader has a texture to read in either case.
void GlRenderer::bindTexture(const std::shared_ptr<const Texture>& texture) {
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  const GLuint id = texture ? textures_.get(texture) : 0;
  if (id == 0) {
    glBindTexture(GL_TEXTURE_2D, idTextures_.white());
    glBindSampler(kTextureUnit, samplers_.get(false, false, false));
    return;
  }
  glBindTexture(GL_TEXTURE_2D, id);
  // A sampler object overrides the texture's own parameters, so repeat and filtering follow the
  // quality settings without touching the texture.
  glBindSampler(kTextureUnit, samplers_.get(texture->repeat, texture->filtering, texture->mipmaps));
}

// Sets what stays the same for a whole camera. Uniforms that a program does not have resolve to -1
// and are ignored, so one function serves the lit and the vertex-lit programs.
void GlRenderer::setLitCamera(Program& p, const RenderFrame& frame, const CameraView& camera,
                              const glm::mat4& viewProjection, const ShadowFit& fit, ShadowQuality shadowQuality,
                              bool shadows) {
  p.use();
  p.set("uViewProjection", viewProjection);
  p.set("uCameraPosition", camera.position);
  // The frame stores the way the light travels, and shading wants the way towards it: (0, -1, 0)
  // becomes (0, 1, 0).
  p.set("uToLight", -glm::normalize(frame.light.direction));
  // A disabled light is passed as black, so the programs need no separate switch for it.
  p.set("uLightColor", frame.light.enabled ? frame.light.color * frame.light.intensity : glm::vec3(0.0f));
  p.set("uAmbient", frame.ambient);
  p.set("uLightViewProjection", fit.viewProjection());
  p.set("uShadowFilter", shadowFilterSize(shadowQuality));
  // The size of one shadow texel in uv: 1 / 2048 for a map 2048 wide. Without shadows the map may
  // not exist yet, so its resolution is not used.
  p.set("uShadowTexel", shadows ? 1.0f / static_cast<float>(shadowMap_.resolution()) : 0.0f);
  p.set("uShadowBias", frame.light.shadowBias);
  p.set("uShadowStrength", frame.light.shadowStrength);
  // The offset never drops below one and a half shadow texels in world units. With texels of 0.04
  // that is 0.06, which wins over the light's default of 0.02.
  p.set("uNormalBias", std::max(frame.light.shadowNormalBias, fit.texelWorldSize * 1.5f));
}

// Sets uniforms, texture, blending and culling for one material. The given program must already be
// in use.
void GlRenderer::setLitMaterial(Program& p, const Material& m) {
  p.set("uColor", m.color);
  p.set("uEmission", m.emission);
  p.set("uLit", m.lit ? 1 : 0);
  p.set("uAlphaCutoff", m.blend == BlendMode::Cutout ? m.alphaCutoff : -1.0f);
  p.set("uUvTransform", glm::vec4(m.textureScale, m.textureOffset));
  p.set("uTwoSided", m.doubleSided ? 1 : 0);
  bindTexture(m.texture);
  setBlend(m.blend);
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
}

// Uploads and draws one piece of effect geometry. The stream buffer is refilled each time, so the
// draw starts at index 0. Without a material, colour and texture are plain white.
void GlRenderer::drawStream(const EffectGeometry& geometry, const Material* material, const glm::mat4& transform) {
  if (geometry.indices.empty()) return;
  unlit_.use();
  unlit_.set("uTransform", transform);
  unlit_.set("uColor", material ? material->color : glm::vec4(1.0f));
  bindTexture(material ? material->texture : nullptr);
  setBlend(material ? material->blend : BlendMode::Transparent);
  stream_.upload(geometry.vertices.data(), geometry.vertices.size(), geometry.indices.data(), geometry.indices.size());
  stream_.draw(0, geometry.indices.size());
}

// Builds the geometry again for each camera, because quads and ribbons turn towards the one
// looking at them. It runs after the meshes so that their depth hides effects behind them.
void GlRenderer::drawEffects(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection) {
  // Ribbons and quads may show either winding to the camera.
  glDisable(GL_CULL_FACE);
  for (const auto& batch : frame.billboards) {
    if (!(batch.layerBit & camera.cullingMask) || batch.billboards.empty()) continue;
    effects_.clear();
    // Only alpha blending depends on the order. Additive light sums to the same result in any
    // order, so the sort is saved there.
    const bool sorted = !batch.material || batch.material->blend == BlendMode::Transparent;
    appendBillboards(batch, camera.view, sorted, effects_);
    drawStream(effects_, batch.material.get(), viewProjection);
    stats_.billboards += static_cast<int>(batch.billboards.size());
  }
  for (const auto& line : frame.lines) {
    if (!(line.layerBit & camera.cullingMask)) continue;
    effects_.clear();
    appendRibbon(line, camera.position, effects_);
    // A line with fewer than two points builds nothing and is not counted.
    if (effects_.indices.empty()) continue;
    drawStream(effects_, line.material.get(), viewProjection);
    ++stats_.lines;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws one list with the transform given: pixels to clip space for the screen, or the camera's
// matrix times the list's model in the world. Batches stay in list order, as later ones cover
// earlier ones.
void GlRenderer::drawUiList(const UiDrawList& list, const glm::mat4& transform, glm::ivec2 targetSize,
                            bool worldSpace) {
  if (list.indices.empty() || list.batches.empty()) return;
  // The vertices are copied in full, including those of triangles left out below, so the list's
  // indices stay valid unchanged.
  uiVertices_.resize(list.vertices.size());
  for (std::size_t i = 0; i < list.vertices.size(); ++i) {
    const UiVertex& v = list.vertices[i];
    uiVertices_[i] = {glm::vec3(v.position, 0.0f), v.uv, v.color};
  }
  // Triangles whose corners are all fully transparent change no pixel (the
  // blend keeps colour and alpha as they are): hidden panels and faded
  // widgets are left out instead of costing a software rasteriser their
  // whole area.
  uiIndices_.clear();
  uiBatches_.clear();
  for (const UiBatch& batch : list.batches) {
    UiBatch kept = batch;
    // Batches are renumbered into the compacted index array, since triangles dropped earlier shift
    // what follows.
    kept.firstIndex = static_cast<std::uint32_t>(uiIndices_.size());
    // Added in size_t so that a large first index plus count cannot wrap around in 32 bits, then
    // limited to the indices that exist.
    const std::size_t end = std::min<std::size_t>(list.indices.size(), std::size_t{batch.firstIndex} + batch.indexCount);
    // Takes whole triangles only: of 8 indices from 0, those at 0 and 3 start triangles, and the
    // last two are ignored.
    for (std::size_t i = batch.firstIndex; i + 2 < end; i += 3) {
      const std::uint32_t a = list.indices[i], b = list.indices[i + 1], c = list.indices[i + 2];
      if (list.vertices[a].color.a <= 0.0f && list.vertices[b].color.a <= 0.0f && list.vertices[c].color.a <= 0.0f)
        continue;
      uiIndices_.insert(uiIndices_.end(), {a, b, c});
    }
    kept.indexCount = static_cast<std::uint32_t>(uiIndices_.size()) - kept.firstIndex;
    if (kept.indexCount > 0) uiBatches_.push_back(kept);
  }
  // Still counted as a list, although nothing is uploaded or drawn.
  if (uiBatches_.empty()) {
    ++stats_.uiLists;
    return;
  }
  unlit_.use();
  unlit_.set("uTransform", transform);
  unlit_.set("uColor", glm::vec4(1.0f));
  stream_.upload(uiVertices_.data(), uiVertices_.size(), uiIndices_.data(), uiIndices_.size());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // In the world the scene can hide the interface; on the screen it lies over everything.
  if (worldSpace) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  for (const UiBatch& batch : uiBatches_) {
    const gl::GpuTexture* t = idTextures_.find(batch.texture);
    if (!t) t = idTextures_.find(kWhiteTexture);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glBindSampler(kTextureUnit, samplers_.get(false, t->filtering, false));
    // World-space lists ignore their clip rectangles and keep the scissor renderCamera() set to
    // the camera's viewport.
    if (batch.clip.enabled && !worldSpace) {
      // Clip rectangles are top-left based; GL scissors are bottom-left based.
      const int x = static_cast<int>(std::floor(batch.clip.x));
      const int y = static_cast<int>(std::floor(batch.clip.y));
      // The start is rounded down and the end up, so partly covered pixels stay in: x 10.4 with
      // width 5.2 ends at 15.6 and gives pixels 10 to 16, a width of 6.
      const int w = std::max(0, static_cast<int>(std::ceil(batch.clip.x + batch.clip.width)) - x);
      const int h = std::max(0, static_cast<int>(std::ceil(batch.clip.y + batch.clip.height)) - y);
      glEnable(GL_SCISSOR_TEST);
      // With a target 720 high, a clip at y 100 and height 50 starts 720 - 150 = 570 pixels from
      // the bottom.
      glScissor(x, targetSize.y - (y + h), w, h);
    } else if (!worldSpace) {
      // An earlier batch may have left its clip on.
      glDisable(GL_SCISSOR_TEST);
    }
    stream_.draw(batch.firstIndex, batch.indexCount);
  }
  if (!worldSpace) glDisable(GL_SCISSOR_TEST);
  // The screen path switched the depth test off, and later drawing expects it on.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats_.uiLists;
}

}  // namespace

// Returns null with the reason in error when a program does not build. The half-made renderer is
// destroyed on that path, and its destructor copes with objects that were never created.
std::unique_ptr<Renderer> createGlRenderer(Window& window, std::string* error) {
  auto renderer = std::make_unique<GlRenderer>(window);
  if (!renderer->init(error)) return nullptr;
  return renderer;
}

}  // namespace bh::render

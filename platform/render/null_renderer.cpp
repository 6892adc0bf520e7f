/*
 * Does the bookkeeping of a renderer and none of the drawing. Textures exist only as sizes and
 * formats under increasing ids, and their pixels are dropped. Interface lists are validated and
 * counted as they are submitted; the next render() moves that count into the statistics and adds
 * what each camera's culling mask lets through. An interface list must therefore be submitted
 * before the render() that should report it.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/render/frame.h"
#include "platform/render/ui_validation.h"

namespace bh::render {
namespace {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 screen) : screen_(glm::max(screen, glm::ivec2(1))) {}

  const char* backendName() const override { return "null"; }

  TextureId createTexture(int width, int height, TextureFormat format, const void*, bool) override {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
      spdlog::error("renderer: texture size {}x{} is not allowed", width, height);
      return 0;
    }
    const TextureId id = next_++;
    textures_[id] = {glm::ivec2(width, height), format};
    return id;
  }
  bool updateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override {
    auto it = textures_.find(id);
    if (it == textures_.end() || !pixels) return false;
    const glm::ivec2 s = it->second.size;
    // Pixels are checked for null and nothing more; the result tells whether the rectangle lies
    // inside the texture. In a texture 64 wide, x = 60 with width 4 fits and width 5 does not.
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= s.x && y + height <= s.y;
  }
  void destroyTexture(TextureId id) override { textures_.erase(id); }
  glm::ivec2 textureSize(TextureId id) const override {
    if (id == kWhiteTexture) return {1, 1};
    auto it = textures_.find(id);
    return it == textures_.end() ? glm::ivec2(0) : it->second.size;
  }

  void submitUi(const UiDrawList& list, const Camera*) override {
    std::string why;
    if (!validateUiDrawList(list, &why)) {
      spdlog::error("renderer: interface list dropped: {}", why);
      return;
    }
    ++queuedUi_;
  }

  void render(const RenderFrame& frame) override {
    // The frame number is the one statistic carried over the reset below; the others describe a
    // single frame.
    const std::uint64_t frameNumber = stats_.frames + 1;
    stats_ = Stats{};
    stats_.frames = frameNumber;
    stats_.cameras = static_cast<int>(frame.cameras.size());
    // Counts are per camera: three meshes that pass the masks of two cameras make six mesh draws.
    for (const auto& camera : frame.cameras) {
      for (const auto& d : frame.meshes) {
        if (d.layerBit & camera.cullingMask) ++stats_.meshDraws;
      }
      for (const auto& b : frame.billboards) {
        if (b.layerBit & camera.cullingMask) stats_.billboards += static_cast<int>(b.billboards.size());
      }
      for (const auto& l : frame.lines) {
        if ((l.layerBit & camera.cullingMask) && l.points.size() >= 2) ++stats_.lines;
      }
    }
    stats_.uiLists = queuedUi_;
    queuedUi_ = 0;
  }
  void present() override {}
  Image readPixels() override { return {}; }

  glm::ivec2 screenSize() const override { return screen_; }
  glm::ivec2 renderSize() const override {
    // An explicit resolution wins when both sides are positive. Otherwise the scaled screen is
    // truncated, so 1280 x 720 at 0.01 gives 12 x 7, and the lower bound of 1 keeps a tiny screen
    // from scaling to 0.
    if (resolution_.x > 0 && resolution_.y > 0) return resolution_;
    return glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(screen_) * scale_));
  }
  // Negative sides become 0, and a 0 on either side sends renderSize() back to the scale.
  void setRenderResolution(glm::ivec2 size) override { resolution_ = glm::max(size, glm::ivec2(0)); }
  void setRenderScale(float scale) override { scale_ = std::clamp(scale, 0.01f, 1.0f); }
  void setQuality(const QualitySettings& quality) override {
    quality_ = quality;
    // quality() hands back these corrected values, so a request for 6 samples reads as 4.
    quality_.msaaSamples = normalizedMsaaSamples(quality.msaaSamples);
    quality_.mipmapLimit = std::clamp(quality.mipmapLimit, 0, 3);
  }
  const QualitySettings& quality() const override { return quality_; }
  const Stats& stats() const override { return stats_; }

 private:
  struct TextureInfo {
    glm::ivec2 size;
    TextureFormat format;
  };
  glm::ivec2 screen_;
  glm::ivec2 resolution_{0, 0};
  float scale_ = 1.0f;
  QualitySettings quality_;
  std::unordered_map<TextureId, TextureInfo> textures_;
  // Starts at 1 because createTexture() returns 0 for a refused size.
  TextureId next_ = 1;
  int queuedUi_ = 0;
  Stats stats_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(glm::ivec2 screenSize) { return std::make_unique<NullRenderer>(screenSize); }

}  // namespace bh::render

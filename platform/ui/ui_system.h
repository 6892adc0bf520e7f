#pragma once
// The interface of one game context: its canvases, the window size, the
// fonts and glyph atlases, the pointer and keyboard event system, ray casts
// and the draw lists handed to the renderer. One per context (class-wide
// state), reached with UiSystem::of(context). It drives itself as an engine
// system: before each frame's updates it lays the canvases out and turns the
// frame's input into events.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/context.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_data.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_input.h"

namespace bh::ui {

class Graphic;
class EventSystem;
class Selectable;

// A graphic as the last layout pass saw it.
struct PlacedGraphic {
  Graphic* graphic = nullptr;
  glm::mat4 toCanvas{1.0f};  // its local space to its root canvas's space
  Rect rect;                 // its own rectangle, local space
  float alpha = 1;           // product of the canvas groups above
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;                 // canvas space, when clipped
  const GraphicRaycaster* raycaster = nullptr;  // of its nearest canvas
  int depth = 0;
};

struct CanvasFrame {
  Canvas* canvas = nullptr;
  std::vector<PlacedGraphic> graphics;
};

struct CanvasDrawList {
  Canvas* canvas = nullptr;
  engine::GameObject* camera = nullptr;  // world canvases: the camera to draw with
  render::UiDrawList list;
  // Which vertices each drawn graphic made (for tools and tests).
  struct Span {
    const Graphic* graphic;
    std::uint32_t firstVertex, vertexCount;
  };
  std::vector<Span> spans;
};

class UiSystem : public engine::System {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& of(engine::GameContext& context);
  engine::GameContext& context() const { return *context_; }

  // ---- the window -------------------------------------------------------
  void setScreenSize(glm::vec2 pixels);
  glm::vec2 screenSize() const { return screen_; }
  // Read before each frame's input and each draw (the renderer's window).
  void setScreenSizeSource(std::function<glm::vec2()> source) { screenSource_ = std::move(source); }

  // ---- fonts ------------------------------------------------------------
  // DejaVu Sans and Sans Bold, loaded on first use; a missing font is logged
  // once and texts draw nothing.
  FontSet& fonts();
  // Replaces the fonts (tests, other faces). Either may be null.
  void setFonts(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold);
  GlyphCache& glyphCache() { return glyphs_; }
  // Where glyph atlases become textures (the renderer's adapter).
  void setTextureSink(TextureSink* sink);
  TextureSink* textureSink() const { return sink_; }

  // ---- cameras ------------------------------------------------------------
  // How a camera object becomes a UiCamera (installed by the renderer glue;
  // tests give their own). Without one world canvases are never hit.
  using CameraResolver = std::function<std::optional<UiCamera>(engine::GameObject& camera)>;
  void setCameraResolver(CameraResolver resolver) { cameraResolver_ = std::move(resolver); }
  std::optional<UiCamera> resolveCamera(engine::GameObject* camera) const;

  // ---- input --------------------------------------------------------------
  // Pulled at the start of every frame (see input_adapter.h for InputState).
  void setInputSource(std::function<UiInputFrame()> source) { inputSource_ = std::move(source); }
  // Lays out and turns one frame of input into events (tests call it
  // directly instead of an input source).
  void processInput(const UiInputFrame& frame);
  EventSystem& events() { return *events_; }
  // True while an input field has the keyboard focus (game shortcuts such
  // as T for the chat should then stay quiet).
  bool keyboardFocused() const;

  // ---- ray casts ---------------------------------------------------------
  // Every graphic under a window pixel, front to back, from all enabled
  // raycasters, laid out as things are now.
  std::vector<RaycastResult> raycastAll(glm::vec2 windowPixels);
  void raycastAll(glm::vec2 windowPixels, std::vector<RaycastResult>& out);
  // The same on the layout of the last pass (many casts in one frame).
  void raycastLastLayout(glm::vec2 windowPixels, std::vector<RaycastResult>& out) const;
  const std::vector<GraphicRaycaster*>& raycasters() const { return raycasters_; }
  // The hits of one raycaster on the last layout. A switched-off raycaster
  // has none, unless asked for `EvenSwitchedOff` (a virtual pointer that
  // still reaches a canvas ordinary pointers do not): then the graphics of
  // its live canvas are tested the same way.
  enum class RaycasterState { EnabledOnly, EvenSwitchedOff };
  void hitsOf(const GraphicRaycaster& raycaster, glm::vec2 windowPixels, std::vector<RaycastResult>& out,
              RaycasterState state = RaycasterState::EnabledOnly) const;

  // ---- layout and drawing -------------------------------------------------
  // Lays every canvas out now (also run by processInput and buildDrawLists).
  void layout();
  // Lays out unless that was done already this frame: for hit tests outside
  // the frame's own pointer pass (a virtual pointer in a headless client).
  void layoutIfStale();
  const std::vector<CanvasFrame>& frames() const { return frames_; }
  // One list per visible root canvas in draw order, glyph atlases uploaded.
  const std::vector<CanvasDrawList>& buildDrawLists();
  // Whether draw lists were built in this frame or the one before: false
  // in a client nobody looks at (headless), where what only shows (a
  // hovered control's tint) need not be kept up.
  bool drawnRecently() const;

  // ---- registration (canvases and raycasters do this themselves) ----------
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  void addRaycaster(GraphicRaycaster& raycaster);
  void removeRaycaster(GraphicRaycaster& raycaster);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // engine::System
  void beforeFrame() override;

 private:
  void bind(engine::GameContext& context);
  void layoutCanvas(Canvas& canvas, CanvasFrame& frame);

  engine::GameContext* context_ = nullptr;
  std::uint64_t laidOutFrame_ = 0;  // frame number + 1 of the last layout, 0 for none
  std::uint64_t drawnFrame_ = 0;    // frame number + 1 of the last draw lists, 0 for none
  glm::vec2 screen_{1280, 720};
  std::unique_ptr<FontFace> regular_, bold_;
  bool fontsTried_ = false;
  FontSet fontSet_;
  GlyphCache glyphs_;
  TextureSink* sink_ = nullptr;
  CameraResolver cameraResolver_;
  std::function<UiInputFrame()> inputSource_;
  std::function<glm::vec2()> screenSource_;
  std::unique_ptr<EventSystem> events_;
  std::vector<Canvas*> canvases_;
  std::vector<GraphicRaycaster*> raycasters_;
  std::vector<CanvasFrame> frames_;
  std::vector<CanvasDrawList> drawLists_;
};

}  // namespace bh::ui

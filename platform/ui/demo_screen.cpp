/*
 * Builds a single screen canvas in code, with three columns and a strip along the bottom, and then
 * keeps it moving. Clicks and finished edits reach their labels through listeners set while
 * building. The other read-outs and animations are polled: a driver component on the canvas root
 * holds pointers to the widgets and copies their state across in each update. The driver is
 * therefore added last, once the widgets it points to exist.
 */
#include "platform/ui/demo_screen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

// Both numbers are passed even when the format uses one, since printf ignores surplus arguments.
// The conversions in `f` must be floating-point ones, and a result over 95 characters is cut
// short.
std::string format(const char* f, double a, double b = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// Keeps the demo's read-outs and animations going.
class DemoDriver : public engine::Component {
 public:
  // Plain pointers that own nothing. All seven must be set before the first onUpdate, which uses
  // them without a null test.
  Slider* slider = nullptr;
  Text* sliderValue = nullptr;
  Image* progress = nullptr;
  CanvasGroup* pulse = nullptr;
  TouchJoystick* stick = nullptr;
  TouchJoystick* pad = nullptr;
  Text* axes = nullptr;
  // Running total of the look pad's axes since the screen was built.
  glm::vec2 look{0, 0};

  void onUpdate() override {
    double t = clock().time;
    // Fills once every 4 seconds and then starts again: at t = 5 the product is 1.25, so the bar
    // stands at 0.25.
    progress->setFillAmount(static_cast<float>(std::fmod(t * 0.25, 1.0)));
    // Swings between 0.10 and 1.00, so the panel never fades out completely.
    pulse->setAlpha(static_cast<float>(0.55 + 0.45 * std::sin(t * 2)));
    sliderValue->setText(format("%.0f dB", slider->value()));
    // Added as they come, with no factor for frame time, so the total counts what the pad reported
    // in each update.
    look += pad->axes();
    axes->setText(format("stick %+.2f %+.2f", stick->axis("Horizontal"), stick->axis("Vertical")) +
                  format("      look pad moved %+.1f %+.1f", look.x, look.y));
  }
};

// A 4 x 4 texel frame sprite (light border, dark middle) when textures can
// be made; sliced, it stays sharp at any size.
std::optional<Sprite> frameSprite(UiSystem& ui) {
  // Without a sink no texture can be made, and the caller passes the empty result on to the image.
  TextureSink* sink = ui.textureSink();
  if (!sink) return std::nullopt;
  std::uint8_t px[4 * 4 * 4];
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The outer ring of 12 texels is light and the inner 2 x 2 dark. Texel (1, 2) starts at byte
      // (2 * 4 + 1) * 4 = 36.
      bool edge = x == 0 || y == 0 || x == 3 || y == 3;
      std::uint8_t* p = px + (y * 4 + x) * 4;
      p[0] = p[1] = p[2] = edge ? 230 : 40;
      p[3] = 255;
    }
  }
  Sprite s;
  s.texture = sink->createTexture(4, 4, TextureFormat::Rgba8, px, false);
  s.size = {4, 4};
  // One texel on each side is frame, which leaves the 2 x 2 middle as the part that stretches.
  s.border = {1, 1, 1, 1};
  s.pixelsPerUnit = 0.25f;  // a 4-unit border
  return s;
}

}  // namespace

// Offsets count from the anchor named last in at(), so under a top anchor each further row has a
// more negative y. The 64-unit Play button at 0 and the next one at -76 leave a gap of 12.
UiDemo buildUiDemo(engine::GameContext& context) {
  UiSystem& ui = UiSystem::of(context);
  Canvas& canvas = createScreenCanvas(context, "UiDemo");
  engine::GameObject& root = canvas.gameObject();
  // No background: the camera clears the window and a 3D scene may show through.

  Text& title = createText(root, "Title", at({0, -16}, {1200, 56}, kTop), "Bolthaven interface toolkit", 40);
  title.setFontStyle(FontStyle::Bold);

  // ---- controls, left column ----------------------------------------------
  engine::GameObject& left = createElement(root, "Controls", at({30, -90}, {380, 420}, kTopLeft));
  Button& play = createButton(left, "Play", at({0, 0}, {380, 64}, kTop), "PLAY");
  Button& locked = createButton(left, "Locked", at({0, -76}, {380, 64}, kTop), "LOCKED");
  locked.setInteractable(false);
  Text& clicks = createText(left, "Clicks", at({0, -148}, {380, 30}, kTop), "clicks: 0", 22);
  // The listener outlives this function, so the counter is shared into it and not captured as a
  // local. `clicks` refers to the text component itself, which must exist for as long as the
  // listener can run.
  auto count = std::make_shared<int>(0);
  play.onClick.addListener(play, [count, &clicks] { clicks.setText("clicks: " + std::to_string(++*count)); });
  createToggle(left, "Mute", at({0, -188}, {380, 40}, kTop), "Mute", true);
  Slider& volume = createSlider(left, "Volume", at({-60, -244}, {260, 40}, kTop), -80, 20, -12, true);
  // Starts empty because the driver writes the slider's value here on its first update.
  Text& volumeValue = createText(left, "VolumeValue", at({0, -244}, {100, 40}, kTopRight), "", 22,
                                 TextAnchor::MiddleRight);
  InputField& name = createInputField(left, "RoomName", at({0, -300}, {380, 56}, kTop), "Room name");
  name.setCharacterLimit(20);
  Text& edited = createText(left, "Edited", at({0, -364}, {380, 30}, kTop), "type a name, then Return", 20);
  name.onEndEdit.addListener(name, [&edited](const std::string& s) { edited.setText("ended: " + s); });

  // ---- texts and images, middle column ------------------------------------
  engine::GameObject& mid = createElement(root, "Middle", at({0, -90}, {420, 560}, kTop));
  Text& chat = createText(mid, "Chat", at({0, 0}, {420, 110}, kTop),
                          "<color=#00B4FFFF>ann: </color>hello there\n"
                          "<color=#00B4FFFF>bo: </color><color=#FF4040FF>red</color> and <b>bold</b>\n"
                          "<color=#00B4FFFF>cy: </color>a long line that wraps at the edge of its box",
                          22, TextAnchor::UpperLeft);
  (void)chat;
  Image& frame = createImage(mid, "Frame", at({0, -120}, {420, 70}, kTop));
  frame.setSprite(frameSprite(ui));
  frame.setType(ImageType::Sliced);
  createText(frame.gameObject(), "FrameLabel", fill(), "sliced frame", 24);
  Image& barBack = createImage(mid, "BarBack", at({0, -204}, {420, 26}, kTop), {0.25f, 0.25f, 0.25f, 1});
  Image& bar = createImage(barBack.gameObject(), "Bar", fill(3), {0.95f, 0.75f, 0.1f, 1});
  // A filled image shows the part given by its fill amount, which the driver changes in each
  // update.
  bar.setType(ImageType::Filled);
  Image& pulsePanel = createImage(mid, "Pulse", at({0, -244}, {420, 60}, kTop), {0.2f, 0.5f, 0.9f, 1});
  // The group sits on the panel's own object, so its alpha fades the panel and the label below it
  // together.
  CanvasGroup& pulse = addCanvasGroup(pulsePanel.gameObject());
  createText(pulsePanel.gameObject(), "PulseLabel", fill(), "canvas group fading", 24);
  // Exercises the large glyph sizes: at one pixel per unit, 300 is baked in the 304 bucket.
  Text& ammo = createText(mid, "Ammo", at({0, -310}, {420, 250}, kTop), "30", 300);
  ammo.setFontStyle(FontStyle::Bold);

  // ---- server browser, right column ---------------------------------------
  ScrollRect& rooms = createScrollView(root, "Rooms", at({-30, -90}, {380, 330}, kTopRight), 12 * 55);
  constexpr const char* kStates[] = {"in lobby", "inlobby", "in game - round 4"};
  for (int i = 0; i < 12; ++i) {
    // Row 0 starts at -4 and row 11 at -609. With a height of 50 the last row ends at -659, just
    // inside the content.
    Button& row = createButton(rooms.content()->gameObject(), "Room", at({0, -55.0f * i - 4}, {360, 50}, kTop), "",
                               {0.2f, 0.24f, 0.3f, 1});
    createText(row.gameObject(), "Name", at({10, 0}, {120, 50}, kLeft), "room " + std::to_string(i + 1), 20,
               TextAnchor::MiddleLeft);
    // Player counts repeat every 4 rows and states every 3, so no two of the 12 rows show the same
    // pair.
    createText(row.gameObject(), "Players", at({130, 0}, {40, 50}, kLeft), std::to_string(1 + i % 4) + "/4", 20);
    createText(row.gameObject(), "State", at({-8, 0}, {180, 50}, kRight), kStates[i % 3], 17,
               TextAnchor::MiddleRight);
  }

  // ---- touch controls along the bottom ------------------------------------
  TouchJoystick& stick = createJoystick(root, "Stick", region({0, 0}, {0.3f, 0.33f}));
  stick.setSnapsToFinger(false);
  stick.setHidesWhenNotTouched(false);
  stick.setRestPosition({0, 0});
  TouchJoystick& pad = createJoystick(root, "LookPad", region({0.7f, 0}, {1, 0.25f}), TouchJoystick::Kind::LookPad);
  // The hint lies over the pad, so it is kept out of ray casts and does not become the hit for a
  // touch meant for the pad.
  createImage(pad.gameObject(), "PadHint", fill(6), {1, 1, 1, 0.06f}).setRaycastTarget(false);
  createText(pad.gameObject(), "PadLabel", fill(), "look pad", 22, TextAnchor::MiddleCenter, {1, 1, 1, 0.4f});
  Text& axes = createText(root, "Axes", at({0, 12}, {900, 34}, kBottom), "", 22);

  DemoDriver& driver = root.addComponent<DemoDriver>();
  driver.slider = &volume;
  driver.sliderValue = &volumeValue;
  driver.progress = &bar;
  driver.pulse = &pulse;
  driver.stick = &stick;
  driver.pad = &pad;
  driver.axes = &axes;
  return UiDemo{&canvas};
}

}  // namespace bh::ui

// Costs of the interface per frame: laying out and tessellating a match
// HUD and a long server list, turning four fingers into events, laying out
// chat text, and baking large glyphs.
#include <benchmark/benchmark.h>

#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

// Six short messages, each with its own colour tag, shared by the HUD's chat box and by
// BM_ChatTextLayout, so a change here shifts both results.
const char* kChat =
    "<color=#00B4FFFF>ann: </color>hello there\n<color=#00B4FFFF>bo: </color>door 3 is open\n"
    "<color=#00B4FFFF>cy: </color>need ammo!\n<color=#00B4FFFF>dee: </color>boss round next\n"
    "<color=#00B4FFFF>ann: </color>revive me please\n<color=#00B4FFFF>bo: </color>on my way\n";

// The match HUD: five touch buttons with captions, a stick and a look pad,
// points, clock and frame-rate texts, a four-row scoreboard, the chat and
// three name tags.
Canvas& buildHud(engine::GameContext& ctx) {
  Canvas& c = createScreenCanvas(ctx, "HUD");
  engine::GameObject& r = c.gameObject();
  // This image covers the whole canvas, so it must not be a raycast target, or it could take the
  // pointers meant for the controls.
  createImage(r, "ScreenBlood", fill(), {1, 1, 1, 0.2f}).setRaycastTarget(false);
  // The look pad takes the right half of the canvas and the stick the left half, meeting at anchor
  // x = 0.5.
  createJoystick(r, "LookPad", region({0.5f, 0}, {1, 1}), TouchJoystick::Kind::LookPad);
  createJoystick(r, "Stick", region({0, 0}, {0.5f, 1}));
  const glm::vec2 pos[5] = {{280, -92.5f}, {550, -45}, {550, -150}, {550, 60}, {280, 65}};
  const glm::vec2 size[5] = {{350, 215}, {180, 100}, {180, 100}, {180, 100}, {350, 90}};
  const char* names[5] = {"SHOOT", "RELOAD", "AIM", "SWITCH", "MELEE"};
  // The three arrays are matched by index and the bound is written out, so adding a button means
  // extending all of them and the loop.
  for (int i = 0; i < 5; ++i) createButton(r, names[i], at(pos[i], size[i]), names[i]);
  createText(r, "Points", at({-20, -20}, {300, 60}, kTopRight), "12345", 48, TextAnchor::MiddleRight);
  createText(r, "Clock", at({20, -20}, {120, 40}, kTopLeft), "9:05", 28, TextAnchor::MiddleLeft);
  createText(r, "Fps", at({20, -60}, {300, 40}, kTopLeft), "16.7 ms 60.0 fps", 24, TextAnchor::MiddleLeft);
  engine::GameObject& board = createImage(r, "Scoreboard", at({0, -20}, {600, 200}, kTop), {0, 0, 0, 0.5f}).gameObject();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Cells are 140 wide every 145 and 40 high every 45, leaving gaps of 5. The last column ends
      // at 10 + 3 * 145 + 140 = 585, inside the board's 600, and the last row at 10 + 3 * 45 + 40
      // = 185, inside its 200.
      createText(board, "Cell", at({10.0f + col * 145, -10.0f - row * 45}, {140, 40}, kTopLeft),
                 col == 0 ? "HavenPlayer" : "1234", 24, TextAnchor::MiddleLeft);
    }
  }
  createText(r, "Chat", at({20, 120}, {500, 200}, kBottomLeft), kChat, 22, TextAnchor::LowerLeft);
  for (int i = 0; i < 3; ++i) createText(r, "Tag", at({-300.0f + 300 * i, 100}, {200, 30}), "HavenPlayer", 22);
  return c;
}

void BM_HudLayoutAndDrawLists(benchmark::State& state) {
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  UiSystem& ui = UiSystem::of(ctx);
  buildHud(ctx);
  ui.buildDrawLists();  // texts laid out and glyphs baked once
  std::size_t vertices = 0;
  for (auto _ : state) {
    const auto& lists = ui.buildDrawLists();
    // Index 0 relies on buildHud() having made the only canvas in this context; the count kept is
    // that of the last iteration.
    vertices = lists[0].list.vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["graphics"] = static_cast<double>(ui.frames()[0].graphics.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_HudLayoutAndDrawLists);

void BM_ServerListLayoutAndDrawLists(benchmark::State& state) {
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  UiSystem& ui = UiSystem::of(ctx);
  Canvas& c = createScreenCanvas(ctx, "Menu");
  const int rows = static_cast<int>(state.range(0));
  // Content height follows the row count: 12 rows give 660 and 100 rows give 5500, so in both runs
  // the list is taller than its 400-high view.
  ScrollRect& list = createScrollView(c.gameObject(), "Rooms", at({0, 0}, {600, 400}), rows * 55.0f);
  for (int i = 0; i < rows; ++i) {
    // Rows are 50 high in slots of 55. The button's own caption is empty because the three texts
    // below carry the content, so 100 rows mean 300 texts with something to lay out.
    Button& row = createButton(list.content()->gameObject(), "Row", at({0, -55.0f * i}, {580, 50}, kTop), "");
    createText(row.gameObject(), "Name", at({10, 0}, {300, 50}, kLeft), "room " + std::to_string(i), 20,
               TextAnchor::MiddleLeft);
    createText(row.gameObject(), "Players", at({320, 0}, {60, 50}, kLeft), "3/4", 20);
    createText(row.gameObject(), "State", at({-10, 0}, {180, 50}, kRight), "in game - round 12", 18,
               TextAnchor::MiddleRight);
  }
  // The first build runs untimed, so the loop measures repeated builds of an unchanged list and
  // not the first baking of its glyphs.
  ui.buildDrawLists();
  for (auto _ : state) benchmark::DoNotOptimize(ui.buildDrawLists().size());
  state.counters["graphics"] = static_cast<double>(ui.frames()[0].graphics.size());
}
BENCHMARK(BM_ServerListLayoutAndDrawLists)->Arg(12)->Arg(100);

void BM_FourFingersOverTheHud(benchmark::State& state) {
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  UiSystem& ui = UiSystem::of(ctx);
  buildHud(ctx);
  UiInputFrame press;
  press.pointers = {{1, {300, 500}, true, true, false}, {2, {1000, 300}, true, true, false},
                    {3, {920, 450}, true, true, false}, {4, {1190, 400}, true, true, false}};
  // The held frame keeps the same ids and starting positions and clears only the pressed flag, so
  // the four pointers carry on from the press frame.
  UiInputFrame hold = press;
  for (auto& p : hold.pointers) p.pressed = false;
  // Sent once before the loop: the timed frames then cover fingers already down and moving, not
  // the moment of touching.
  ui.processInput(press);
  float wobble = 0;
  for (auto _ : state) {
    // The counter cycles through 12 values, 1 to 11 and then 0. Six of them (6 to 11) move the
    // fingers by +1 and six by -1, so every frame has motion but the offset stays between -5 and
    // +1, keeping each finger near where it pressed.
    wobble = wobble > 10 ? 0 : wobble + 1;
    for (auto& p : hold.pointers) p.position.x += wobble > 5 ? 1 : -1;
    ui.processInput(hold);
  }
}
BENCHMARK(BM_FourFingersOverTheHud);

void BM_ChatTextLayout(benchmark::State& state) {
  engine::GameContext ctx("bench");
  UiSystem& ui = UiSystem::of(ctx);
  // Markup is parsed once here, so the loop times layout alone, with the font size and box the HUD
  // uses for its chat.
  auto chars = parseRichText(kChat);
  TextSettings s;
  s.fontSize = 22;
  layoutText(chars, s, {500, 200}, ui.fonts());  // glyphs baked
  for (auto _ : state) benchmark::DoNotOptimize(layoutText(chars, s, {500, 200}, ui.fonts()).glyphs.size());
}
BENCHMARK(BM_ChatTextLayout);

void BM_BakeAmmoDigitsAt300(benchmark::State& state) {
  engine::GameContext ctx("bench");
  UiSystem& ui = UiSystem::of(ctx);
  FontSet& fonts = ui.fonts();
  auto chars = parseRichText("0123456789");
  TextSettings s;
  s.fontSize = 300;
  for (auto _ : state) {
    // A new cache in each iteration forces all ten digits to be baked again; with the shared one,
    // only the first pass would do that work. It is declared before the font set that points to
    // it, so it outlives that set.
    GlyphCache cache;
    FontSet fresh{fonts.regular, fonts.bold, &cache};
    // The box allows 300 units of width per digit, as much as the font size.
    benchmark::DoNotOptimize(layoutText(chars, s, {3000, 400}, fresh).glyphs.size());
  }
}
BENCHMARK(BM_BakeAmmoDigitsAt300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bh::ui

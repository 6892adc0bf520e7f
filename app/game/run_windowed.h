#pragma once
// The game played in a window: the multiplayer server embedded on its own
// thread on loopback (or a running server given by address), one game
// client in a window and the frame loop until the window closes. The
// client opens the main menu, whose PLAY takes the person through a room's
// lobby into the voted map and, after the game over, back to the lobby; or,
// with `directMap`, it goes straight into `map` (it creates a room and loads
// the map, or joins the room somebody made there).
#include <cstdint>
#include <string>

namespace bh::game {

struct WindowedOptions {
  // Straight into `map` instead of the main menu.
  bool directMap = false;
  std::string map = "TestLab";
  std::uint64_t seed = 1;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The render resolution setting never switches the window to full screen.
  bool keepWindowed = false;
  // Stop after this many frames of play (of the map with `directMap`, of
  // any scene otherwise; 0: until the window closes), and then write the
  // last frame here as a PNG when set.
  int frames = 0;
  std::string screenshot;
  // With `directMap`: play `benchmarkWarmupFrames` frames of the map (bots
  // joining, textures and shaders made), then time `benchmarkFrames` more,
  // log their median and 99th percentile and end the game.
  int benchmarkFrames = 0;
  int benchmarkWarmupFrames = 180;
  // Bot team-mates who join the person's room (at most 3): once the map is
  // loaded with `directMap`, else whenever the person is in a room.
  int bots = 0;
  // "HOST:PORT" of a running bolthaven-server to play on instead of the
  // embedded one. With `directMap` the first player there creates the room
  // and loads the map, later players join it; the room's name: `room`, or
  // else the map's. Otherwise its menu finds rooms there.
  std::string server;
  std::string room;
};

// The process exit status: 0 after a normal end, 1 when the window, the
// server, the room or the map could not be had, or the connection ended
// (the reason is logged).
int runWindowed(const WindowedOptions& options);

}  // namespace bh::game

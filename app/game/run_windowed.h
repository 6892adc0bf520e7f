#pragma once
// The game played in a window: the multiplayer server embedded on its own
// thread on loopback (or a running server given by address), one game
// client in a window that creates a room on it and loads the map (or joins
// the room somebody made there), and the frame loop until the window closes.
#include <cstdint>
#include <string>

namespace bh::game {

struct WindowedOptions {
  std::string map = "TestLab";
  std::uint64_t seed = 1;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The render resolution setting never switches the window to full screen.
  bool keepWindowed = false;
  // Stop after this many frames of play (0: until the window closes), and
  // then write the last frame here as a PNG when set.
  int frames = 0;
  std::string screenshot;
  // Bot team-mates who join the room once the map is loaded (at most 3).
  int bots = 0;
  // "HOST:PORT" of a running bolthaven-server to play on instead of the
  // embedded one: the first player there creates the room and loads the
  // map, later players join it. The room's name: `room`, or else the map's.
  std::string server;
  std::string room;
};

// The process exit status: 0 after a normal end, 1 when the window, the
// server, the room or the map could not be had, or the connection ended
// (the reason is logged).
int runWindowed(const WindowedOptions& options);

}  // namespace bh::game

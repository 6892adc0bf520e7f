#pragma once
// The game controllers of a desktop client through SDL's game-controller
// API: it opens every pad SDL reports (at start and when one is plugged
// in), closes it when unplugged, and reads extra mappings for pads SDL's
// built-in database does not know from "gamecontrollerdb.txt" in the
// game's data folder (the community database's format, one line per pad)
// besides SDL's own SDL_GAMECONTROLLERCONFIG variables. Its button, axis
// and removal events then reach InputState like every other event.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace bh::input {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game-controller subsystem; false (with the reason) when it
  // cannot, and the game plays on without pads.
  bool start(const std::filesystem::path& mappingFile, std::string* error = nullptr);
  // Opens and closes pads on SDL's device events; other events are ignored.
  void handleEvent(const SDL_Event& event);

  struct Info {
    std::int32_t id;   // SDL joystick instance id (the events' "which")
    std::string name;  // "Xbox 360 Controller"
  };
  std::vector<Info> connected() const;
  // Mappings read from the mapping file by start() (-1: none or unreadable).
  int mappingsAdded() const { return mappingsAdded_; }

 private:
  void open(int deviceIndex);
  void close(std::int32_t id);
  struct Open;
  std::vector<std::unique_ptr<Open>> open_;
  bool started_ = false;
  int mappingsAdded_ = -1;
};

}  // namespace bh::input

/*
 * Opens and closes SDL game controllers and keeps one Open record for each. start brings up the
 * subsystem and opens the pads already present; handleEvent then follows device events and does
 * nothing until start has succeeded. Records are keyed by instance id, because a device index can
 * shift as pads come and go.
 */
#include "platform/input/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <system_error>

namespace bh::input {

struct Gamepads::Open {
  SDL_GameController* controller = nullptr;
  std::int32_t id = -1;
  // Erasing a record closes its controller, so close() and the destructor need no SDL call of
  // their own.
  ~Open() {
    if (controller) SDL_GameControllerClose(controller);
  }
};

Gamepads::Gamepads() = default;

Gamepads::~Gamepads() {
  // Controllers must be closed while the subsystem still runs, hence before the quit.
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start(const std::filesystem::path& mappingFile, std::string* error) {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("SDL game controllers: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  std::error_code ec;
  // Mappings load before the first open, since SDL_IsGameController rejects pads without one.
  if (!mappingFile.empty() && std::filesystem::is_regular_file(mappingFile, ec))
    mappingsAdded_ = SDL_GameControllerAddMappingsFromFile(mappingFile.c_str());
  // Pads plugged in before the start; SDL also queues an added event for
  // each, which open() ignores for pads already open.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
  return true;
}

void Gamepads::handleEvent(const SDL_Event& e) {
  if (!started_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) open(e.cdevice.which);  // a device index here
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) close(e.cdevice.which);  // an instance id here
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;  // a joystick without a mapping
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const auto& o : open_)
    if (o->id == id) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  auto o = std::make_unique<Open>();
  o->controller = c;
  o->id = id;
  open_.push_back(std::move(o));
}

void Gamepads::close(std::int32_t id) {
  std::erase_if(open_, [&](const std::unique_ptr<Open>& o) { return o->id == id; });
}

std::vector<Gamepads::Info> Gamepads::connected() const {
  std::vector<Info> out;
  for (const auto& o : open_) {
    const char* name = SDL_GameControllerName(o->controller);
    out.push_back({o->id, name ? name : "game controller"});
  }
  return out;
}

}  // namespace bh::input

#pragma once
// A game controller made with SDL's virtual joystick API: SDL sees it as a
// real pad (device events, the game-controller mapping, button and axis
// events), so tests drive the same path a plugged-in controller takes.
// SDL's game-controller subsystem must be running (input::Gamepads::start).
#include <SDL.h>

#include <algorithm>
#include <string>

namespace bh::test {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Bolthaven virtual pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) error_ = SDL_GetError();
  }
  ~VirtualPad() { detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_JoystickID id() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }

  void button(SDL_GameControllerButton b, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  // -1..1 for sticks (y down positive, as SDL has it), 0..1 for triggers.
  void axis(SDL_GameControllerAxis a, float value) {
    float v = std::clamp(value, -1.0f, 1.0f);
    // A virtual pad's raw trigger axis spans the whole range; the mapping
    // turns -1..1 into the controller's 0..1.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) v = v * 2.0f - 1.0f;
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(v * 32767.0f));
  }
  void detach() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::string error_;
};

}  // namespace bh::test

/*
 * Switches the waiting panel on and off along with this component, doing nothing without one.
 */
#include "online/lobby_cam.h"

#include "platform/engine/object.h"

namespace bh {

void LobbyCam::onEnable() {
  if (engine::GameObject* panel = waitingUI.get()) panel->setActive(true);
}

void LobbyCam::onDisable() {
  if (engine::GameObject* panel = waitingUI.get()) panel->setActive(false);
}

}  // namespace bh

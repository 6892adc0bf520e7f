/*
 * Switches the listed objects on, then a routine waits and switches them and its own object off;
 * empty references are skipped.
 */
#include "ui/enable_disable.h"

#include "platform/engine/context.h"

namespace bh {

void EnableDisable::onEnable() {
  for (const auto& o : particleSystems)
    if (o) o->setActive(true);
  startRoutine(run());
}

engine::Routine EnableDisable::run() {
  co_await engine::waitSeconds(disableTime);
  for (const auto& o : particleSystems)
    if (o) o->setActive(false);
  gameObject().setActive(false);
}

}  // namespace bh

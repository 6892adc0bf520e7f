#include "ui/register.h"

#include "content/loader/component_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui/hud_message.h"

namespace bh {

void registerUiComponents(content::ComponentRegistry& registry) {
  registry.type<HUDMessage>("HUDMessage")
      .field("messageText", &HUDMessage::messageText)
      .field("messageGroup", &HUDMessage::messageGroup)
      .field("startSize", &HUDMessage::startSize)
      .field("endSize", &HUDMessage::endSize)
      .field("scaleSpeed", &HUDMessage::scaleSpeed)
      .field("waitTime", &HUDMessage::waitTime)
      .field("fadeSpeed", &HUDMessage::fadeSpeed);
}

}  // namespace bh

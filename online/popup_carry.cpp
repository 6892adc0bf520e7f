#include "online/popup_carry.h"

#include <vector>

#include "platform/engine/context.h"
#include "ui/iap_message.h"

namespace bh::online {

namespace {

struct CarriedPopups {
  std::vector<std::string> messages;
  engine::Subscription sceneLoaded;
};

}  // namespace

void ShowInNextScene(engine::GameContext& context, const std::string& message) {
  CarriedPopups& carried = context.state<CarriedPopups>();
  carried.messages.push_back(message);
  if (carried.sceneLoaded.connected()) return;
  // The new scene's objects (its message box among them) exist when
  // sceneLoaded is raised.
  carried.sceneLoaded = context.scenes().sceneLoaded().subscribe([&context](const engine::SceneInfo&) {
    CarriedPopups& c = context.state<CarriedPopups>();
    std::vector<std::string> messages = std::move(c.messages);
    c.messages.clear();
    for (const std::string& m : messages) IAPMessage::Show(context, m);
  });
}

}  // namespace bh::online

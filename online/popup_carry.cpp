/*
 * Passes the message on to IAPMessage and keeps no state itself.
 */
#include "online/popup_carry.h"

#include "core/iap_message.h"

namespace bh::online {

void ShowInNextScene(engine::GameContext& context, const std::string& message) {
  IAPMessage::ShowInNextScene(context, message);
}

}  // namespace bh::online

/*
 * Fills a component registry with three HUD types, tying each name used in data to a C++ member.
 * Plain values go through field with a member pointer, while sound clips need a setter because the
 * data holds a path and the member a loaded clip. The strings are the names that data must use, so
 * renaming one here means changing the data that uses it.
 */
#include "ui/register.h"

#include "content/loader/component_registry.h"
#include "platform/audio/context_audio.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/hud_message.h"
#include "ui/iap_message.h"
#include "ui/sound_effects_manager.h"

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
  // Without a layout of its own from data the popup builds one.
  registry.type<IAPMessage>("IAPMessage")
      .field("messageBox", &IAPMessage::messageBox)
      .field("messageCanvasGroup", &IAPMessage::messageCanvasGroup)
      .field("iapCanvas", &IAPMessage::iapCanvas)
      .field("messageText", &IAPMessage::messageText)
      .field("okButton", &IAPMessage::okButton)
      .field("boxPosition", &IAPMessage::boxPosition)
      .field("startSize", &IAPMessage::startSize)
      .field("endSize", &IAPMessage::endSize)
      .field("scaleSpeed", &IAPMessage::scaleSpeed)
      .field("waitTime", &IAPMessage::waitTime)
      .field("fadeSpeed", &IAPMessage::fadeSpeed);

  // Clips are named by resource path ("Sounds/RoundEnded").
  auto clip = [](audio::ClipPtr SoundEffectsManager::*member) {
    // clip turns a member pointer into a setter, so the three sounds share one body. The pointer
    // is captured by value, which lets the setter be run after clip has returned.
    return [member](SoundEffectsManager& m, const content::Json& v, content::FieldContext& ctx) {
      std::string path;
      // A value that cannot be read as a string leaves the clip member as it was.
      if (!content::readField(v, path, ctx)) return;
      // The clip is loaded through the context of the component being filled, which is known only
      // when the setter runs.
      m.*member = audio::loadClip(m.context(), path);
    };
  };
  registry.type<SoundEffectsManager>("SoundEffectsManager")
      .setter("roundEnded", clip(&SoundEffectsManager::roundEnded))
      .setter("purchase", clip(&SoundEffectsManager::purchase))
      .setter("countSound", clip(&SoundEffectsManager::countSound))
      .field("roundEndedVolume", &SoundEffectsManager::roundEndedVolume)
      .field("purchaseVolume", &SoundEffectsManager::purchaseVolume)
      .field("countVolume", &SoundEffectsManager::countVolume);
}

}  // namespace bh

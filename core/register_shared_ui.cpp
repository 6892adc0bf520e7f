/*
 * Tells the component registry how to fill the shared interface and sound components from data.
 * Plain values are bound by name to a member pointer; sounds and music go through setters, because
 * the data holds resource paths while the members hold loaded clips. The two setter factories,
 * clip and tracks, let one piece of loading code serve several members.
 */
#include "core/register_shared_ui.h"

#include "content/loader/component_registry.h"
#include "core/black_fade.h"
#include "core/hud_message.h"
#include "core/iap_message.h"
#include "core/music_manager.h"
#include "core/sound_effects_manager.h"
#include "core/ui_sounds_manger.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/context_audio.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bh {

void registerSharedUiComponents(content::ComponentRegistry& registry) {
  // The string is the name used in the data and the pointer says which member receives the value.
  // Renaming a member is harmless to existing data, but changing a string is not.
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

  // Without a layout from data the fade builds its own black canvas.
  registry.type<BlackFade>("BlackFade")
      .field("black", &BlackFade::black)
      .field("canvas", &BlackFade::canvas)
      .field("standardFadeSpeed", &BlackFade::standardFadeSpeed);

  // Clips are named by resource path ("Sounds/RoundEnded").
  auto clip = [](audio::ClipPtr SoundEffectsManager::*member) {
    // The member pointer is captured by value because the returned setter is used after this
    // factory call has ended; a reference to the parameter would dangle.
    return [member](SoundEffectsManager& m, const content::Json& v, content::FieldContext& ctx) {
      std::string path;
      // A value that cannot be read as a string leaves the clip as it was.
      if (!content::readField(v, path, ctx)) return;
      m.*member = audio::loadClip(m.context(), path);
    };
  };
  registry.type<SoundEffectsManager>("SoundEffectsManager")
      .setter("roundEnded", clip(&SoundEffectsManager::roundEnded))
      .setter("purchase", clip(&SoundEffectsManager::purchase))
      .setter("refused", clip(&SoundEffectsManager::refused))
      .setter("countSound", clip(&SoundEffectsManager::countSound))
      .field("roundEndedVolume", &SoundEffectsManager::roundEndedVolume)
      .field("purchaseVolume", &SoundEffectsManager::purchaseVolume)
      .field("countVolume", &SoundEffectsManager::countVolume);

  // A client made without sounds (headless runs, logic tests) has no clips
  // at all: its menus' press sound stays silent without an error line.
  registry.type<UISoundsManger>("UISoundsManger")
      .setter("buttonPress",
              [](UISoundsManger& m, const content::Json& v, content::FieldContext& ctx) {
                std::string path;
                if (!content::readField(v, path, ctx)) return;
                // Tested after the path is read, so a value of the wrong kind still goes through
                // readField even on a client without sounds.
                if (audio::audioService(m.context()).clips().size() == 0) return;
                m.buttonPress = audio::loadClip(m.context(), path);
              })
      .field("buttonPressVolume", &UISoundsManger::buttonPressVolume);
  // Registered by name alone, with no fields to set from data.
  registry.type<AudioPlayer>("AudioPlayer");

  // Track lists by resource path ("Music/Menu").
  auto tracks = [](std::vector<audio::ClipPtr> MusicManager::*member) {
    // Same pattern as clip, but for a whole list of paths.
    return [member](MusicManager& m, const content::Json& v, content::FieldContext& ctx) {
      std::vector<std::string> paths;
      // Returning before the clear keeps the existing list when the value is unreadable; a
      // readable one replaces the list rather than adding to it.
      if (!content::readField(v, paths, ctx)) return;
      (m.*member).clear();
      // Paths that yield no clip are left out, so the list may be shorter than the data. Three
      // paths with one failing leave two tracks, which alternate; with two failing, the one left
      // repeats.
      for (const std::string& path : paths)
        if (audio::ClipPtr clip = audio::loadClip(m.context(), path)) (m.*member).push_back(clip);
    };
  };
  // The source and the current list and volume are not bound here: the manager finds the source on
  // creation and sets the other two when a scene loads.
  registry.type<MusicManager>("MusicManager")
      .setter("menuMusic", tracks(&MusicManager::menuMusic))
      .setter("lobbyMusic", tracks(&MusicManager::lobbyMusic))
      .setter("gameMusic", tracks(&MusicManager::gameMusic))
      .field("menuVolume", &MusicManager::menuVolume)
      .field("lobbyVolume", &MusicManager::lobbyVolume)
      .field("gameVolume", &MusicManager::gameVolume);
}

}  // namespace bh

// Sound sources and the listener for data.
#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "content/platform/register_parts.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/context_audio.h"

namespace bh::content {

void registerAudioComponents(ComponentRegistry& registry) {
  auto b = registry.type<audio::AudioSource>("AudioSource");
  b.field("volume", &audio::AudioSource::volume)
      .field("pitch", &audio::AudioSource::pitch)
      .field("loop", &audio::AudioSource::loop)
      .field("mute", &audio::AudioSource::mute)
      .field("playOnAwake", &audio::AudioSource::playOnAwake)
      .field("spatialBlend", &audio::AudioSource::spatialBlend)
      .field("minDistance", &audio::AudioSource::minDistance)
      .field("maxDistance", &audio::AudioSource::maxDistance);
  // A clip by resource path. A client made without sounds (headless runs,
  // logic tests) has no clips at all: the source stays silent without an
  // error; a path its clips do not hold is an error.
  b.setter("clip", [](audio::AudioSource& c, const Json& v, FieldContext& ctx) {
    if (!v.is_string()) return ctx.fieldError("a clip is a resource path");
    const std::string path = v.get<std::string>();
    const audio::ClipLibrary& clips = audio::audioService(c.context()).clips();
    if (clips.size() == 0) return;
    if (audio::ClipPtr clip = clips.find(path)) c.clip = std::move(clip);
    else ctx.fieldError("no sound '" + path + "'");
  });
  b.setter("rolloffMode", [](audio::AudioSource& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.rolloffMode, ctx,
                  {{"Logarithmic", audio::Rolloff::Logarithmic}, {"Linear", audio::Rolloff::Linear}});
  });
  // The mixer group by name: "Master", "Music" or "Effects".
  b.setter("outputAudioMixerGroup", [](audio::AudioSource& c, const Json& v, FieldContext& ctx) {
    if (!v.is_string()) return ctx.fieldError("a mixer group is a name");
    audio::MixerGroup* group = audio::mixerGroup(c.context(), v.get<std::string>());
    if (!group) return ctx.fieldError("no mixer group '" + v.get<std::string>() + "'");
    c.outputAudioMixerGroup = group;
  });

  registry.type<audio::AudioListener>("AudioListener");
}

}  // namespace bh::content

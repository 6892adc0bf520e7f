/*
 * Turns a song's notes and drum hits into one loop of samples. Every note is synthesised on its
 * own and mixed twice, into the stereo dry signal and, scaled by its send, into a mono feed for a
 * single shared reverb. Drums follow from a small set of prepared takes, then the reverb is added
 * and the level set. All randomness comes from the caller's generator, so the order of the draws
 * is part of the result.
 */
#include "content/audio/music/song.h"

#include <array>
#include <cmath>

#include "content/audio/synth/instruments.h"
#include "content/audio/synth/oscillator.h"
#include "content/audio/synth/reverb.h"

namespace bh::content::music {

using namespace synth;

namespace {

Mono play(Voice voice, float hz, float seconds, float velocity, Rng& rng) {
  switch (voice) {
    case Voice::Pad: return pad(hz, seconds, velocity, rng);
    case Voice::Bass: return bass(hz, seconds, velocity);
    case Voice::Pluck: return pluck(hz, seconds, velocity, rng, 0.45f);
    case Voice::Keys: return keys(hz, seconds, velocity);
    case Voice::Lead: return lead(hz, seconds, velocity);
  }
  return {};
}

// A few takes of each drum, used in turn, so repeated hits are not identical.
class DrumKit {
 public:
  explicit DrumKit(Rng& rng) {
    // Takes are made at full velocity; render scales each hit by its own velocity when mixing.
    for (std::size_t i = 0; i < kTakes; ++i) {
      kick_[i] = kick(1.0f);
      snare_[i] = snare(1.0f, rng);
      closed_[i] = hat(1.0f, false, rng);
      open_[i] = hat(1.0f, true, rng);
      shaker_[i] = shaker(1.0f, rng);
    }
  }
  const Mono& take(Drum d) {
    // One counter serves all the drums, so the take depends on a hit's place in the list: hits 0,
    // 1, 2, 3 get takes 0, 1, 2, 0.
    const std::size_t i = next_++ % kTakes;
    switch (d) {
      case Drum::Kick: return kick_[i];
      case Drum::Snare: return snare_[i];
      case Drum::HatClosed: return closed_[i];
      case Drum::HatOpen: return open_[i];
      case Drum::Shaker: return shaker_[i];
    }
    return kick_[i];
  }

 private:
  static constexpr std::size_t kTakes = 3;
  std::array<Mono, kTakes> kick_, snare_, closed_, open_, shaker_;
  std::size_t next_ = 0;
};

}  // namespace

Stereo render(const Song& song, Rng& rng) {
  const double secondsPerBeat = 60.0 / song.bpm;
  // Beat to sample index, rounded to the nearest: at 120 bpm a beat lasts 0.5 s, so beat 3 falls
  // at 1.5 * kRate.
  const auto at = [&](float beat) {
    return static_cast<std::size_t>(std::llround(beat * secondsPerBeat * kRate));
  };
  // Eight bars at 80 bpm are 32 beats of 0.75 s, a loop of 24 s.
  const std::size_t length = at(static_cast<float>(song.bars * 4));
  Stereo dry(length);
  Mono send(length, 0.0f);

  for (const Part& part : song.parts) {
    for (const Note& n : part.notes) {
      // A little human timing and touch.
      const float beat = std::max(0.0f, n.beat + rng.bipolar() * 0.008f);
      const float velocity = n.velocity * (1.0f + 0.06f * rng.bipolar());
      const Mono note = play(part.voice, midiToHz(static_cast<float>(n.midi)),
                             static_cast<float>(n.beats * secondsPerBeat), velocity, rng);
      mixInto(dry, note, at(beat), part.gain, part.pan, /*wrap*/ true);
      // The send is taken after the part's gain, so turning a part down lowers its echo equally.
      if (part.reverbSend > 0) mixInto(send, note, at(beat), part.gain * part.reverbSend, true);
    }
  }
  // Built after the notes, so a changed note list also changes the random draws behind the takes.
  DrumKit kit(rng);
  for (const Hit& h : song.drums) {
    const Mono& sound = kit.take(h.drum);
    const float pan = h.drum == Drum::HatClosed || h.drum == Drum::HatOpen ? 0.25f
                      : h.drum == Drum::Shaker                            ? -0.3f
                                                                          : 0.0f;
    mixInto(dry, sound, at(h.beat), song.drumGain * h.velocity, pan, true);
    mixInto(send, sound, at(h.beat), song.drumGain * h.velocity * song.drumReverbSend, true);
  }

  Reverb room(song.room, 0.45f, /*halfRate*/ true);
  room.addTo(dry, send, /*looped*/ true);
  // Loops of different density sound equally loud; the limiter keeps drum
  // peaks below full scale.
  normalizeRms(dry, 0.2f);
  // Has to come after the normalising, whose gain could lift peaks over the limit again.
  softLimit(dry, 0.6f, 0.95f);
  return dry;
}

}  // namespace bh::content::music

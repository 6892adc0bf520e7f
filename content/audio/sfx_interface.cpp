// Match jingles and interface sounds.
#include <cmath>

#include "content/audio/sfx.h"
#include "content/audio/synth/envelope.h"
#include "content/audio/synth/filter.h"
#include "content/audio/synth/instruments.h"
#include "content/audio/synth/oscillator.h"
#include "content/audio/synth/reverb.h"
#include "content/audio/synth/voices.h"

namespace bh::content::sfx {

using namespace synth;

namespace {

// A short blip: a sine gliding from `fromHz` to `toHz` with a fast decay.
Mono blip(float fromHz, float toHz, float decay, float length) {
  Mono out = thump(fromHz, toHz, decay * 0.5f, decay, length);
  fadeEdges(out, 0.0005f, 0.005f);
  return out;
}

void finish(Stereo& s, float room, float send) {
  Reverb reverb(room, 0.4f);
  reverb.apply(s, send, /*looped*/ false);
  fadeEdges(s.left, 0.0f, 0.05f);
  fadeEdges(s.right, 0.0f, 0.05f);
  normalize(s, 0.85f);
}

}  // namespace

Stereo purchase(Rng& rng) {
  // A bright two-note chime (a rising fifth) over a soft coin shimmer.
  Stereo out(samplesFor(1.4f));
  mixInto(out, bell(midiToHz(88), 0.9f, 0.9f), 0, 0.8f, -0.2f);                 // E6
  mixInto(out, bell(midiToHz(95), 1.0f, 1.0f), samplesFor(0.085f), 0.8f, 0.2f);  // B6
  mixInto(out, bell(midiToHz(76), 0.6f, 0.6f), samplesFor(0.085f), 0.35f, 0.0f); // E5 underneath
  for (int k = 0; k < 6; ++k)
    mixInto(out, bell(rng.range(3500, 6000), 0.12f, 0.3f), samplesFor(0.02f + 0.03f * k), 0.25f, rng.bipolar() * 0.6f);
  finish(out, 0.6f, 0.35f);
  return out;
}

Mono refused(Rng& rng) {
  // "Denied": two short buzzy tones falling a major third, low-passed so
  // they read as a refusal and not as an alarm, with a dull click on each.
  Mono out(samplesFor(0.42f), 0.0f);
  const struct {
    float hz, at, held;
  } notes[] = {{220.0f, 0.0f, 0.11f}, {174.6f, 0.15f, 0.16f}};
  for (const auto& n : notes) {
    Oscillator square(Wave::Square), saw(Wave::Saw, 0.3f);
    Adsr env({0.004f, 0.05f, 0.75f, 0.05f}, kRate);
    Biquad tone;
    tone.set(Biquad::Type::Lowpass, 1600.0f, 0.8f, kRate);
    const std::size_t start = samplesFor(n.at), held = samplesFor(n.held), length = samplesFor(n.held + 0.08f);
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
      if (i == held) env.noteOff();
      const float v = 0.6f * square.next(n.hz, kRate) + 0.4f * saw.next(n.hz * 1.005f, kRate);
      out[start + i] += tone.process(v) * env.next();
    }
    mixInto(out, click(900.0f, 0.01f, rng), start, 0.3f);
  }
  fadeEdges(out, 0.0005f, 0.02f);
  normalize(out, 0.7f);
  return out;
}

Stereo roundEnded(Rng& rng) {
  // A short fanfare: G4 C5 E5 rising into a held G5 over a C major chord.
  Stereo out(samplesFor(2.4f));
  struct N {
    int midi;
    float at, held, vel, pan;
  };
  const N motif[] = {{67, 0.0f, 0.15f, 0.8f, -0.1f}, {72, 0.18f, 0.15f, 0.85f, 0.0f},
                     {76, 0.36f, 0.15f, 0.9f, 0.1f}, {79, 0.54f, 0.9f, 1.0f, 0.0f}};
  for (const N& n : motif) mixInto(out, brass(midiToHz(n.midi), n.held, n.vel), samplesFor(n.at), 1.0f, n.pan);
  const N chord[] = {{60, 0.54f, 0.9f, 0.55f, -0.45f}, {64, 0.54f, 0.9f, 0.5f, 0.45f}, {55, 0.54f, 0.9f, 0.5f, -0.2f}};
  for (const N& n : chord) mixInto(out, brass(midiToHz(n.midi), n.held, n.vel), samplesFor(n.at), 0.7f, n.pan);
  mixInto(out, kick(0.6f), samplesFor(0.54f), 0.5f, 0.0f);
  mixInto(out, snare(0.3f, rng), samplesFor(0.54f), 0.3f, 0.0f);
  finish(out, 0.75f, 0.4f);
  return out;
}

Stereo levelUp(Rng& rng) {
  // A rising C major arpeggio with a sparkle on top.
  Stereo out(samplesFor(2.0f));
  const int notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    const float at = 0.09f * i;
    const float pan = -0.5f + 0.25f * i;
    mixInto(out, pluck(midiToHz(notes[i]), i == 4 ? 0.9f : 0.25f, 0.9f, rng, 0.7f), samplesFor(at), 0.9f, pan);
    mixInto(out, bell(midiToHz(notes[i] + 12), 0.5f, 0.4f), samplesFor(at), 0.3f, -pan);
  }
  for (int k = 0; k < 10; ++k)
    mixInto(out, bell(rng.range(4000, 7500), 0.15f, 0.25f), samplesFor(0.36f + 0.05f * k), 0.2f, rng.bipolar() * 0.8f);
  finish(out, 0.7f, 0.35f);
  return out;
}

namespace {

struct Tick {
  float fromHz, toHz, decay, length;  // the blip
  float clickHz, clickRing, clickLevel;
  float peak;
};

Mono tick(const Tick& t, Rng& rng) {
  Mono out = blip(t.fromHz, t.toHz, t.decay, t.length);
  mixInto(out, click(t.clickHz, t.clickRing, rng), 0, t.clickLevel);
  normalize(out, t.peak);
  return out;
}

}  // namespace

Mono counterTick(Rng& rng) { return tick({2100, 1900, 0.018f, 0.06f, 6000, 0.004f, 0.15f, 0.6f}, rng); }
Mono xpTick(Rng& rng) { return tick({2800, 2700, 0.014f, 0.05f, 7000, 0.003f, 0.1f, 0.5f}, rng); }
Mono buttonPress(Rng& rng) { return tick({1500, 1050, 0.03f, 0.09f, 4000, 0.005f, 0.35f, 0.65f}, rng); }

}  // namespace bh::content::sfx

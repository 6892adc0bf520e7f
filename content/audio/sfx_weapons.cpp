// Guns and the melee swing.
#include <cmath>

#include "content/audio/sfx.h"
#include "content/audio/synth/envelope.h"
#include "content/audio/synth/filter.h"
#include "content/audio/synth/reverb.h"
#include "content/audio/synth/voices.h"

namespace bh::content::sfx {

using namespace synth;

namespace {

struct ShotDesign {
  float length;
  float crack;            // level of the first few milliseconds of bright noise
  float bodyFrom, bodyTo; // low-pass sweep of the noise burst (Hz)
  float bodySweep, bodyDecay;
  float thumpFrom, thumpTo, thumpDecay, thumpLevel;
  float tailCutoff, tailDecay, tailLevel;
  float slapDelay;        // seconds to the first wall reflection
  float drive;
};

ShotDesign designFor(GunClass gun) {
  switch (gun) {
    case GunClass::Pistol:
      return {0.55f, 0.7f, 9000, 900, 0.05f, 0.09f, 170, 55, 0.09f, 0.8f, 1400, 0.35f, 0.25f, 0.047f, 2.2f};
    case GunClass::Smg:
      return {0.38f, 0.55f, 8000, 1100, 0.035f, 0.06f, 190, 70, 0.06f, 0.6f, 1600, 0.22f, 0.2f, 0.041f, 2.0f};
    case GunClass::Rifle:
      return {0.75f, 0.9f, 11000, 1200, 0.06f, 0.11f, 150, 48, 0.11f, 0.85f, 1800, 0.5f, 0.3f, 0.053f, 2.6f};
    case GunClass::Shotgun:
      return {1.1f, 0.8f, 7000, 500, 0.12f, 0.2f, 120, 38, 0.18f, 1.1f, 1000, 0.75f, 0.38f, 0.06f, 3.0f};
  }
  return designFor(GunClass::Pistol);
}

}  // namespace

Mono shot(GunClass gun, Rng& rng) {
  const ShotDesign d = designFor(gun);
  Mono out = silence(d.length);

  // The crack: a few milliseconds of bright, high-passed noise.
  {
    Biquad hp;
    hp.set(Biquad::Type::Highpass, 2500, 0.7f, kRate);
    const std::size_t n = samplesFor(0.004f);
    for (std::size_t i = 0; i < n; ++i) {
      const float fall = 1.0f - static_cast<float>(i) / n;
      out[i] += hp.process(rng.bipolar()) * d.crack * fall * fall * 1.5f;
    }
  }
  // The body: a noise burst whose low-pass closes quickly.
  mixInto(out, noiseBlast(d.bodyFrom, d.bodyTo, d.bodySweep, d.bodyDecay, d.length, rng), 0, 1.0f);
  // The low thump of the charge.
  mixInto(out, thump(d.thumpFrom, d.thumpTo, 0.03f, d.thumpDecay, d.length), 0, d.thumpLevel);
  // The tail: darker noise dying away, with a wall slap.
  {
    Mono tail = silence(d.length);
    OnePole lp1, lp2;
    lp1.setLowpass(d.tailCutoff, kRate);
    lp2.setLowpass(d.tailCutoff, kRate);
    Decay env(d.tailDecay, kRate);
    Echo slap(d.slapDelay, 0.35f);
    const std::size_t start = samplesFor(0.006f);
    for (std::size_t i = start; i < tail.size(); ++i)
      tail[i] = slap.process(lp2.lowpass(lp1.lowpass(rng.bipolar())) * env.next() * 2.5f);
    mixInto(out, tail, 0, d.tailLevel);
  }
  if (gun == GunClass::Shotgun) {
    // Several pellets leave at once: a second, lower burst thickens the blast.
    mixInto(out, noiseBlast(3000, 300, 0.15f, 0.25f, d.length, rng), samplesFor(0.003f), 0.6f);
  }
  finishEffect(out, d.drive, 0.05f, 0.9f);
  return out;
}

Mono reload(Rng& rng) {
  Mono out = silence(1.15f);
  // Magazine release.
  mixInto(out, click(3200, 0.02f, rng), samplesFor(0.05f), 0.7f);
  // Magazine sliding out.
  mixInto(out, filteredNoise(0.22f, 2.0f, rng, [](float t) { return 1500 + 6000 * t; },
                             [](float t) { return std::sin(3.14159f * t / 0.22f) * 0.35f; }),
          samplesFor(0.1f));
  // The new magazine seated: a dull knock and a latch.
  mixInto(out, thump(220, 110, 0.02f, 0.05f, 0.12f), samplesFor(0.52f), 0.6f);
  mixInto(out, click(2100, 0.03f, rng), samplesFor(0.53f), 0.9f);
  // Charging handle: slide back, then the bolt slams home.
  mixInto(out, filteredNoise(0.09f, 3.0f, rng, [](float t) { return 2500 + 12000 * t; },
                             [](float t) { return std::sin(3.14159f * t / 0.09f) * 0.4f; }),
          samplesFor(0.78f));
  mixInto(out, click(2600, 0.025f, rng), samplesFor(0.87f), 0.8f);
  mixInto(out, click(1800, 0.04f, rng), samplesFor(0.93f), 1.0f);
  mixInto(out, thump(180, 90, 0.02f, 0.04f, 0.1f), samplesFor(0.93f), 0.5f);
  finishEffect(out, 0, 0.03f, 0.85f);
  return out;
}

Mono emptyClick(Rng& rng) {
  Mono out = silence(0.12f);
  mixInto(out, click(2700, 0.015f, rng), 0, 1.0f);
  mixInto(out, click(4100, 0.008f, rng), samplesFor(0.012f), 0.4f);
  finishEffect(out, 0, 0.02f, 0.7f);
  return out;
}

Mono equip(Rng& rng) {
  Mono out = silence(0.45f);
  // Cloth and strap rustle.
  mixInto(out, filteredNoise(0.18f, 0.8f, rng, [](float t) { return 900 + 3000 * t; },
                             [](float t) { return std::sin(3.14159f * t / 0.18f) * 0.25f; }),
          0);
  // Metal sliding against metal, then the latch.
  mixInto(out, filteredNoise(0.12f, 4.0f, rng, [](float t) { return 2200 + 9000 * t; },
                             [](float t) { return std::sin(3.14159f * t / 0.12f) * 0.3f; }),
          samplesFor(0.14f));
  mixInto(out, click(2300, 0.03f, rng), samplesFor(0.28f), 0.9f);
  mixInto(out, click(3400, 0.015f, rng), samplesFor(0.31f), 0.5f);
  fadeEdges(out, 0.005f, 0.03f);
  normalize(out, 0.8f);
  return out;
}

Mono meleeSwing(Rng& rng) {
  const float length = 0.42f;
  // The air: a band of noise rising and falling with the swing's speed.
  Mono out = filteredNoise(length, 1.4f, rng,
                           [&](float t) {
                             const float s = std::sin(3.14159f * t / length);
                             return 250 + 1500 * s * s;
                           },
                           [&](float t) { return std::pow(std::sin(3.14159f * t / length), 1.6f); });
  // A low body so it sounds heavy.
  Mono body = filteredNoise(length, 0.7f, rng, [](float) { return 180.0f; },
                            [&](float t) { return std::pow(std::sin(3.14159f * t / length), 2.0f) * 0.6f; });
  mixInto(out, body, 0);
  fadeEdges(out, 0.005f, 0.02f);
  normalize(out, 0.8f);
  return out;
}

}  // namespace bh::content::sfx

#pragma once
// Pitched instruments for music and jingles. Each renders one note: `hz`,
// the held time `seconds` (release follows), and `velocity` 0..1; the
// buffer includes the release tail.
#include "content/audio/synth/rng.h"
#include "content/audio/synth/signal.h"

namespace bh::synth {

// Warm pad: detuned saws and a sub-octave through a gentle low-pass, slow swell.
Mono pad(float hz, float seconds, float velocity, Rng& rng);
// Round bass: saw and square with a plucky low-pass envelope.
Mono bass(float hz, float seconds, float velocity);
// Plucked string (Karplus-Strong): arpeggios.
Mono pluck(float hz, float seconds, float velocity, Rng& rng, float brightness = 0.5f);
// Electric piano: two-operator FM with a decaying index and a faint tine.
Mono keys(float hz, float seconds, float velocity);
// Brass: saws whose low-pass opens with the attack, with delayed vibrato.
Mono brass(float hz, float seconds, float velocity);
// Lead: saw plus square, vibrato, medium low-pass.
Mono lead(float hz, float seconds, float velocity);
// Bell: harmonic sine partials with long decays; chimes and sparkles.
Mono bell(float hz, float decaySeconds, float velocity);

// Drums.
Mono kick(float velocity);
Mono snare(float velocity, Rng& rng);
Mono hat(float velocity, bool open, Rng& rng);
Mono shaker(float velocity, Rng& rng);

}  // namespace bh::synth

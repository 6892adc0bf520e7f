#pragma once
// A tiny sequencer: songs are parts of notes on a beat grid plus a drum
// pattern, rendered into one seamless stereo loop. Notes and echoes that
// run past the end continue at the start, and the reverb's tail wraps, so
// the loop's end flows into its beginning.
#include <string>
#include <vector>

#include "content/audio/synth/rng.h"
#include "content/audio/synth/signal.h"

namespace bh::content::music {

enum class Voice { Pad, Bass, Pluck, Keys, Lead };
enum class Drum { Kick, Snare, HatClosed, HatOpen, Shaker };

struct Note {
  float beat;        // start, in beats from the loop's start
  float beats;       // held length
  int midi;          // 60 = middle C
  float velocity;    // 0..1
};

struct Part {
  Voice voice;
  float gain = 1.0f;
  float pan = 0.0f;         // -1 left … 1 right
  float reverbSend = 0.2f;
  std::vector<Note> notes;
};

struct Hit {
  float beat;
  Drum drum;
  float velocity;
};

struct Song {
  float bpm = 100;
  int bars = 8;             // of four beats
  std::vector<Part> parts;
  std::vector<Hit> drums;
  float drumGain = 1.0f;
  float drumReverbSend = 0.08f;
  float room = 0.75f;       // reverb size
};

synth::Stereo render(const Song& song, synth::Rng& rng);

Song menuSong();
Song lobbySong();
Song matchSong();

}  // namespace bh::content::music

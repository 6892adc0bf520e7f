// The three loops: the menu's calm minor theme, the lobby's easy groove and
// the match's driving beat. Each is eight bars of four beats.
#include <vector>

#include "content/audio/music/song.h"

namespace bh::content::music {

namespace {

// Chord tones from the bottom note up, as MIDI numbers.
using Chord = std::vector<int>;

// One chord per bar, held 3.9 of its 4 beats so that it lets go just before the next: bar 3 sounds
// from beat 12 to 15.9.
void sustainChords(Part& part, const std::vector<Chord>& bars, float velocity) {
  for (std::size_t bar = 0; bar < bars.size(); ++bar)
    for (int midi : bars[bar]) part.notes.push_back({bar * 4.0f, 3.9f, midi, velocity});
}

// Cycles through `pattern` (indices into the chord, +chord size = an octave
// up) every `step` beats, `octave` octaves above the chord.
void arpeggiate(Part& part, const std::vector<Chord>& bars, const std::vector<int>& pattern, float step,
                int octave, float velocity, float accent) {
  // Adding 0.5 rounds to the nearest whole number, so a quotient a hair below 16 does not lose a
  // note.
  const int perBar = static_cast<int>(4.0f / step + 0.5f);
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const Chord& c = bars[bar];
    const int size = static_cast<int>(c.size());
    for (int i = 0; i < perBar; ++i) {
      // The step count restarts with each bar, so every bar begins at the pattern's first entry.
      const int idx = pattern[static_cast<std::size_t>(i) % pattern.size()];
      // For the chord 57, 60, 64 with octave 1, index 4 gives 4 % 3 = 1 and 4 / 3 = 1, so 60 + 12
      // * 2 = 84. In a four-note chord the same index is the bottom note an octave up. Indices
      // must not be negative, and neither chord nor pattern may be empty.
      const int midi = c[static_cast<std::size_t>(idx % size)] + 12 * (octave + idx / size);
      // Every fourth step is accented: every two beats at a step of 0.5, every beat at 0.25.
      const float v = velocity * (i % 4 == 0 ? accent : 1.0f);
      part.notes.push_back({bar * 4.0f + i * step, step * 0.9f, midi, v});
    }
  }
}

// Shifts copies of the notes, so one phrase can be placed several times.
void addMelody(Part& part, float fromBeat, const std::vector<Note>& phrase) {
  for (Note n : phrase) {
    n.beat += fromBeat;
    part.notes.push_back(n);
  }
}

}  // namespace

// Leaves bars at its default of eight, which the chord list, the roots and the loops over bars all
// have to match.
Song menuSong() {
  Song s;
  s.bpm = 80;
  s.room = 0.85f;
  // Am | Fmaj7 | C | G | Am | Fmaj7 | C | E
  const std::vector<Chord> chords = {{57, 60, 64}, {53, 57, 60, 64}, {55, 60, 64}, {55, 59, 62},
                                     {57, 60, 64}, {53, 57, 60, 64}, {55, 60, 64}, {56, 59, 64}};
  // Bass notes, one per bar, in step with the chords above.
  const int roots[] = {45, 41, 48, 43, 45, 41, 48, 40};

  Part pads{Voice::Pad, 0.9f, 0.0f, 0.45f, {}};
  sustainChords(pads, chords, 0.55f);

  Part bassPart{Voice::Bass, 0.8f, 0.0f, 0.05f, {}};
  for (int bar = 0; bar < 8; ++bar) {
    bassPart.notes.push_back({bar * 4.0f, 2.4f, roots[bar], 0.7f});
    // Seven semitones up, a fifth above the root, starting 0.1 beat after the root note ends.
    bassPart.notes.push_back({bar * 4.0f + 2.5f, 1.4f, roots[bar] + 7, 0.55f});
  }

  Part arp{Voice::Pluck, 0.55f, 0.35f, 0.5f, {}};
  arpeggiate(arp, chords, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5f, 1, 0.45f, 1.2f);

  // A gentle melody on the second half.
  Part melody{Voice::Keys, 0.7f, -0.2f, 0.5f, {}};
  // Beat 16 is the start of bar 4; the last note ends at 14 + 2 = 16 beats into the phrase,
  // exactly at the loop's end.
  addMelody(melody, 16.0f,
            {{0, 1.5f, 76, 0.6f}, {1.5f, 0.5f, 74, 0.5f}, {2, 2, 72, 0.55f},
             {4, 1.5f, 72, 0.55f}, {5.5f, 0.5f, 69, 0.5f}, {6, 2, 69, 0.5f},
             {8, 1, 67, 0.5f}, {9, 1, 72, 0.55f}, {10, 2, 76, 0.6f},
             {12, 2, 71, 0.55f}, {14, 2, 68, 0.5f}});

  // The parts are copied here, so notes added to them later would not reach the song.
  s.parts = {pads, bassPart, arp, melody};
  for (int bar = 0; bar < 8; ++bar) {
    for (int e = 0; e < 8; ++e) s.drums.push_back({bar * 4.0f + e * 0.5f, Drum::Shaker, e % 2 ? 0.25f : 0.4f});
    // The first two bars have shakers alone; the kick joins from the third.
    if (bar >= 2) {
      s.drums.push_back({bar * 4.0f, Drum::Kick, 0.55f});
      s.drums.push_back({bar * 4.0f + 2.5f, Drum::Kick, 0.4f});
    }
  }
  s.drumGain = 0.8f;
  return s;
}

Song lobbySong() {
  Song s;
  s.bpm = 96;
  s.room = 0.7f;
  // Dm7 | G7 | Cmaj7 | Am7 | Dm7 | G7 | Cmaj7 | A7
  const std::vector<Chord> chords = {{57, 60, 62, 65}, {53, 59, 62, 67}, {55, 59, 60, 64}, {55, 57, 60, 64},
                                     {57, 60, 62, 65}, {53, 59, 62, 67}, {55, 59, 60, 64}, {55, 57, 61, 64}};
  const int roots[] = {38, 43, 36, 45, 38, 43, 36, 45};

  Part comp{Voice::Keys, 0.8f, -0.15f, 0.35f, {}};
  for (int bar = 0; bar < 8; ++bar)
    for (int midi : chords[static_cast<std::size_t>(bar)]) {
      comp.notes.push_back({bar * 4.0f, 1.4f, midi, 0.5f});
      // The second stab falls on beat 2.5, together with a kick.
      comp.notes.push_back({bar * 4.0f + 2.5f, 1.0f, midi, 0.4f});
    }

  Part bassPart{Voice::Bass, 0.9f, 0.0f, 0.05f, {}};
  for (int bar = 0; bar < 8; ++bar) {
    const int r = roots[bar];
    // The modulo makes the last bar lead into the first bar's root, as the loop repeats.
    const int next = roots[(bar + 1) % 8];
    bassPart.notes.push_back({bar * 4.0f, 0.9f, r, 0.8f});
    bassPart.notes.push_back({bar * 4.0f + 1.5f, 0.4f, r + 12, 0.55f});
    bassPart.notes.push_back({bar * 4.0f + 2.0f, 0.9f, r + 7, 0.7f});
    // A semitone from the next root, on the side the line comes from: 38 going to 43 plays 42, and
    // 43 going to 36 plays 37.
    bassPart.notes.push_back({bar * 4.0f + 3.5f, 0.4f, next + (next > r ? -1 : 1), 0.6f});  // lead into the next root
  }

  Part pads{Voice::Pad, 0.45f, 0.0f, 0.5f, {}};
  sustainChords(pads, chords, 0.4f);

  Part melody{Voice::Pluck, 0.6f, 0.3f, 0.4f, {}};
  const std::vector<Note> phrase = {{0.5f, 0.5f, 69, 0.6f}, {1, 0.5f, 72, 0.55f}, {1.5f, 1, 74, 0.6f},
                                    {3, 0.5f, 72, 0.5f},    {3.5f, 0.5f, 71, 0.5f}, {4.5f, 0.5f, 67, 0.55f},
                                    {5, 1.5f, 71, 0.55f},   {7, 1, 74, 0.5f}};
  addMelody(melody, 4.0f, phrase);
  // Sixteen beats after the first time, over the same two chords, so the phrase fits unchanged.
  addMelody(melody, 20.0f, phrase);

  s.parts = {comp, bassPart, pads, melody};
  for (int bar = 0; bar < 8; ++bar) {
    const float b = bar * 4.0f;
    s.drums.push_back({b, Drum::Kick, 0.8f});
    s.drums.push_back({b + 1.5f, Drum::Kick, 0.45f});
    s.drums.push_back({b + 2.5f, Drum::Kick, 0.65f});
    s.drums.push_back({b + 1, Drum::Snare, 0.6f});
    s.drums.push_back({b + 3, Drum::Snare, 0.65f});
    for (int e = 0; e < 8; ++e) s.drums.push_back({b + e * 0.5f, Drum::HatClosed, e % 2 ? 0.35f : 0.55f});
    if (bar % 2 == 1) s.drums.push_back({b + 3.5f, Drum::HatOpen, 0.35f});
  }
  s.drumGain = 0.75f;
  return s;
}

Song matchSong() {
  Song s;
  s.bpm = 128;
  s.room = 0.6f;
  // Em | C | G | D | Em | C | D | B7
  const std::vector<Chord> chords = {{52, 55, 59}, {48, 52, 55}, {50, 55, 59}, {50, 54, 57},
                                     {52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {51, 54, 57, 59}};
  const int roots[] = {40, 36, 43, 38, 40, 36, 38, 35};

  Part bassPart{Voice::Bass, 0.95f, 0.0f, 0.03f, {}};
  for (int bar = 0; bar < 8; ++bar) {
    const int r = roots[bar];
    // Semitones above the root for the eight half-beats: bar 0, with root 40, plays 40 40 52 40 40
    // 52 40 47.
    const int pattern[] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) bassPart.notes.push_back({bar * 4.0f + e * 0.5f, 0.42f, r + pattern[e], e % 2 ? 0.65f : 0.85f});
  }

  Part pads{Voice::Pad, 0.5f, 0.0f, 0.4f, {}};
  sustainChords(pads, chords, 0.4f);

  Part arp{Voice::Pluck, 0.45f, 0.3f, 0.3f, {}};
  // Sixteen quarter-beat notes a bar, so the eight-entry pattern runs twice. Index 3 is the root
  // an octave up on the triads but the fourth chord tone on the closing B7.
  arpeggiate(arp, chords, {0, 1, 2, 1, 3, 2, 1, 2}, 0.25f, 1, 0.35f, 1.3f);

  Part melody{Voice::Lead, 0.55f, -0.2f, 0.35f, {}};
  addMelody(melody, 16.0f,
            {{0, 1, 71, 0.7f}, {1, 1, 76, 0.75f}, {2, 1, 78, 0.7f}, {3, 1, 79, 0.75f},
             {4, 2, 76, 0.7f}, {6, 1, 79, 0.7f}, {7, 1, 81, 0.75f},
             {8, 1.5f, 83, 0.8f}, {9.5f, 0.5f, 81, 0.65f}, {10, 2, 79, 0.7f},
             {12, 1, 78, 0.7f}, {13, 1, 75, 0.7f}, {14, 2, 71, 0.7f}});

  s.parts = {bassPart, pads, arp, melody};
  for (int bar = 0; bar < 8; ++bar) {
    const float b = bar * 4.0f;
    for (int q = 0; q < 4; ++q) s.drums.push_back({b + q, Drum::Kick, q % 2 ? 0.8f : 0.95f});
    s.drums.push_back({b + 1, Drum::Snare, 0.8f});
    s.drums.push_back({b + 3, Drum::Snare, 0.85f});
    for (int x = 0; x < 16; ++x) {
      // Skips x = 2, 6, 10 and 14, the half-beats where the loop below puts the open hat, which
      // leaves twelve closed hats a bar.
      if (x % 4 == 2) continue;  // the open hat's place
      s.drums.push_back({b + x * 0.25f, Drum::HatClosed, x % 2 ? 0.25f : 0.45f});
    }
    for (int q = 0; q < 4; ++q) s.drums.push_back({b + q + 0.5f, Drum::HatOpen, 0.3f});
    // Four quarter-beat snares from beat 3 of the last bar, rising 0.45, 0.57, 0.69, 0.81, on top
    // of the regular snare there.
    if (bar == 7)  // a fill leading back to the top
      for (int x = 0; x < 4; ++x) s.drums.push_back({b + 3 + x * 0.25f, Drum::Snare, 0.45f + 0.12f * x});
  }
  s.drumGain = 0.8f;
  return s;
}

}  // namespace bh::content::music

// Start-up cost of making every game sound in memory.
#include <benchmark/benchmark.h>

#include "content/audio/music/song.h"
#include "content/audio/sound_bank.h"

namespace {

void BM_GenerateGameSounds(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::size_t samples = 0;
  for (auto _ : state) {
    auto sounds = bh::content::generateGameSounds(1, threads);
    // Reset in each iteration, so the counter shows the samples of one full set and not a sum over
    // iterations.
    samples = 0;
    for (const auto& s : sounds) samples += s.clip->samples().size();
    benchmark::DoNotOptimize(sounds);
  }
  state.counters["samples"] = static_cast<double>(samples);
}
// Real time is measured because the work is spread over worker threads, which the main thread's
// CPU time would miss.
BENCHMARK(BM_GenerateGameSounds)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSong(benchmark::State& state) {
  using namespace bh::content::music;
  // The songs are composed outside the timed loop; the argument 0 to 2 picks one and its label.
  const Song songs[] = {menuSong(), lobbySong(), matchSong()};
  const Song& song = songs[state.range(0)];
  for (auto _ : state) {
    // A fresh generator with the same seed makes every iteration render from the same random
    // sequence.
    bh::synth::Rng rng(1);
    benchmark::DoNotOptimize(render(song, rng));
  }
  state.SetLabel(state.range(0) == 0 ? "menu" : state.range(0) == 1 ? "lobby" : "match");
}
BENCHMARK(BM_RenderSong)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

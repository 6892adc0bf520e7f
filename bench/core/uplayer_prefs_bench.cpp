// Cost of one UPlayerPrefs read and one write through a client context into
// its encrypted store (a scratch folder in /tmp).
#include <benchmark/benchmark.h>

#include "core/client_stores.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"

namespace {

using bh::List;
using bh::UPlayerPrefs;

// A context with its stores opened in a scratch folder and filled before timing starts. dir is
// declared before context, so the folder is there first and is destroyed only after the context.
struct Client {
  Client() {
    context.log().setEcho(false);
    bh::openClientStores(context, dir.path());
    // A store the size of a played install: settings plus per-weapon choices.
    for (int i = 0; i < 60; ++i) UPlayerPrefs::SetInt(context, "setting_" + std::to_string(i), i);
    // Two entries per weapon, so the size of the store grows with the weapon list.
    for (auto weapon : List::weaponSKUs) {
      UPlayerPrefs::SetInt(context, List::sightKey(weapon), 1);
      UPlayerPrefs::SetInt(context, List::camoKey(weapon), 2);
    }
  }
  bh::store::ScratchDir dir{"bench-uprefs"};
  bh::engine::GameContext context{"bench"};
};

void BM_UPlayerPrefsGetInt(benchmark::State& state) {
  Client client;
  // "setting_31" is one of the 60 keys written by Client, so this is a read that finds its value.
  for (auto _ : state) benchmark::DoNotOptimize(UPlayerPrefs::GetInt(client.context, "setting_31"));
}

void BM_UPlayerPrefsGetString(benchmark::State& state) {
  Client client;
  // Written once outside the loop, so that only reads are timed and the key is present.
  UPlayerPrefs::SetString(client.context, "player_name", "Rivet the Unbolted");
  for (auto _ : state) benchmark::DoNotOptimize(UPlayerPrefs::GetString(client.context, "player_name"));
}

void BM_UPlayerPrefsGetAbsent(benchmark::State& state) {
  Client client;
  // Nothing writes this key, so the loop times the lookup that finds nothing.
  for (auto _ : state) benchmark::DoNotOptimize(UPlayerPrefs::GetInt(client.context, "never_written"));
}

void BM_UPlayerPrefsSetInt(benchmark::State& state) {
  Client client;
  std::int32_t xp = 0;
  // The value goes up each time, so no write repeats the stored value, unlike in the string
  // benchmark below.
  for (auto _ : state) UPlayerPrefs::SetInt(client.context, List::total_xp_key, ++xp);
}

void BM_UPlayerPrefsSetString(benchmark::State& state) {
  Client client;
  // The first pass creates the entry; the later ones write the same text over it.
  for (auto _ : state) UPlayerPrefs::SetString(client.context, "player_name", "Rivet the Unbolted");
}

BENCHMARK(BM_UPlayerPrefsGetInt);
BENCHMARK(BM_UPlayerPrefsGetString);
BENCHMARK(BM_UPlayerPrefsGetAbsent);
BENCHMARK(BM_UPlayerPrefsSetInt);
BENCHMARK(BM_UPlayerPrefsSetString);

}  // namespace

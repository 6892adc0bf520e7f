// Cost of one preference read and one write, in the encrypted store and the
// plain one, and of the shop store's balance read (shown by menus each fixed
// step). Files live in a scratch folder on the same disk as /tmp.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/plain_prefs.h"
#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"

namespace {

using namespace bh::store;

void quiet(Severity, std::string_view) {}

template <class Store>
void BM_PrefsReadInt(benchmark::State& state) {
  ScratchDir dir("bench-prefs");
  Store store(dir.path(), quiet);
  for (int i = 0; i < 200; ++i) store.setInt("setting_" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("setting_117"));
}

template <class Store>
void BM_PrefsWriteInt(benchmark::State& state) {
  ScratchDir dir("bench-prefs");
  Store store(dir.path(), quiet);
  std::int32_t value = 0;
  for (auto _ : state) store.setInt("total_xp", ++value);
}

void BM_ShopBalance(benchmark::State& state) {
  ScratchDir dir("bench-shop");
  ShopStore shop(dir.path(), ShopCatalogue::standard(), quiet);
  shop.add("coins", 1000);
  for (auto _ : state) benchmark::DoNotOptimize(shop.balance("coins"));
}

void BM_ShopAdd(benchmark::State& state) {
  ScratchDir dir("bench-shop");
  ShopStore shop(dir.path(), ShopCatalogue::standard(), quiet);
  for (auto _ : state) shop.add("coins", 1);
}

BENCHMARK(BM_PrefsReadInt<EncryptedPrefs>);
BENCHMARK(BM_PrefsWriteInt<EncryptedPrefs>);
BENCHMARK(BM_PrefsReadInt<PlainPrefs>);
BENCHMARK(BM_PrefsWriteInt<PlainPrefs>);
BENCHMARK(BM_ShopBalance);
BENCHMARK(BM_ShopAdd);

}  // namespace

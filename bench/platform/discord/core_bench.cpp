// What presence costs a frame: the usual frame without Discord (no attempt
// due), one connection attempt over every socket path, and reassembling a
// frame that arrives in small pieces.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/discord/core.h"
#include "platform/engine/log.h"

namespace {

using namespace bh::discord;

struct EmptyFolder {
  EmptyFolder() {
    std::string pattern = "/tmp/bhdb-XXXXXX";
    path = ::mkdtemp(pattern.data());
  }
  ~EmptyFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

std::unique_ptr<Core> makeCore(bh::engine::Log& log, const std::string& folder, double retry) {
  CoreOptions o;
  o.clientId = "1";
  o.retrySeconds = retry;
  o.socketPaths = socketPathsIn({folder});
  return Core::create(o, log);
}

void BM_FrameWithoutClient(benchmark::State& state) {
  EmptyFolder folder;
  bh::engine::Log log("bench");
  log.setEcho(false);
  auto core = makeCore(log, folder.path, 10.0);
  double now = 0;
  core->runCallbacks(now);  // the first attempt; the next is 10 s away
  for (auto _ : state) {
    now += 1e-6;
    core->runCallbacks(now);
  }
}
BENCHMARK(BM_FrameWithoutClient);

void BM_ConnectAttemptOverEveryPath(benchmark::State& state) {
  EmptyFolder folder;
  bh::engine::Log log("bench");
  log.setEcho(false);
  auto core = makeCore(log, folder.path, 0.0);
  double now = 0;
  for (auto _ : state) core->runCallbacks(now += 1.0);
  state.counters["paths"] = static_cast<double>(socketPathsIn({folder.path}).size());
}
BENCHMARK(BM_ConnectAttemptOverEveryPath);

void BM_FrameInSixteenBytePieces(benchmark::State& state) {
  const std::string frame = encodeFrame(Opcode::Frame, std::string(1024, 'x'));
  FrameReader reader;
  for (auto _ : state) {
    for (size_t i = 0; i < frame.size(); i += 16) reader.feed(frame.data() + i, std::min<size_t>(16, frame.size() - i));
    benchmark::DoNotOptimize(reader.next());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_FrameInSixteenBytePieces);

}  // namespace

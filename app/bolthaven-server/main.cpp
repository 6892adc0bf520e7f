// bolthaven-server: the multiplayer service as a process.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/net/codec.h"
#include "server/server.h"

namespace {
// Set by the signal handler, read by the main loop: the one thing a handler may touch.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void onStopSignal(int sig) { gStopSignal = sig; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bolthaven multiplayer service: lobby, rooms and relays over ENet"};
  bh::server::ServerConfig config;
  std::string logLevel = "info";
  bool printProtocol = false;
  app.add_option("--port", config.port, "UDP port to listen on (0: any free port)")->capture_default_str();
  app.add_option("--bind", config.bindAddress, "address to bind")->capture_default_str();
  app.add_option("--max-peers", config.maxPeers, "most clients connected at once")->capture_default_str()->check(CLI::Range(1, 4000));
  app.add_option("--max-peers-per-address", config.maxPeersPerAddress,
                 "most connections from one IP address (0: no limit)")->capture_default_str();
  app.add_option("--max-half-open-per-address", config.maxHalfOpenPerAddress,
                 "most connection handshakes under way from one IP address (0: no limit)")->capture_default_str();
  app.add_option("--half-open-timeout", config.halfOpenTimeoutMs,
                 "milliseconds before an unacknowledged handshake is given up")->capture_default_str()->check(CLI::Range(100, 60000));
  app.add_option("--peer-timeout", config.peerTimeoutMs,
                 "milliseconds of silence after which a client is gone")->capture_default_str()->check(CLI::Range(100, 600000));
  app.add_option("--ping-interval", config.pingIntervalMs,
                 "milliseconds of quiet after which a client is pinged")->capture_default_str()->check(CLI::Range(10, 60000));
  app.add_option("--max-rooms", config.maxRooms, "most rooms at once")->capture_default_str()->check(CLI::Range(1, 1000000));
  app.add_option("--send-rate", config.sendRate, "state-stream writes per second the clients use")->capture_default_str()->check(CLI::Range(1, 100));
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();
  app.add_option("--counters-interval", config.countersIntervalSeconds, "seconds between counters lines (0: none)")->capture_default_str();
  app.add_option("--fault-loss", config.faults.lossPercent, "drop this percentage of received datagrams")->check(CLI::Range(0.0, 100.0));
  app.add_option("--fault-latency", config.faults.latencyMs, "delay received datagrams by this many milliseconds")->check(CLI::Range(0.0, 10000.0));
  app.add_option("--fault-jitter", config.faults.jitterMs, "vary the delay by up to this many milliseconds")->check(CLI::Range(0.0, 10000.0));
  app.add_option("--fault-duplicate", config.faults.duplicatePercent, "deliver this percentage twice")->check(CLI::Range(0.0, 100.0));
  app.add_option("--fault-reorder", config.faults.reorderPercent, "hold back this percentage so later ones overtake")->check(CLI::Range(0.0, 100.0));
  app.add_option("--data-dir", config.dataDir, "folder of the leaderboards (leaderboards.db); none: kept in memory only");
  app.add_flag("--print-protocol", printProtocol, "print the message table (Markdown) and exit");
  CLI11_PARSE(app, argc, argv);

  if (printProtocol) {
    std::fputs(bh::net::describeProtocol().c_str(), stdout);
    return 0;
  }
  if (!bh::server::parseLogLevel(logLevel, config.logLevel)) {
    std::fprintf(stderr, "--log-level: unknown level '%s'\n", logLevel.c_str());
    return 2;
  }
  config.name = "bolthaven-server";

  bh::server::Server server(config);
  std::string error;
  if (!server.start(error)) {
    std::fprintf(stderr, "bolthaven-server: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  while (!gStopSignal) server.poll(5);
  server.stop(gStopSignal == SIGINT ? "the server was interrupted by its operator" : "the server is shutting down");
  return 0;
}

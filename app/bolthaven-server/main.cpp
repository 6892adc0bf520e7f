// bolthaven-server: the multiplayer service as a process.
#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>

#include "platform/net/codec.h"
#include "server/metrics_http.h"
#include "server/redis_room_directory.h"
#include "server/seat_reservation.h"
#include "server/server.h"

namespace {
// Set by the signal handlers, read by the main loop: the one thing a handler may touch.
volatile std::sig_atomic_t gInterrupted = 0;
// A count, not a flag, because the main loop treats the first SIGTERM and the second differently.
volatile std::sig_atomic_t gTerminations = 0;
// The handlers only store to these variables; the actual work waits for the main loop's next pass.
extern "C" void onInterrupt(int) { gInterrupted = 1; }
extern "C" void onTerminate(int) { gTerminations = gTerminations + 1; }

// "HOST:PORT" with a port of 1..65535 (0 allowed when `anyPort`).
bool splitHostPort(const std::string& text, std::string& host, int& port, bool anyPort) {
  // The last colon separates the port, so a host may contain colons itself: "::1:9000" gives "::1"
  // and 9000. A colon at either end is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string digits = text.substr(colon + 1);
  // At most five digits, so stoi cannot overflow; 99999 passes here and fails the range check.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  // The port is written before its range is checked, the host only on success, so callers must not
  // use either after a false result.
  port = std::stoi(digits);
  if (port > 65535 || (port == 0 && !anyPort)) return false;
  host = text.substr(0, colon);
  return true;
}
}  // namespace

// Checks the whole configuration before it opens anything, then starts the server and the optional
// metrics endpoint, and polls until a signal or a finished drain ends the loop. Bad options return
// 2, a failed start returns 1.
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
  std::string logFormat = "text";
  app.add_option("--log-format", logFormat, "text, or json (one object a line: time, level, logger, process, msg)")->capture_default_str();
  // The exact word "memory" keeps the directory inside this process; any other value has to parse
  // as a Redis URL.
  std::string directoryUrl = "memory";
  std::string publicAddress, keyFile, metrics;
  int directoryTtlMs = 3000;
  app.add_option("--directory", directoryUrl,
                 "room directory: memory (this process alone) or redis://HOST:PORT[/DB] shared by several processes")
      ->capture_default_str();
  app.add_option("--public-address", publicAddress,
                 "HOST:PORT where players reach this process (needed with a Redis directory)");
  app.add_option("--directory-ttl", directoryTtlMs,
                 "milliseconds after which a silent process's rooms leave the directory")
      ->capture_default_str()->check(CLI::Range(300, 600000));
  app.add_option("--reservation-key-file", keyFile,
                 "file of at least 32 secret bytes shared by every process; signs the seat reservations of redirected players");
  app.add_option("--reservation-ttl", config.reservationTtlMs,
                 "milliseconds a redirected player has to reach the process that hosts its room")
      ->capture_default_str()->check(CLI::Range(500, 600000));
  app.add_option("--metrics", metrics, "HOST:PORT to serve /metrics (Prometheus text) and /health over HTTP");
  app.add_option("--drain-timeout", config.drainSeconds,
                 "seconds a SIGTERM waits for the rooms to empty before the server stops")
      ->capture_default_str()->check(CLI::Range(0, 86400));
  app.set_config("--config", "", "read options from an INI/TOML file (key = value, names as the long options)");
  app.add_flag("--print-protocol", printProtocol, "print the message table (Markdown) and exit");
  CLI11_PARSE(app, argc, argv);

  // Comes before the other checks, so the table is printed without needing a usable configuration.
  if (printProtocol) {
    std::fputs(bh::net::describeProtocol().c_str(), stdout);
    return 0;
  }
  // The level and format are read as text and converted here, so a wrong name ends the program
  // with a message that repeats it.
  if (!bh::server::parseLogLevel(logLevel, config.logLevel)) {
    std::fprintf(stderr, "--log-level: unknown level '%s'\n", logLevel.c_str());
    return 2;
  }
  if (!bh::server::parseLogFormat(logFormat, config.logFormat)) {
    std::fprintf(stderr, "--log-format: unknown format '%s' (text or json)\n", logFormat.c_str());
    return 2;
  }
  config.name = "bolthaven-server";

  std::string metricsHost;
  int metricsPort = 0;
  // Port 0 is accepted here, since the port actually opened is logged further down.
  if (!metrics.empty() && !splitHostPort(metrics, metricsHost, metricsPort, true)) {
    std::fprintf(stderr, "--metrics wants HOST:PORT, not '%s'\n", metrics.c_str());
    return 2;
  }
  config.processId = bh::server::makeProcessId();
  // Stays null with the memory directory, and config.directory is then not assigned.
  std::shared_ptr<bh::server::RoomDirectory> directory;
  std::string directoryLine = "room directory: memory (this process alone)";
  if (directoryUrl != "memory") {
    bh::server::RedisDirectorySettings redis;
    std::string error;
    if (!bh::server::parseRedisUrl(directoryUrl, redis, error)) {
      std::fprintf(stderr, "--directory: %s\n", error.c_str());
      return 2;
    }
    std::string host;
    int port = 0;
    // Port 0 is refused because other processes hand this address to players. The split parts
    // serve only as a check; the text itself is passed on.
    if (publicAddress.empty() || !splitHostPort(publicAddress, host, port, false)) {
      std::fprintf(stderr, "--public-address HOST:PORT is needed with a shared directory: it is where other "
                           "processes send this one's players\n");
      return 2;
    }
    if (keyFile.empty()) {
      std::fprintf(stderr, "--reservation-key-file is needed with a shared directory: every process signs and "
                           "checks redirected players' seat reservations with it\n");
      return 2;
    }
    // The key is loaded before the server starts, so an unusable file ends the program instead of
    // showing up at the first redirected player.
    auto key = bh::server::ReservationKey::fromFile(keyFile, error);
    if (!key) {
      std::fprintf(stderr, "--reservation-key-file: %s\n", error.c_str());
      return 2;
    }
    config.reservationKey = std::make_shared<const bh::server::ReservationKey>(*key);
    struct stat keyStat {};
    // Any permission bit for group or others triggers the warning: mode 0640 does, 0600 does not.
    // It is only a warning, and startup continues.
    if (stat(keyFile.c_str(), &keyStat) == 0 && (keyStat.st_mode & (S_IRWXG | S_IRWXO)) != 0)
      std::fprintf(stderr, "bolthaven-server: warning: %s can be read by other users; chmod 600 it\n", keyFile.c_str());
    // The directory must carry the same process id as the server's own configuration, so it is
    // copied from there, not made a second time.
    redis.processId = config.processId;
    redis.publicAddress = publicAddress;
    redis.ttlMs = directoryTtlMs;
    directory = bh::server::makeRedisRoomDirectory(redis);
    config.directory = directory;
    // The line for the log is built from redactedRedisUrl's result and not from the URL as it was
    // given.
    directoryLine = "room directory: " + bh::server::redactedRedisUrl(redis) + " as process " + config.processId +
                    ", players reach it at " + publicAddress;
  }

  // Constructed last, when the key, the directory and the process id are all in the configuration.
  bh::server::Server server(config);
  std::string error;
  if (!server.start(error)) {
    std::fprintf(stderr, "bolthaven-server: %s\n", error.c_str());
    return 1;
  }
  bh::server::MetricsEndpoint endpoint;
  if (!metrics.empty()) {
    if (!endpoint.start(metricsHost, metricsPort, error)) {
      std::fprintf(stderr, "bolthaven-server: %s\n", error.c_str());
      return 1;
    }
    // Published once right away, so the endpoint has a status before the main loop makes its first
    // pass.
    endpoint.publish(server.status());
  }
  server.note(directoryLine);
  if (!metrics.empty()) server.note("metrics on http://" + metricsHost + ":" + std::to_string(endpoint.port()) + "/metrics and /health");
  // Installed only after startup has succeeded; until then both signals keep their default action
  // and end the process at once.
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onTerminate);
  // Already due, so the first pass through the loop publishes again.
  auto nextPublish = std::chrono::steady_clock::now();
  // SIGINT ends the loop on its next check. The first SIGTERM lets it go on while the rooms empty,
  // and a second one ends it without waiting any longer.
  while (!gInterrupted && gTerminations < 2) {
    server.poll(5);
    // The check for draining() keeps later passes from starting the drain again, since the count
    // stays at 1.
    if (gTerminations == 1 && !server.draining()) server.beginDrain(config.drainSeconds);
    if (server.drained()) break;
    if (!metrics.empty() && std::chrono::steady_clock::now() >= nextPublish) {
      endpoint.publish(server.status());
      // Counted from now and not from the previous due time, so a slow pass is not followed by
      // several publications in a row.
      nextPublish = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    }
  }
  // The endpoint still answers at this point, so it gets the state the loop ended with.
  if (!metrics.empty()) endpoint.publish(server.status());
  // The reason depends on SIGINT alone: if both signals arrived, the text is the one about the
  // operator.
  server.stop(gInterrupted ? "the server was interrupted by its operator" : "the server is shutting down");
  endpoint.stop();
  return 0;
}

// bolthaven-loadtest: bots with the traffic of real matches against a
// server, optionally compared with a bare ENet fan-out relay in the same run.
// Prints progress on stderr and, last, one JSON line on stdout.
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/bolthaven-loadtest/load.h"
#include "server/server.h"

namespace {

// The service on a thread of this process (when no --server is given), with
// the CPU time its thread used.
struct LocalServer {
  // After start() succeeds, the thread below does the polling and stopping; the destructor joins
  // it before this member is destroyed.
  std::unique_ptr<bh::server::Server> server;
  std::thread thread;
  std::atomic<bool> stop{false};
  // Refreshed after every poll, so another thread reads a value at most about one poll old.
  std::atomic<double> cpu{0};
  bool start(size_t peers, const bh::load::LoadOptions& o, std::string& error) {
    bh::server::ServerConfig c;
    // Any free port; main reads the real one back once the server has started.
    c.port = 0;
    c.maxPeers = peers;
    // A room has at least one client, so there can never be more rooms than peers.
    c.maxRooms = peers;
    // Every bot comes from this machine's one address.
    c.maxPeersPerAddress = 0;
    c.maxHalfOpenPerAddress = 0;
    c.faults = o.faults;
    c.peerTimeoutMs = o.serverPeerTimeoutMs;
    c.logLevel = bh::server::LogLevel::Warning;
    server = std::make_unique<bh::server::Server>(c);
    // Done on the caller's thread, so a failure is reported directly and no thread is left to
    // join.
    if (!server->start(error)) return false;
    thread = std::thread([this] {
      // threadCpuSeconds measures the thread that calls it, so both readings have to be taken in
      // here.
      const double start = bh::load::threadCpuSeconds();
      while (!stop) {
        server->poll(1);
        cpu = bh::load::threadCpuSeconds() - start;
      }
      server->stop();
    });
    return true;
  }
  ~LocalServer() {
    // Runs on every way out of main, also when start() was never called or failed; then there is
    // no thread to join.
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

}  // namespace

// Returns 2 for unusable arguments and 1 when the in-process server or the relay cannot start.
// Lost messages and errors do not change the exit code: they are reported in the JSON line.
int main(int argc, char** argv) {
  CLI::App app{"Load test for bolthaven-server"};
  bh::load::LoadOptions o;
  std::string server;
  bool baseline = false;
  app.add_option("--server", server, "HOST:PORT of a running server (default: one in this process)");
  std::string servers;
  app.add_option("--servers", servers,
                 "HOST:PORT,HOST:PORT,... of several processes of one service: the rooms are spread over them")
      ->excludes("--server");
  app.add_option("--rooms", o.rooms, "rooms (over every --servers process)")->capture_default_str()->check(CLI::Range(1, 12000));
  app.add_option("--clients-per-room", o.clientsPerRoom, "clients in each room")->capture_default_str()->check(CLI::Range(1, 32));
  app.add_option("--seconds", o.seconds, "length of the traffic phase")->capture_default_str()->check(CLI::Range(1.0, 3600.0));
  app.add_option("--threads", o.threads, "bot threads")->capture_default_str()->check(CLI::Range(1, 64));
  app.add_option("--robots", o.robots, "robots each master streams")->capture_default_str()->check(CLI::Range(0, 64));
  app.add_flag("--baseline", baseline, "also run the same traffic through a bare ENet fan-out relay");
  // The server's own fault options, applied to what every bot (and the
  // in-process server) receives; a --server is started with its own.
  app.add_option("--fault-loss", o.faults.lossPercent, "drop this percentage of received datagrams")->check(CLI::Range(0.0, 100.0));
  app.add_option("--fault-latency", o.faults.latencyMs, "delay received datagrams by this many milliseconds")->check(CLI::Range(0.0, 10000.0));
  app.add_option("--fault-jitter", o.faults.jitterMs, "vary the delay by up to this many milliseconds")->check(CLI::Range(0.0, 10000.0));
  app.add_option("--fault-duplicate", o.faults.duplicatePercent, "deliver this percentage twice")->check(CLI::Range(0.0, 100.0));
  app.add_option("--fault-reorder", o.faults.reorderPercent, "hold back this percentage so later ones overtake")->check(CLI::Range(0.0, 100.0));
  app.add_option("--peer-timeout", o.serverPeerTimeoutMs,
                 "milliseconds of silence after which the in-process server drops a bot")
      ->capture_default_str()->check(CLI::Range(100, 600000));
  CLI11_PARSE(app, argc, argv);

  // Splits at the last colon and leaves host and port untouched on failure. The limit of five
  // digits keeps stoi within range; 70000 gets that far and is then refused by the port check.
  auto parseAddress = [](const std::string& text, std::string& host, uint16_t& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int p = std::stoi(digits);
    if (p < 1 || p > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(p);
    return true;
  };
  // Using <= makes a trailing comma yield one more, empty piece, which is refused. For "a:1,b:2"
  // the pieces start at 0 and 4, and the loop ends with at = 8.
  for (size_t at = 0; !servers.empty() && at <= servers.size();) {
    const size_t comma = std::min(servers.find(',', at), servers.size());
    std::string host;
    uint16_t port = 0;
    if (!parseAddress(servers.substr(at, comma - at), host, port)) {
      std::fprintf(stderr, "--servers wants HOST:PORT,HOST:PORT,...\n");
      return 2;
    }
    o.servers.emplace_back(host, port);
    at = comma + 1;
  }
  const size_t peers = static_cast<size_t>(o.rooms) * o.clientsPerRoom;
  const size_t processes = std::max<size_t>(1, o.servers.size());
  // The limit grows with the number of processes: three of them allow 12000 clients. Without
  // --servers it is 4000.
  if (peers > 4000 * processes) {
    std::fprintf(stderr, "at most 4000 clients a server process (ENet's peer limit)\n");
    return 2;
  }
  LocalServer local;
  if (server.empty() && o.servers.empty()) {
    std::string error;
    // The server gets eight peer slots more than there are bots.
    if (!local.start(peers + 8, o, error)) {
      std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
      return 1;
    }
    o.host = "127.0.0.1";
    // The bots connect to the port the system picked, available only after start().
    o.port = local.server->port();
  } else if (!server.empty() && !parseAddress(server, o.host, o.port)) {
    std::fprintf(stderr, "--server wants HOST:PORT\n");
    return 2;
  }

  std::fprintf(stderr, "service: %d rooms x %d clients for %.0f s on %zu process(es)\n", o.rooms, o.clientsPerRoom,
               o.seconds, processes);
  double cpuAtStart = 0, serverCpu = 0;
  // runLoad calls these hooks on this thread, so plain doubles are enough. The difference covers
  // the traffic phase alone, without setup and drain.
  o.onTrafficStart = [&] { cpuAtStart = local.cpu.load(); };
  o.onTrafficEnd = [&] { serverCpu = local.cpu.load() - cpuAtStart; };
  const bh::load::LoadResult r = bh::load::runLoad(o);

  bh::load::LoadResult b;
  double relayCpu = 0;
  if (baseline) {
    // The relay is started after the service run has finished, so the two loads do not overlap.
    bh::load::BareRelay relay;
    std::string error;
    if (!relay.start(0, peers + 8, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "bare relay: the same traffic\n");
    // The copy keeps rooms, rates and faults the same. Its server list is ignored, because a bare
    // bot connects to host and port, and the hooks are replaced to read the relay's CPU time.
    bh::load::LoadOptions bo = o;
    bo.bare = true;
    bo.host = "127.0.0.1";
    bo.port = relay.port();
    double relayAtStart = 0;
    bo.onTrafficStart = [&] { relayAtStart = relay.cpuSeconds(); };
    bo.onTrafficEnd = [&] { relayCpu = relay.cpuSeconds() - relayAtStart; };
    b = bh::load::runLoad(bo);
    relay.stop();
  }

  // Guards the divisions below; the per-client figures are guarded the same way.
  const double s = r.seconds > 0 ? r.seconds : 1;
  // The object is printed in pieces: this one leaves it open, each optional part starts with its
  // own comma, and the last printf closes it. Per-client figures divide by all clients, including
  // those that never got ready.
  std::printf("{\"rooms\":%d,\"clients\":%d,\"msgs_in_per_s\":%.0f,\"msgs_out_per_s\":%.0f,\"p50_ms\":%.3f,\"p99_ms\":%.3f,"
              "\"down_bytes_per_client_per_s\":%.0f,\"down_datagrams_per_client_per_s\":%.1f,\"up_bytes_per_client_per_s\":%.0f,\"reliable_sent\":%llu,\"reliable_once\":%llu,\"reliable_duplicated\":%llu,"
              "\"reliable_out_of_order\":%llu,\"reliable_lost\":%llu,\"bots_never_in_room\":%d,\"reconnects\":%d,\"errors\":%llu",
              r.rooms, r.clients, r.messagesSent / s, r.messagesReceived / s, r.p50Ms, r.p99Ms,
              r.bytesDown / s / std::max(1, r.clients), r.datagramsDown / s / std::max(1, r.clients), r.bytesUp / s / std::max(1, r.clients),
              static_cast<unsigned long long>(r.reliableSent), static_cast<unsigned long long>(r.reliableOnce),
              static_cast<unsigned long long>(r.reliableDuplicated), static_cast<unsigned long long>(r.reliableOutOfOrder),
              static_cast<unsigned long long>(r.reliableLost), r.neverReady, r.reconnects,
              static_cast<unsigned long long>(r.errors));
  if (!o.servers.empty()) std::printf(",\"processes\":%zu", o.servers.size());
  // CPU seconds per second of traffic: 2.5 s used in a 10 s run gives 0.250. It is printed only
  // when the server ran in this process, as nothing else is measured.
  if (server.empty() && o.servers.empty()) std::printf(",\"server_cpu_share\":%.3f", serverCpu / s);
  if (baseline) {
    const double bs = b.seconds > 0 ? b.seconds : 1;
    const double bOut = b.messagesReceived / bs;
    // The ratio compares messages delivered per second, service over relay, so above 1 the service
    // delivered more. It is 0 when the relay delivered nothing.
    std::printf(",\"baseline_msgs_in_per_s\":%.0f,\"baseline_msgs_out_per_s\":%.0f,\"baseline_p50_ms\":%.3f,\"baseline_p99_ms\":%.3f,\"baseline_cpu_share\":%.3f,"
                "\"baseline_reliable_lost\":%llu,\"throughput_ratio\":%.3f",
                b.messagesSent / bs, bOut, b.p50Ms, b.p99Ms, relayCpu / bs, static_cast<unsigned long long>(b.reliableLost),
                bOut > 0 ? (r.messagesReceived / s) / bOut : 0.0);
  }
  std::printf("}\n");
  return 0;
}

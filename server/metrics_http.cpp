/*
 * Turns a ServerStatus into Prometheus text and a JSON health report, and serves both over HTTP.
 * The server's thread calls publish() to overwrite one status kept under a mutex; a request
 * handler copies it under the same mutex and formats the copy after letting go, so a slow scrape
 * doesn't hold up the server. start() registers the handlers, binds on the caller's thread and
 * then listens on a thread of its own; stop() joins that thread and is also run by the destructor.
 */
#include "server/metrics_http.h"

#include <fmt/format.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "platform/net/protocol.h"

namespace bh::server {

namespace {

// Goes out once per metric name, ahead of its values; a labelled metric therefore calls this once
// and then value() for each label.
void series(std::string& out, const char* name, const char* type, const char* help) {
  out += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
}

// Doubled braces are fmt's escape for a literal one: name n with labels cause="x" and value 3
// gives n{cause="x"} 3.
template <class T>
void value(std::string& out, const char* name, T v, const std::string& labels = {}) {
  if (labels.empty()) out += fmt::format("{} {}\n", name, v);
  else out += fmt::format("{}{{{}}} {}\n", name, labels, v);
}

// A series of one unlabelled value.
template <class T>
void single(std::string& out, const char* name, const char* type, const char* help, T v) {
  series(out, name, type, help);
  value(out, name, v);
}

}  // namespace

std::string prometheusText(const ServerStatus& s) {
  std::string o;
  const auto& c = s.counters;
  single(o, "bolthaven_rooms", "gauge", "Rooms hosted by this process.", s.rooms);
  single(o, "bolthaven_directory_rooms", "gauge", "Rooms listed in the room directory, over every process.", s.directoryRooms);
  single(o, "bolthaven_players", "gauge", "Players in the rooms of this process.", s.playersInRooms);
  single(o, "bolthaven_peers", "gauge", "Clients connected to this process, in rooms, in the lobby or connecting.", s.peers);
  single(o, "bolthaven_messages_in_total", "counter", "Messages received from clients.", c.messagesIn);
  single(o, "bolthaven_messages_out_total", "counter", "Messages queued to clients.", c.messagesOut);
  single(o, "bolthaven_bytes_in_total", "counter", "UDP payload bytes received.", c.bytesIn);
  single(o, "bolthaven_bytes_out_total", "counter", "UDP payload bytes sent.", c.bytesOut);
  single(o, "bolthaven_malformed_packets_total", "counter", "Packets dropped whole as malformed.", c.malformedPackets);
  single(o, "bolthaven_send_failures_total", "counter", "Messages or packets that could not be sent.", c.sendFailures);

  series(o, "bolthaven_refused_total", "counter", "Operations refused, by cause.");
  // Index 0 is left out, and the last enumerator is named here: a cause added after UnknownPlayer
  // is not exported until this bound moves, and refusedBy must be long enough for it.
  for (int i = 1; i <= static_cast<int>(net::Refusal::UnknownPlayer); ++i)
    value(o, "bolthaven_refused_total", c.refusedBy[i],
          fmt::format("cause=\"{}\"", net::toString(static_cast<net::Refusal>(i))));
  series(o, "bolthaven_dropped_total", "counter", "Messages dropped without an answer, by cause.");
  for (size_t i = 0; i < c.droppedBy.size(); ++i)
    value(o, "bolthaven_dropped_total", c.droppedBy[i],
          fmt::format("cause=\"{}\"", toString(static_cast<DropCause>(i))));
  series(o, "bolthaven_disconnected_total", "counter", "Clients disconnected by the server, by cause.");
  // Starts at 3, so counts kept at 0 to 2 do not appear in the output.
  for (int i = 3; i <= static_cast<int>(net::DisconnectCause::AddressLimit); ++i)
    value(o, "bolthaven_disconnected_total", c.kickedBy[i],
          fmt::format("cause=\"{}\"", net::toString(static_cast<net::DisconnectCause>(i))));
  series(o, "bolthaven_room_failures_total", "counter", "Room creations and joins that failed, by cause.");
  for (int i = 1; i <= static_cast<int>(net::RoomFailure::ReservationRefused); ++i)
    value(o, "bolthaven_room_failures_total", c.roomFailuresBy[i],
          fmt::format("cause=\"{}\"", net::toString(static_cast<net::RoomFailure>(i))));
  single(o, "bolthaven_redirects_total", "counter", "Players sent to the process that hosts their room.", c.redirects);
  single(o, "bolthaven_redirected_arrivals_total", "counter", "Players that arrived with a seat reservation.", c.redirectedArrivals);

  series(o, "bolthaven_relay_latency_seconds", "histogram",
         "Time relayed messages spent in the server, from the tick that received them to the flush that sent them.");
  // Prometheus buckets are cumulative while the stored ones are not: stored 4, 2 and 1 come out as
  // 4, 6 and 7. buckets needs one element more than kBounds, the last holding what lies above the
  // highest bound, for +Inf.
  uint64_t cumulative = 0;
  for (size_t i = 0; i < LatencyHistogram::kBounds.size(); ++i) {
    cumulative += s.relayLatency.buckets[i];
    value(o, "bolthaven_relay_latency_seconds_bucket", cumulative, fmt::format("le=\"{}\"", LatencyHistogram::kBounds[i]));
  }
  cumulative += s.relayLatency.buckets.back();
  value(o, "bolthaven_relay_latency_seconds_bucket", cumulative, "le=\"+Inf\"");
  value(o, "bolthaven_relay_latency_seconds_sum", s.relayLatency.sum);
  value(o, "bolthaven_relay_latency_seconds_count", s.relayLatency.count);

  single(o, "bolthaven_directory_up", "gauge", "1 while the room directory is reachable (always 1 without a shared one).", s.directoryUp ? 1 : 0);
  single(o, "bolthaven_directory_errors_total", "counter", "Failed calls to the shared room directory.", s.directoryErrors);
  single(o, "bolthaven_draining", "gauge", "1 while the process drains before it stops.", s.draining ? 1 : 0);
  single(o, "process_cpu_seconds_total", "counter", "CPU seconds the process used, user and system.", fmt::format("{:.3f}", s.cpuSeconds));
  single(o, "bolthaven_uptime_seconds", "gauge", "Seconds since the server started.", fmt::format("{:.1f}", s.uptimeSeconds));
  return o;
}

// Draining outranks a lost directory and is the only state that fails the check: with the shared
// directory down the status reads "degraded", but the result stays true and /health still answers
// 200.
std::pair<bool, std::string> healthOf(const ServerStatus& s) {
  const char* status = s.draining ? "draining" : (s.directoryUp ? "ok" : "degraded");
  const char* directory = !s.directoryShared ? "local" : (s.directoryUp ? "up" : "down");
  return {!s.draining, fmt::format("{{\"status\":\"{}\",\"directory\":\"{}\",\"rooms\":{},\"players\":{},\"peers\":{}}}\n",
                                   status, directory, s.rooms, s.playersInRooms, s.peers)};
}

struct MetricsEndpoint::Impl {
  httplib::Server http;
  std::thread thread;
  std::mutex mutex;
  ServerStatus status;
  int port = 0;
};

MetricsEndpoint::MetricsEndpoint() : impl_(std::make_unique<Impl>()) {}

// A std::thread that is still joinable when destroyed ends the program, so it is joined before
// impl_ goes.
MetricsEndpoint::~MetricsEndpoint() { stop(); }

bool MetricsEndpoint::start(const std::string& host, int port, std::string& error) {
  Impl& i = *impl_;
  // Captures i by reference, which holds because Impl stays at one heap address until the
  // destructor has run stop().
  i.http.Get("/metrics", [&i](const httplib::Request&, httplib::Response& res) {
    ServerStatus s;
    {
      std::lock_guard lock(i.mutex);
      s = i.status;
    }
    res.set_content(prometheusText(s), "text/plain; version=0.0.4; charset=utf-8");
  });
  i.http.Get("/health", [&i](const httplib::Request&, httplib::Response& res) {
    ServerStatus s;
    {
      std::lock_guard lock(i.mutex);
      s = i.status;
    }
    auto [ok, body] = healthOf(s);
    res.status = ok ? 200 : 503;
    res.set_content(body, "application/json");
  });
  // A few threads are plenty for a scraper and a health check.
  i.http.new_task_queue = [] { return new httplib::ThreadPool(2); };
  // Five seconds for reading and for writing keep a stalled peer from occupying one of the two
  // pool threads for long.
  i.http.set_read_timeout(5, 0);
  i.http.set_write_timeout(5, 0);
  // Binding here rather than on the new thread lets a failure go back to the caller, and port() is
  // known when start() returns.
  if (port == 0) {
    i.port = i.http.bind_to_any_port(host);
    if (i.port <= 0) {
      error = "cannot bind the metrics endpoint to " + host;
      return false;
    }
  } else {
    if (!i.http.bind_to_port(host, port)) {
      error = fmt::format("cannot bind the metrics endpoint to {}:{}", host, port);
      return false;
    }
    i.port = port;
  }
  i.thread = std::thread([&i] { i.http.listen_after_bind(); });
  return true;
}

int MetricsEndpoint::port() const { return impl_->port; }

void MetricsEndpoint::publish(const ServerStatus& status) {
  std::lock_guard lock(impl_->mutex);
  impl_->status = status;
}

// Returns at once if start() failed or never ran, and on a second call, as a joined thread is no
// longer joinable.
void MetricsEndpoint::stop() {
  if (!impl_ || !impl_->thread.joinable()) return;
  impl_->http.stop();
  impl_->thread.join();
}

}  // namespace bh::server

#pragma once
// The operator's HTTP endpoint of a server process: GET /metrics in the
// Prometheus text format and GET /health, served by cpp-httplib from a
// thread of its own. The server's thread hands it a fresh ServerStatus a
// few times a second; requests never touch the server itself.
#include <memory>
#include <string>

#include "server/server.h"

namespace bh::server {

// The Prometheus text exposition of a status.
std::string prometheusText(const ServerStatus& s);
// The health check's body (JSON) and whether it passes (HTTP 200; 503 while draining).
std::pair<bool, std::string> healthOf(const ServerStatus& s);

class MetricsEndpoint {
 public:
  MetricsEndpoint();
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  // Binds host:port (0: a free port) and starts serving; false with `error`.
  bool start(const std::string& host, int port, std::string& error);
  int port() const;
  void publish(const ServerStatus& status);
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::server

#pragma once
// A server running on its own thread inside another program: the game's
// offline default (on loopback, port 0) and the tests' server.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/server.h"

namespace bh::server {

class EmbeddedServer {
 public:
  EmbeddedServer() = default;
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Binds (port 0 picks a free one) and starts the thread.
  bool start(ServerConfig config, std::string& error);
  uint16_t port() const { return port_; }
  // Tells the clients, closes the socket and joins the thread.
  void stop(const std::string& reason = "the server is shutting down");
  bool running() const { return thread_.joinable(); }

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  std::string reason_;
  uint16_t port_ = 0;
};

}  // namespace bh::server

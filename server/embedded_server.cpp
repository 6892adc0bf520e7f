/*
 * Runs the server's poll loop on a private thread; start binds on the caller's thread first, so a
 * failure is reported before a thread exists.
 */
#include "server/embedded_server.h"

namespace bh::server {

EmbeddedServer::~EmbeddedServer() { stop(); }

bool EmbeddedServer::start(ServerConfig config, std::string& error) {
  stop();
  server_ = std::make_unique<Server>(std::move(config));
  if (!server_->start(error)) {
    server_.reset();
    return false;
  }
  port_ = server_->port();
  stopRequested_ = false;
  thread_ = std::thread([this] {
    while (!stopRequested_.load()) server_->poll(2);
    server_->stop(reason_);
  });
  return true;
}

void EmbeddedServer::stop(const std::string& reason) {
  if (!thread_.joinable()) return;
  reason_ = reason;
  // Raised after reason_ is written, because the thread reads that string once it sees the flag.
  stopRequested_ = true;
  thread_.join();
  server_.reset();
}

}  // namespace bh::server

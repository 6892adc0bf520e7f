#pragma once
// One blocking connection to Redis (hiredis) with a timeout on every call,
// the directory's Lua scripts loaded on connect, and pipelining. Owned and
// used by one thread.
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace bh::server {

struct RedisReplyDeleter {
  void operator()(redisReply* r) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// What a reply holds, read without touching hiredis's types.
std::string replyString(const redisReply* r);  // string, status or integer as text; "" otherwise
long long replyInteger(const redisReply* r);   // integer, or a string that is one; 0 otherwise
bool replyIsError(const redisReply* r);

class RedisConnection {
 public:
  RedisConnection() = default;
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Connects, authenticates, selects the database and loads `scripts`
  // (their SHA1s come back in scriptSha()). False with `error` otherwise.
  bool open(const std::string& host, int port, int database, const std::string& password, int timeoutMs,
            const std::vector<std::string>& scripts, std::string& error);
  void close();
  bool connected() const { return ctx_ != nullptr; }
  const std::string& scriptSha(size_t i) const { return shas_[i]; }

  // One call; null (and the connection closed, `error` set) when the
  // connection failed. A Redis error reply is returned as a reply.
  RedisReply call(const std::vector<std::string>& args, std::string& error);
  // Pipelining: queue calls, then read their replies in order.
  void append(const std::vector<std::string>& args);
  RedisReply next(std::string& error);
  size_t pending() const { return pending_; }

 private:
  redisContext* ctx_ = nullptr;
  std::vector<std::string> shas_;
  size_t pending_ = 0;
  bool failed(std::string& error);
};

}  // namespace bh::server

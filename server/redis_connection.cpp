/*
 * Wraps one hiredis context: opening it with login and scripts, single calls, and pipelined ones.
 * open() must succeed first; then call() sends and waits, while append() queues commands whose
 * replies next() hands out in the same order. pending_ counts the replies still owed. A broken
 * connection goes through failed(), which closes the context so that connected() turns false and
 * later calls report it.
 */
#include "server/redis_connection.h"

#include <hiredis/hiredis.h>

namespace bh::server {

void RedisReplyDeleter::operator()(redisReply* r) const {
  if (r) freeReplyObject(r);
}

// Text is built from its length, not up to a NUL, so binary values such as encoded properties come
// through whole.
std::string replyString(const redisReply* r) {
  if (!r) return {};
  switch (r->type) {
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR: return std::string(r->str, r->len);
    case REDIS_REPLY_INTEGER: return std::to_string(r->integer);
    default: return {};
  }
}

// Text that is no number or overflows makes stoll throw, and counts as 0.
long long replyInteger(const redisReply* r) {
  if (!r) return 0;
  if (r->type == REDIS_REPLY_INTEGER) return r->integer;
  if (r->type == REDIS_REPLY_STRING) {
    try {
      return std::stoll(std::string(r->str, r->len));
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

bool replyIsError(const redisReply* r) { return !r || r->type == REDIS_REPLY_ERROR; }

RedisConnection::~RedisConnection() { close(); }

void RedisConnection::close() {
  if (ctx_) redisFree(ctx_);
  ctx_ = nullptr;
  pending_ = 0;
}

// errstr lives in the context, so it is copied before close() frees it.
bool RedisConnection::failed(std::string& error) {
  error = ctx_ && ctx_->err ? std::string(ctx_->errstr) : std::string("no connection");
  close();
  return false;
}

bool RedisConnection::open(const std::string& host, int port, int database, const std::string& password,
                           int timeoutMs, const std::vector<std::string>& scripts, std::string& error) {
  close();
  // A timeout of 1500 ms becomes 1 s and 500000 microseconds.
  const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ctx_ = redisConnectWithTimeout(host.c_str(), port, tv);
  if (!ctx_) {
    error = "cannot allocate a Redis connection";
    return false;
  }
  if (ctx_->err) return failed(error);
  if (redisSetTimeout(ctx_, tv) != REDIS_OK) return failed(error);
  auto expectOk = [&](const std::vector<std::string>& args, const char* what) {
    RedisReply r = call(args, error);
    if (!r) return false;
    if (replyIsError(r.get())) {
      error = std::string(what) + " refused: " + replyString(r.get());
      close();
      return false;
    }
    return true;
  };
  if (!password.empty() && !expectOk({"AUTH", password}, "AUTH")) return false;
  if (database != 0 && !expectOk({"SELECT", std::to_string(database)}, "SELECT")) return false;
  // Kept in the order of scripts, since scriptSha() looks them up by that index.
  shas_.clear();
  for (const auto& s : scripts) {
    RedisReply r = call({"SCRIPT", "LOAD", s}, error);
    if (!r) return false;
    if (replyIsError(r.get())) {
      error = "SCRIPT LOAD refused: " + replyString(r.get());
      close();
      return false;
    }
    shas_.push_back(replyString(r.get()));
  }
  return true;
}

// argv points into args, which must outlive its use; the lengths let arguments hold NUL bytes.
static void toArgv(const std::vector<std::string>& args, std::vector<const char*>& argv, std::vector<size_t>& len) {
  argv.clear();
  len.clear();
  for (const auto& a : args) {
    argv.push_back(a.data());
    len.push_back(a.size());
  }
}

// Must not be mixed with unread pipelined commands: hiredis would hand out the oldest outstanding
// reply here, not this command's.
RedisReply RedisConnection::call(const std::vector<std::string>& args, std::string& error) {
  if (!ctx_) {
    error = "no connection";
    return nullptr;
  }
  std::vector<const char*> argv;
  std::vector<size_t> len;
  toArgv(args, argv, len);
  auto* r = static_cast<redisReply*>(redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), len.data()));
  if (!r) {
    failed(error);
    return nullptr;
  }
  return RedisReply(r);
}

// Without a connection the command is dropped, and next() then reports it.
void RedisConnection::append(const std::vector<std::string>& args) {
  if (!ctx_) return;
  std::vector<const char*> argv;
  std::vector<size_t> len;
  toArgv(args, argv, len);
  if (redisAppendCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), len.data()) == REDIS_OK) ++pending_;
}

RedisReply RedisConnection::next(std::string& error) {
  if (!ctx_ || pending_ == 0) {
    error = ctx_ ? "no reply pending" : "no connection";
    return nullptr;
  }
  void* raw = nullptr;
  if (redisGetReply(ctx_, &raw) != REDIS_OK || !raw) {
    failed(error);
    return nullptr;
  }
  --pending_;
  return RedisReply(static_cast<redisReply*>(raw));
}

}  // namespace bh::server

#pragma once
// A room directory in Redis, shared by several server processes. Each
// process hosts its own rooms and writes what the lobby sees of them; it
// reads the other processes' rooms a few times a second. A process's rooms
// live only as long as it keeps beating: one that dies (kill -9, a lost
// machine) has its rooms vanish from every lobby within `ttlMs`.
//
// The server's thread sees a local copy, so listing and finding rooms never
// waits on the network; only claiming a name and holding a seat ask Redis
// at once (they must be atomic across processes). A worker thread does the
// rest. When Redis cannot be reached, the process keeps its own rooms and
// sees only them until Redis is back; then it writes its rooms again.
#include <memory>
#include <string>

#include "server/room_directory.h"

namespace bh::server {

struct RedisDirectorySettings {
  std::string host = "127.0.0.1";
  int port = 6379;
  int database = 0;
  std::string password;       // from the URL's user part; never logged
  std::string processId;      // unique among the processes sharing the directory
  std::string publicAddress;  // where this process's players connect ("host:port")
  int ttlMs = 3000;           // a silent process's rooms vanish after this
  int syncIntervalMs = 200;   // how often the others' rooms are read
  int timeoutMs = 250;        // for connecting and for each call
};

// "redis://HOST:PORT[/DB]", optionally "redis://:PASSWORD@HOST:PORT[/DB]".
bool parseRedisUrl(const std::string& url, RedisDirectorySettings& out, std::string& error);
// The URL without its password, for logs.
std::string redactedRedisUrl(const RedisDirectorySettings& s);

// A process id that differs between machines and runs ("host-pid-random").
std::string makeProcessId();

// Connects at once (so a wrong address is reported early) and keeps trying
// in the background when that fails; what happens comes back from tick().
std::unique_ptr<RoomDirectory> makeRedisRoomDirectory(const RedisDirectorySettings& settings);

}  // namespace bh::server

#pragma once
// The Lua scripts the Redis room directory runs. Each is atomic in Redis,
// so a name claim or a seat hold cannot race another process's. Times come
// from Redis's own clock, so the processes' clocks need not agree.
//
// Keys (TAG is the scope as "LENGTH:SCOPE", so no scope and room name can
// make another pair's key):
//   bh:rooms:TAG        sorted set of the scope's room names by creation order
//   bh:rev:TAG          counter raised by every change a lobby shows
//   bh:room:TAG:NAME    hash: proc players max open visible props order held
//   bh:seats:TAG:NAME   sorted set of seat holds by expiry (ms)
//   bh:order            creation counter shared by every scope
//   bh:procs            sorted set of process ids by last heartbeat (ms)
//   bh:proc:ID          hash: address rooms draining p:SCOPE=players
// A room hash and a process hash expire unless their process refreshes them.
#include <string>

namespace bh::server::redis_scripts {

inline constexpr const char* kNow =
    "local t = redis.call('TIME') local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000) ";

// KEYS room index rev order; ARGV proc name players max open visible props ttl.
// Returns the room's creation order, or 0 when the name is taken.
inline const std::string kClaim = std::string(
    "if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end "
    "local order = redis.call('INCR', KEYS[4]) "
    "redis.call('HSET', KEYS[1], 'proc', ARGV[1], 'players', ARGV[3], 'max', ARGV[4], 'open', ARGV[5], "
    "  'visible', ARGV[6], 'props', ARGV[7], 'order', order, 'held', 0) "
    "redis.call('PEXPIRE', KEYS[1], ARGV[8]) "
    "redis.call('ZADD', KEYS[2], order, ARGV[2]) "
    "redis.call('INCR', KEYS[3]) "
    "return order");

// Writes (or, after an outage, writes again) one of the caller's rooms and
// refreshes its lifetime; expired seat holds are dropped.
// KEYS room index rev order seats; ARGV proc name players max open visible
// props ttl changed(1/0). Returns the order, or -1 when another process
// holds the name now.
inline const std::string kUpsert = std::string(kNow) +
    "local owner = redis.call('HGET', KEYS[1], 'proc') "
    "if owner and owner ~= ARGV[1] then return -1 end "
    "local changed = ARGV[9] == '1' "
    "local order "
    "if not owner then "
    "  order = redis.call('INCR', KEYS[4]) "
    "  redis.call('HSET', KEYS[1], 'order', order, 'held', 0) "
    "  redis.call('ZADD', KEYS[2], order, ARGV[2]) "
    "  changed = true "
    "else order = tonumber(redis.call('HGET', KEYS[1], 'order')) end "
    "redis.call('HSET', KEYS[1], 'proc', ARGV[1], 'players', ARGV[3], 'max', ARGV[4], 'open', ARGV[5], "
    "  'visible', ARGV[6], 'props', ARGV[7]) "
    "redis.call('PEXPIRE', KEYS[1], ARGV[8]) "
    "local held = redis.call('HGET', KEYS[1], 'held') "
    "if held and held ~= '0' then "
    "  redis.call('ZREMRANGEBYSCORE', KEYS[5], '-inf', now) "
    "  local left = redis.call('ZCARD', KEYS[5]) "
    "  if tostring(left) ~= held then redis.call('HSET', KEYS[1], 'held', left) changed = true end "
    "end "
    "if changed then redis.call('INCR', KEYS[3]) end "
    "return order";

// KEYS room index rev seats; ARGV proc name.
inline const std::string kRelease =
    "if redis.call('HGET', KEYS[1], 'proc') ~= ARGV[1] then return 0 end "
    "redis.call('DEL', KEYS[1], KEYS[4]) "
    "redis.call('ZREM', KEYS[2], ARGV[2]) "
    "redis.call('INCR', KEYS[3]) "
    "return 1";

// Holds a seat for a player on its way. KEYS room seats rev; ARGV token ttl.
// 1 held, -1 no such room, -2 closed, -3 full.
inline const std::string kHoldSeat = std::string(kNow) +
    "local f = redis.call('HMGET', KEYS[1], 'players', 'max', 'open') "
    "if not f[1] then return -1 end "
    "if f[3] ~= '1' then return -2 end "
    "redis.call('ZREMRANGEBYSCORE', KEYS[2], '-inf', now) "
    "local held = redis.call('ZCARD', KEYS[2]) "
    "if tonumber(f[1]) + held >= tonumber(f[2]) then return -3 end "
    "redis.call('ZADD', KEYS[2], now + tonumber(ARGV[2]), ARGV[1]) "
    "redis.call('PEXPIRE', KEYS[2], tonumber(ARGV[2]) * 2) "
    "redis.call('HSET', KEYS[1], 'held', held + 1) "
    "redis.call('INCR', KEYS[3]) "
    "return 1";

// The held player arrived. KEYS room seats rev; ARGV token.
inline const std::string kReleaseSeat =
    "if redis.call('ZREM', KEYS[2], ARGV[1]) == 0 then return 0 end "
    "if redis.call('EXISTS', KEYS[1]) == 1 then "
    "  redis.call('HSET', KEYS[1], 'held', redis.call('ZCARD', KEYS[2])) "
    "  redis.call('INCR', KEYS[3]) "
    "end "
    "return 1";

// KEYS proc procs; ARGV id address rooms draining ttl [scope players]...
inline const std::string kHeartbeat = std::string(kNow) +
    "redis.call('DEL', KEYS[1]) "
    "redis.call('HSET', KEYS[1], 'address', ARGV[2], 'rooms', ARGV[3], 'draining', ARGV[4]) "
    "for i = 6, #ARGV, 2 do redis.call('HSET', KEYS[1], 'p:' .. ARGV[i], ARGV[i + 1]) end "
    "redis.call('PEXPIRE', KEYS[1], ARGV[5]) "
    "redis.call('ZADD', KEYS[2], now, ARGV[1]) "
    "return 1";

// The live processes: KEYS procs; ARGV ttl. Forgets those silent for ttl.
// Returns id, address, rooms, draining for each.
inline const std::string kProcesses = std::string(kNow) +
    "redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now - tonumber(ARGV[1])) "
    "local out = {} "
    "for _, id in ipairs(redis.call('ZRANGE', KEYS[1], 0, -1)) do "
    "  local f = redis.call('HMGET', 'bh:proc:' .. id, 'address', 'rooms', 'draining') "
    "  if f[1] then out[#out + 1] = id out[#out + 1] = f[1] out[#out + 1] = f[2] or '0' "
    "    out[#out + 1] = f[3] or '0' end "
    "end "
    "return out";

// A scope as a lobby sees it. KEYS index rev procs; ARGV known-revision
// full(1/0) room-key-prefix scope ttl.
// Returns revision, players of every live process, then (when the revision
// differs from the known one, or a full pass is asked for) nine fields a
// room: name proc players max open visible props held order.
// Rooms whose hash expired are dropped from the index on the way.
inline const std::string kSync = std::string(kNow) +
    "local players = 0 "
    "for _, id in ipairs(redis.call('ZRANGEBYSCORE', KEYS[3], now - tonumber(ARGV[5]), '+inf')) do "
    "  players = players + (tonumber(redis.call('HGET', 'bh:proc:' .. id, 'p:' .. ARGV[4])) or 0) "
    "end "
    "local rev = redis.call('GET', KEYS[2]) or '0' "
    "if ARGV[2] ~= '1' and rev == ARGV[1] then return {rev, players} end "
    "local out = {rev, players} "
    "local removed = 0 "
    "for _, name in ipairs(redis.call('ZRANGE', KEYS[1], 0, -1)) do "
    "  local f = redis.call('HMGET', ARGV[3] .. name, 'proc', 'players', 'max', 'open', 'visible', 'props', 'held', 'order') "
    "  if not f[1] then redis.call('ZREM', KEYS[1], name) removed = removed + 1 "
    "  else out[#out + 1] = name for j = 1, 8 do out[#out + 1] = f[j] or '' end end "
    "end "
    "if removed > 0 then out[1] = tostring(redis.call('INCR', KEYS[2])) end "
    "return out";

// One room by name, with its process's address while that process lives.
// KEYS room. Returns proc players max open visible props held order address,
// or nothing.
inline const std::string kFind =
    "local f = redis.call('HMGET', KEYS[1], 'proc', 'players', 'max', 'open', 'visible', 'props', 'held', 'order') "
    "if not f[1] then return {} end "
    "local a = redis.call('HGET', 'bh:proc:' .. f[1], 'address') "
    "if not a then return {} end "
    "return {f[1], f[2], f[3], f[4], f[5], f[6], f[7] or '0', f[8] or '0', a}";

// A gracefully stopping process removes itself. KEYS proc procs; ARGV id.
inline const std::string kLeave =
    "redis.call('DEL', KEYS[1]) redis.call('ZREM', KEYS[2], ARGV[1]) return 1";

}  // namespace bh::server::redis_scripts

#pragma once
// A headless match on a running bolthaven-server: the runner's clients (bots
// unless told otherwise) join one room there, as windowed players do, and
// play on real time (the server counts real seconds), printing the same
// round lines and closing summary as the in-process runner.
#include <iosfwd>
#include <string>

#include "app/game/match_runner.h"
#include "app/game/server_address.h"

namespace bh::game {

// options.maxSeconds counts real seconds here; options.screenshot is not used.
RunnerResult runRemoteHeadlessMatch(const RunnerOptions& options, const ServerAddress& server,
                                    const std::string& roomName, std::ostream& out);

}  // namespace bh::game

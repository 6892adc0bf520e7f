#pragma once
// A client of an OnlineFixture with Discord presence pointed at a fake
// Discord client in a temp folder, and the waits that serve both.
#include <cstdint>
#include <functional>

#include "online/discord_controller.h"
#include "platform/discord/ipc_socket.h"
#include "platform/engine/context.h"
#include "tests/online/online_fixture.h"
#include "tests/platform/discord/fake_discord.h"

namespace bh::test {

struct DiscordClient {
  DiscordClient(OnlineFixture& fixture, int index) : f(fixture), i(index) {
    DiscordSettings settings;
    settings.clientId = "1000000000000000001";
    settings.socketPaths = discord::socketPathsIn({folder.path().string()});
    DiscordController::shared(f.ctx(i)).unixNow = [this] { return unixNow; };
    controller = DiscordController::GameStart(f.ctx(i), settings);
  }
  // Steps the match (and serves the fake client) until pred() holds.
  bool runUntil(const std::function<bool()>& pred, double gameSeconds) {
    return f.runUntil(
        [&] {
          peer.poll();
          return pred();
        },
        gameSeconds);
  }
  const nlohmann::json& last() const { return peer.activities.back(); }

  OnlineFixture& f;
  int i;
  TempFolder folder;
  FakeDiscord peer{folder.path()};
  int64_t unixNow = 1700000000;
  DiscordController* controller = nullptr;
};

}  // namespace bh::test

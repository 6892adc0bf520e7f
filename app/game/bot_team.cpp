/*
 * Builds one client per bot, starts its connection at construction, and then steps it from
 * frame(). The asked and retryAt fields hold the state of a join: frame() sends it and sets asked,
 * and a refusal or follow() clears asked so that a later frame sends another. In the same way
 * lobbySince and pressedReady cover one stay in the lobby and are reset outside it. Times are read
 * from each bot's own context clock.
 */
#include "app/game/bot_team.h"

#include "app/game/bot_brain.h"
#include "app/game/game_client.h"
#include "core/uplayer_prefs.h"
#include "online/online_ui_action.h"
#include "online/player_name.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/button.h"

namespace bh::game {

BotTeam::BotTeam(const content::ContentLibrary& content, const content::ComponentRegistry& registry,
                 BotTeamOptions options)
    : options_(std::move(options)) {
  for (int i = 0; i < options_.bots; ++i) {
    auto bot = std::make_unique<Bot>();
    ClientOptions o;
    o.name = "bot" + std::to_string(i + 1);
    o.nickname = "Bot " + std::to_string(i + 1);
    // Seed 1 gives 1101, 1102 and so on, seed 2 starts at 2101, so teams of up to 1000 bots with
    // different seeds share none.
    o.seed = options_.seed * 1000 + 101 + static_cast<std::uint64_t>(i);
    o.sounds = options_.sounds;
    bot->client = std::make_unique<GameClient>(content, registry, o);
    engine::GameContext& ctx = bot->client->context();
    ctx.log().setEcho(false);  // the person's console shows the person's game
    BotBrain::addTo(ctx, o.seed);
    // The lobby names each player from the stored name.
    UPlayerPrefs::SetString(ctx, online::kPlayerNameKey, o.nickname);
    // The callback runs long after this loop pass, so it captures the Bot's heap address, which
    // stays the same when the unique_ptr moves into bots_.
    Bot* raw = bot.get();
    bot->joinFailed = bot->client->network().joinRoomFailed.subscribe([raw](net::RoomFailure, const std::string& why) {
      raw->client->context().log().warning("{} could not join the room: {}", raw->client->name(), why);
      // Try again a little later: the room may not be there yet, or have a free place later.
      raw->asked = false;
      raw->retryAt = raw->client->context().clock().time + 2.0;
    });
    net::ConnectSettings settings;
    settings.address = options_.address;
    settings.port = options_.port;
    if (!bot->client->connect(settings))
      ctx.log().error("{} cannot connect to {}:{}", o.name, options_.address, options_.port);
    bots_.push_back(std::move(bot));
  }
}

BotTeam::~BotTeam() {
  for (auto& bot : bots_) bot->client->network().disconnect();
  for (int i = 0; i < 3; ++i)
    for (auto& bot : bots_) bot->client->frame(1.f / 60.f);
}

namespace {
// A person needs a moment to see the lobby before pressing READY; and the
// lobby's own start writes "ready" false first.
constexpr double kReadyDelaySeconds = 1.0;
}  // namespace

void BotTeam::follow(const std::string& roomName) {
  // Repeating the current name does nothing, so bots already in the room are not made to leave it.
  if (roomName == options_.roomName) return;
  options_.roomName = roomName;
  for (auto& bot : bots_) {
    bot->asked = false;
    // A wait left over from a refusal by the old room must not delay the new one.
    bot->retryAt = 0;
    net::Network& net = bot->client->network();
    if (net.inRoom()) net.leaveRoom();
  }
}

void BotTeam::pressReadyInLobby(Bot& bot) {
  engine::GameContext& ctx = bot.client->context();
  if (ctx.scenes().activeScene().buildIndex != engine::kSceneLobby) {
    bot.lobbySince = -1;
    bot.pressedReady = false;
    return;
  }
  // The first lobby frame stamps the time: opened at 12.0, READY is pressed no earlier than 13.0.
  if (bot.lobbySince < 0) bot.lobbySince = ctx.clock().time;
  if (bot.pressedReady || ctx.clock().time - bot.lobbySince < kReadyDelaySeconds) return;
  for (OnlineUIAction* action : ctx.scenes().findObjectsOfType<OnlineUIAction>()) {
    if (OnlineUIAction::parse(action->operation) != OnlineUIAction::Operation::PlayerReady) continue;
    ui::Toggle* toggle = action->getComponent<ui::Toggle>();
    // Without a usable toggle pressedReady stays false, so the search runs again next frame.
    if (!toggle || !toggle->isInteractable()) continue;
    if (!toggle->isOn()) toggle->setIsOn(true);
    bot.pressedReady = true;
    return;
  }
}

void BotTeam::frame(float dt) {
  for (auto& bot : bots_) {
    net::Network& net = bot->client->network();
    // The answer to a join can take several frames, during which inRoom() is still false; asked
    // stops a second request.
    if (!bot->asked && !options_.roomName.empty() && net.isConnectedAndReady() && !net.inRoom() &&
        bot->client->context().clock().time >= bot->retryAt) {
      net.joinRoom(options_.roomName);
      bot->asked = true;
    }
    bot->client->frame(dt);
    pressReadyInLobby(*bot);
  }
}

int BotTeam::inRoom() const {
  int n = 0;
  for (const auto& bot : bots_) n += bot->client->network().inRoom() ? 1 : 0;
  return n;
}

}  // namespace bh::game

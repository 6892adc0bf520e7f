#include "app/game/game_client.h"

#include "bolthaven/version.h"
#include "content/audio/game_audio.h"
#include "content/loader/content_library.h"
#include "content/textures/game_materials.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/music_manager.h"
#include "online/player_name.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/context_audio.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/render_bridge.h"
#ifdef BH_HAVE_HUD
#include "settings/settings_ui_controller.h"
#include "ui/hud_sprites.h"
#endif

namespace bh::game {

namespace {

// The run's music, made at start-up and kept across scenes.
void addMusic(engine::GameContext& ctx) {
  auto activation = ctx.deferActivation();
  engine::GameObject& object = ctx.createObject("MusicManager");
  object.markPersistent();
  auto& source = object.addComponent<audio::AudioSource>();
  source.outputAudioMixerGroup = audio::mixerGroup(ctx, "Music");
  auto& music = object.addComponent<MusicManager>();
  music.menuMusic = {audio::loadClip(ctx, content::sound::kMusicMenu)};
  music.lobbyMusic = {audio::loadClip(ctx, content::sound::kMusicLobby)};
  music.gameMusic = {audio::loadClip(ctx, content::sound::kMusicMatch)};
  // Under the shots and announcements.
  music.menuVolume = music.lobbyVolume = 0.8f;
  music.gameVolume = 0.55f;
}

}  // namespace

GameClient::GameClient(const content::ContentLibrary& content, const content::ComponentRegistry& registry,
                       ClientOptions options)
    : options_(std::move(options)) {
  std::filesystem::path dataDir = options_.dataDir;
  if (dataDir.empty()) {
    scratch_ = std::make_unique<store::ScratchDir>("bolthaven-" + options_.name);
    dataDir = scratch_->path();
  }
  context_ = std::make_unique<engine::GameContext>(options_.name, options_.seed);
  // A folder of its own goes with the client: nothing in it has to reach the disk.
  openClientStores(*context_, dataDir, options_.keyPlacement,
                   scratch_ ? store::Keeping::Scratch : store::Keeping::OnDisk);
  // Materials before content: maps and templates name them by path.
  content::registerGameMaterials(*context_);
  content.install(*context_, registry);
  audio::openAudioDevice(*context_, options_.realAudio ? audio::DeviceKind::Real : audio::DeviceKind::Null);
  if (options_.sounds) {
    content::registerGameSounds(*context_, *options_.sounds);
    addMusic(*context_);
  }
  physics::Physics::of(*context_);
  // The interface sees through the scene's cameras (world canvases are hit
  // and drawn through them), with or without a window.
  ui::RenderBridge::attach(*context_);
#ifdef BH_HAVE_HUD
  // The settings window's touch-button preview wears the HUD's frames.
  SettingsUIController::shared(*context_).buttonFrameSource = &buttonFrameSprites;
#endif
  net::Network& net = net::Network::of(*context_);
  if (options_.profileName)
    net.setNickname(online::StoredPlayerName(*context_));
  else
    net.setNickname(options_.nickname.empty() ? options_.name : options_.nickname);
  Global::GameStart(*context_);
}

GameClient::~GameClient() {
  // The context goes first: its objects may still talk to the stores' folder.
  context_.reset();
  scratch_.reset();
}

net::Network& GameClient::network() { return net::Network::of(*context_); }

bool GameClient::connect(const net::ConnectSettings& settings) {
  network().setConnectSettings(settings);
  return network().connectUsingSettings(kGameVersion);
}

void GameClient::frame(float dt) { context_->frame(dt); }

}  // namespace bh::game

/*
 * Builds the game's sounds from one table of recipes, each pairing a resource path with a function
 * that synthesizes its clip. Generation walks that table, gives each entry its own random
 * generator, and fills a result vector by index, on the calling thread or on several workers.
 * Registration is a separate, later step that passes the finished clips to a library. The path
 * list comes from the same table, so an entry added there shows up in both.
 */
#include "content/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "content/audio/music/song.h"
#include "content/audio/sfx.h"

namespace bh::content {

namespace {

using synth::Mono;
using synth::Rng;
using synth::Stereo;

struct Recipe {
  std::string_view path;
  bool loops;
  // Gets its generator and path as arguments and keeps no state between calls, so workers can run
  // different recipes at once.
  std::function<audio::ClipPtr(Rng&, std::string_view)> make;
};

audio::ClipPtr mono(std::string_view path, Mono samples) {
  return audio::makeClip(std::string(path), std::move(samples), 1, synth::kRate);
}
audio::ClipPtr stereo(std::string_view path, const Stereo& samples) {
  return audio::makeClip(std::string(path), samples.interleaved(), 2, synth::kRate);
}

// The effect function is a template argument, so the lambda captures nothing; shots and songs
// capture their gun or song function instead.
template <Mono (*F)(Rng&)>
Recipe monoRecipe(std::string_view path, bool loops = false) {
  return {path, loops, [](Rng& rng, std::string_view p) { return mono(p, F(rng)); }};
}
template <Stereo (*F)(Rng&)>
Recipe stereoRecipe(std::string_view path) {
  return {path, false, [](Rng& rng, std::string_view p) { return stereo(p, F(rng)); }};
}
Recipe shotRecipe(std::string_view path, sfx::GunClass gun) {
  return {path, false, [gun](Rng& rng, std::string_view p) { return mono(p, sfx::shot(gun, rng)); }};
}
Recipe songRecipe(std::string_view path, music::Song (*song)()) {
  return {path, true, [song](Rng& rng, std::string_view p) { return stereo(p, music::render(song(), rng)); }};
}

// Longest first, so parallel workers finish together.
std::vector<Recipe> recipes() {
  using namespace sound;
  return {
      songRecipe(kMusicMenu, music::menuSong),
      songRecipe(kMusicLobby, music::lobbySong),
      songRecipe(kMusicMatch, music::matchSong),
      monoRecipe<sfx::explosion>(kExplosion),
      stereoRecipe<sfx::roundEnded>(kRoundEnded),
      monoRecipe<sfx::door>(kDoor),
      stereoRecipe<sfx::levelUp>(kLevelUp),
      monoRecipe<sfx::sparksLoop>(kSparksLoop, true),
      stereoRecipe<sfx::purchase>(kPurchase),
      shotRecipe(kShotShotgun, sfx::GunClass::Shotgun),
      shotRecipe(kShotRifle, sfx::GunClass::Rifle),
      shotRecipe(kShotPistol, sfx::GunClass::Pistol),
      shotRecipe(kShotSmg, sfx::GunClass::Smg),
      monoRecipe<sfx::robotMotorLoop>(kRobotMotorLoop, true),
      monoRecipe<sfx::reload>(kReload),
      monoRecipe<sfx::jumpPad>(kJumpPad),
      monoRecipe<sfx::robotHit>(kRobotHit),
      monoRecipe<sfx::robotAttack>(kRobotAttack),
      monoRecipe<sfx::equip>(kEquip),
      monoRecipe<sfx::meleeSwing>(kMeleeSwing),
      monoRecipe<sfx::playerHurt>(kPlayerHurt),
      monoRecipe<sfx::footstep>(kFootstep),
      monoRecipe<sfx::emptyClick>(kEmptyClick),
      monoRecipe<sfx::refused>(kRefused),
      monoRecipe<sfx::buttonPress>(kButtonPress),
      monoRecipe<sfx::counterTick>(kCounterTick),
      monoRecipe<sfx::xpTick>(kXpTick),
  };
}

}  // namespace

std::vector<std::string_view> gameSoundPaths() {
  std::vector<std::string_view> out;
  // The views outlive the temporary recipes because they point at the constant path literals.
  for (const Recipe& r : recipes()) out.push_back(r.path);
  return out;
}

std::vector<GeneratedSound> generateGameSounds(std::uint64_t seed, int threads) {
  const std::vector<Recipe> list = recipes();
  std::vector<GeneratedSound> out(list.size());
  auto makeOne = [&](std::size_t i) {
    // Seeding from the path rather than from a shared generator keeps a sound independent of table
    // order and of which worker makes it.
    Rng rng(synth::seedFor(seed, list[i].path));
    out[i] = {std::string(list[i].path), list[i].make(rng, list[i].path), list[i].loops};
  };
  // hardware_concurrency() may return 0 when unknown, which the clamp turns into 1; 16 cores give
  // 4. An explicit positive count is not capped.
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  if (threads == 1) {
    for (std::size_t i = 0; i < list.size(); ++i) makeOne(i);
    return out;
  }
  // Workers take recipes in turn; each writes only its own slot.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      // The atomic increment hands out each index once. Every worker stops on its first index past
      // the end, so 27 recipes and 4 workers leave the counter at 31.
      for (std::size_t i = next++; i < list.size(); i = next++) makeOne(i);
    });
  // Joining must come before the return, since the workers write into locals by reference.
  for (std::thread& w : workers) w.join();
  return out;
}

void registerGameSounds(audio::ClipLibrary& library, const std::vector<GeneratedSound>& sounds) {
  // The loops flag is not passed on here; it stays in the GeneratedSound.
  for (const GeneratedSound& s : sounds) library.add(s.path, s.clip);
}

}  // namespace bh::content

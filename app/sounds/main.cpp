// Writes every sound the game makes at start-up to WAV files, so people can
// listen to them (and to the music loops) outside the game.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "content/audio/sound_bank.h"
#include "platform/audio/wav.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes the game's synthesized sounds and music as WAV files"};
  std::string out = "sounds";
  std::uint64_t seed = 1;
  int threads = 0;
  app.add_option("--out", out, "folder to write into (created if missing)");
  app.add_option("--seed", seed, "synthesizer seed");
  app.add_option("--threads", threads, "worker threads (0: the machine's cores, at most 4)");
  // The macro returns from main on a bad option or --help, so nothing is generated or written in
  // those cases.
  CLI11_PARSE(app, argc, argv);

  const auto start = std::chrono::steady_clock::now();
  const auto sounds = bh::content::generateGameSounds(seed, threads);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("made %zu sounds in %.0f ms\n", sounds.size(), ms);

  std::error_code ec;
  // The error_code overload reports a failure of the file system without throwing, and an existing
  // folder is no error.
  std::filesystem::create_directories(out, ec);
  int failed = 0;
  for (const auto& s : sounds) {
    // Sound paths contain slashes; replacing them puts all files side by side in one folder,
    // without subfolders that would have to be created first.
    std::string file = s.path;  // "Sounds/ShotPistol" → Sounds_ShotPistol.wav
    for (char& c : file)
      if (c == '/') c = '_';
    const auto path = std::filesystem::path(out) / (file + ".wav");
    std::string error;
    // A failed save is reported and counted, and the remaining sounds are still written; one
    // failure is enough for exit status 1.
    if (!bh::audio::saveWav(path, *s.clip, bh::audio::WavSampleFormat::Int16, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failed;
      continue;
    }
    std::printf("%-24s %6.2f s %s%s\n", s.path.c_str(), s.clip->length(), s.clip->channels() == 2 ? "stereo" : "mono",
                s.loops ? ", loops" : "");
  }
  return failed ? 1 : 0;
}

// The game's executable: parses the command line and starts the game.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <iostream>

#include "bolthaven/version.h"

int main(int argc, char** argv) {
  CLI::App app{"Bolthaven: a first-person online co-op survival shooter"};
  app.set_version_flag("--version", std::string(bh::kGameVersion));
  CLI11_PARSE(app, argc, argv);

  spdlog::info("Bolthaven {}: the engine has no scenes yet; nothing to play", bh::kGameVersion);
  return 0;
}

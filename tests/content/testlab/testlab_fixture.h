#pragma once
// A match on the real TestLab map and templates, as a player's client has
// them (sounds included), with every client's log captured.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/game/local_match.h"
#include "content/audio/sound_bank.h"
#include "platform/engine/captured_log.h"
#include "tests/support/game_sounds.h"

namespace bh::test {


class TestLabMatch {
 public:
  // `map`: another map's scene, for the tests of that map.
  // `beforeMap` runs for each client (by index) once connected, before the map loads.
  explicit TestLabMatch(int clients, bool withSounds = true, std::string_view map = "TestLab",
                        const std::function<void(int, game::GameClient&)>& beforeMap = {});
  ~TestLabMatch();

  game::LocalMatch& match() { return *match_; }
  engine::GameContext& ctx(int i) { return match_->client(i).context(); }
  engine::CapturedLog& log(int i) { return *logs_.at(static_cast<size_t>(i)); }
  // Every error line of every client, prefixed with the client's name.
  std::vector<std::string> errors() const;
  void runFor(double seconds);

 private:
  std::vector<std::unique_ptr<engine::CapturedLog>> logs_;
  std::unique_ptr<game::LocalMatch> match_;
};

}  // namespace bh::test

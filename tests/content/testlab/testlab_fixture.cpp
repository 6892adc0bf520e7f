/*
 * Brings up a local match with a captured log for each client and loads a map, so a test starts
 * with a match ready to step. Clients connect first, then beforeMap runs for each, then the map
 * loads.
 */
#include "tests/content/testlab/testlab_fixture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/engine/context.h"

namespace bh::test {

TestLabMatch::TestLabMatch(int clients, bool withSounds, std::string_view map,
                           const std::function<void(int, game::GameClient&)>& beforeMap) {
  game::MatchOptions options;
  options.clients = clients;
  if (withSounds) options.sounds = &gameSounds();
  options.onClientCreated = [this](game::GameClient& c) {
    c.context().log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
    logs_.push_back(std::make_unique<engine::CapturedLog>(c.context().log()));
  };
  match_ = std::make_unique<game::LocalMatch>(options);
  EXPECT_TRUE(match_->connectAll());
  if (beforeMap)
    for (int i = 0; i < clients; ++i) beforeMap(i, match_->client(i));
  EXPECT_TRUE(match_->loadMap(map));
}

TestLabMatch::~TestLabMatch() {
  // The match goes first, so the captures outlive the clients whose logs they record.
  match_.reset();
  logs_.clear();
}

std::vector<std::string> TestLabMatch::errors() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < logs_.size(); ++i)
    for (const std::string& line : logs_[i]->texts(engine::LogLevel::Error))
      out.push_back("client" + std::to_string(i + 1) + ": " + line);
  return out;
}

void TestLabMatch::runFor(double seconds) {
  const double end = match_->gameTime() + seconds;
  // The small tolerance keeps rounding in the clock from costing an extra step.
  match_->runUntil([&] { return match_->gameTime() >= end - 1e-9; }, seconds + 1.0);
}

}  // namespace bh::test

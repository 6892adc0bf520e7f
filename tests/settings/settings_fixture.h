#pragma once
// A client context with real on-device stores in a private temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/client_stores.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"

namespace bh::testing {

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture() { restart(); }

  // A new run of the game on the same data folder: a fresh context whose
  // stores are reopened from disk.
  engine::GameContext& restart() {
    ctx.reset();
    ctx = std::make_unique<engine::GameContext>("settings-client-" + std::to_string(++runs_));
    ctx->log().setEcho(false);
    openClientStores(*ctx, dir.path(), store::InstallKey::Placement::File, store::Keeping::Scratch);
    return *ctx;
  }

  store::ScratchDir dir{"settings-test"};
  std::unique_ptr<engine::GameContext> ctx;

 private:
  int runs_ = 0;
};

}  // namespace bh::testing

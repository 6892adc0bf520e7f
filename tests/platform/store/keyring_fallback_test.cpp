// The install key where no desktop keyring answers (a server, a bare
// session, a test machine): it stays in its file, and a key that was put in a
// keyring which cannot be reached now leaves every store as it is.
#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include "keyring_test_support.h"
#include "platform/store/install_key.h"
#include "platform/store/scratch_dir.h"

namespace bh::store {
namespace {

using testing::CapturedLog;

class NoKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A session bus that is not there: libsecret gives up at once.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bolthaven-test-bus", 1);
    ::unsetenv("DISPLAY");
    ASSERT_GE(sodium_init(), 0);
  }
  ScratchDir dir{"nokeyring-test"};
  CapturedLog log;
};

TEST_F(NoKeyringTest, AKeyringPlacementFallsBackToTheKeyFileAndSaysSo) {
  testing::saveSomeProgress(dir.path(), InstallKey::Placement::DesktopKeyring, log.logger());
  EXPECT_TRUE(log.contains("the desktop keyring cannot take the install key", Severity::Warning));
  EXPECT_EQ(testing::readBytes(InstallKey::fileIn(dir.path())).substr(0, 4), "BHK1");

  DeviceStores again;
  again.open(dir.path(), log.logger(), InstallKey::Placement::DesktopKeyring);
  EXPECT_EQ(again.prefs()->getInt("total_xp"), 4321);
  EXPECT_EQ(again.shop()->balance(testing::kCoins), 20);
  EXPECT_FALSE(again.health().lost);
  EXPECT_FALSE(again.health().keyUnreachable);
}

TEST_F(NoKeyringTest, AKeyInAKeyringThatCannotBeReachedLeavesEveryStoreAsItIs) {
  // Progress saved under some key, then the key file replaced by the note a
  // keyring install leaves: the id of an item this session cannot reach.
  testing::saveSomeProgress(dir.path(), InstallKey::Placement::File, log.logger());
  std::string marker = "BHK2";
  marker.append(16, '\x2a');
  unsigned char sum[16];
  crypto_generichash(sum, sizeof sum, reinterpret_cast<const unsigned char*>(marker.data()), marker.size(), nullptr, 0);
  marker.append(reinterpret_cast<const char*>(sum), sizeof sum);
  testing::writeBytes(InstallKey::fileIn(dir.path()), marker);
  const auto before = testing::filesOf(dir.path());

  DeviceStores stores;
  stores.open(dir.path(), log.logger(), InstallKey::Placement::DesktopKeyring);
  EXPECT_TRUE(stores.health().keyUnreachable);
  EXPECT_FALSE(stores.health().lost);
  EXPECT_TRUE(log.contains("the install key cannot be read: the desktop keyring that holds it cannot be reached"));
  // Played on in memory; nothing on disk is moved, replaced or written.
  EXPECT_TRUE(stores.prefs()->setInt("total_xp", 1));
  EXPECT_EQ(stores.shop()->balance(testing::kCoins), 0);
  stores.close();
  EXPECT_EQ(testing::filesOf(dir.path()), before);
}

}  // namespace
}  // namespace bh::store

// The install key in a real desktop keyring (GNOME Keyring in a private D-Bus
// session, started by with_desktop_keyring.sh): only the item's id is on
// disk, a key file moves in without losing a value, and a key that vanished
// from the keyring leaves the stores as they are.
#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include "keyring_test_support.h"
#include "platform/store/desktop_secrets.h"
#include "platform/store/install_key.h"
#include "platform/store/scratch_dir.h"

namespace bh::store {
namespace {

using testing::CapturedLog;
constexpr auto kKeyring = InstallKey::Placement::DesktopKeyring;

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("BH_TEST_KEYRING")) GTEST_SKIP() << "needs the private keyring session of with_desktop_keyring.sh";
    ASSERT_GE(sodium_init(), 0);
  }
  std::filesystem::path keyFile() const { return InstallKey::fileIn(dir.path()); }
  // The keyring item the key file names.
  std::string itemId() const {
    const std::string bytes = testing::readBytes(keyFile());
    EXPECT_EQ(bytes.substr(0, 4), "BHK2");
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, reinterpret_cast<const unsigned char*>(bytes.data() + 4), 16);
    return hex;
  }
  DeviceStores reopen(InstallKey::Placement placement = kKeyring) {
    DeviceStores stores;
    stores.open(dir.path(), log.logger(), placement);
    return stores;
  }

  ScratchDir dir{"keyring-test"};
  CapturedLog log;
};

TEST_F(KeyringTest, ANewInstallKeepsItsKeyInTheKeyringAndOnlyTheItemsIdOnDisk) {
  testing::saveSomeProgress(dir.path(), kKeyring, log.logger());
  EXPECT_TRUE(log.contains("created a new install key in the desktop keyring", Severity::Info));
  auto item = desktop_secrets::lookup(itemId());
  ASSERT_EQ(item.outcome, desktop_secrets::Outcome::Done) << item.why;
  ASSERT_EQ(item.secret.size(), 64u);
  std::string key(32, '\0');
  sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), item.secret.data(), item.secret.size(),
                 nullptr, nullptr, nullptr);
  EXPECT_EQ(testing::folderBytes(dir.path()).find(key), std::string::npos) << "the key is on disk in the clear";

  // Every later run finds the key where it is, whatever it would place anew.
  for (auto placement : {kKeyring, InstallKey::Placement::File}) {
    DeviceStores stores = reopen(placement);
    EXPECT_EQ(stores.prefs()->getInt("total_xp"), 4321);
    EXPECT_EQ(stores.shop()->balance(testing::kCoins), 20);
    EXPECT_FALSE(stores.health().lost || stores.health().keyUnreachable);
  }
  EXPECT_FALSE(log.anyErrors());
}

TEST_F(KeyringTest, AKeyFileMovesIntoTheKeyringWithEveryValueKept) {
  testing::saveSomeProgress(dir.path(), InstallKey::Placement::File, log.logger());
  ASSERT_EQ(testing::readBytes(keyFile()).substr(0, 4), "BHK1");

  DeviceStores stores = reopen();
  EXPECT_TRUE(log.contains("moved the install key from " + keyFile().string() + " into the desktop keyring",
                           Severity::Info));
  EXPECT_EQ(desktop_secrets::lookup(itemId()).outcome, desktop_secrets::Outcome::Done);
  EXPECT_EQ(stores.prefs()->getInt("total_xp"), 4321);
  EXPECT_EQ(stores.shop()->balance(testing::kCoins), 20);
  stores.close();
  EXPECT_EQ(reopen().shop()->balance(testing::kCoins), 20);
  EXPECT_FALSE(log.anyErrors());
}

TEST_F(KeyringTest, AKeyGoneFromTheKeyringLeavesEveryStoreAsItIs) {
  testing::saveSomeProgress(dir.path(), kKeyring, log.logger());
  ASSERT_EQ(desktop_secrets::remove(itemId()).outcome, desktop_secrets::Outcome::Done);
  const auto before = testing::filesOf(dir.path());

  DeviceStores stores = reopen();
  EXPECT_TRUE(stores.health().keyUnreachable);
  EXPECT_TRUE(log.contains("the desktop keyring holds no item " + itemId()));
  stores.shop()->add(testing::kCoins, 5);
  stores.close();
  EXPECT_EQ(testing::filesOf(dir.path()), before);
}

}  // namespace
}  // namespace bh::store

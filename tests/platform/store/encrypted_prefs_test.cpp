// What only the encrypted store promises: nothing readable on disk, values
// bound to their key, and a store that follows its install key.
#include <gtest/gtest.h>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/install_key.h"
#include "platform/store/scratch_dir.h"
#include "store_test_support.h"

namespace bh::store {
namespace {

using testing::CapturedLog;

class EncryptedPrefsTest : public ::testing::Test {
 protected:
  std::unique_ptr<EncryptedPrefs> open() { return std::make_unique<EncryptedPrefs>(dir.path(), log.logger()); }
  std::filesystem::path file() const { return EncryptedPrefs::fileIn(dir.path()); }
  std::filesystem::path keyFile() const { return InstallKey::fileIn(dir.path()); }

  ScratchDir dir{"encprefs-test"};
  CapturedLog log;
};

TEST_F(EncryptedPrefsTest, NeitherKeysNorValuesAppearOnDisk) {
  auto store = open();
  store->setString("player_name_marker", "SecretNameZebra");
  store->setInt("total_xp_marker", 0x5A5A5A5A);
  // Read while the store is open (the write-ahead log holds the rows) and
  // after closing (rows checkpointed into the main file).
  for (int pass = 0; pass < 2; ++pass) {
    std::string disk = testing::folderBytes(dir.path());
    EXPECT_EQ(disk.find("player_name_marker"), std::string::npos);
    EXPECT_EQ(disk.find("SecretNameZebra"), std::string::npos);
    EXPECT_EQ(disk.find("total_xp_marker"), std::string::npos);
    EXPECT_EQ(disk.find("ZZZZ"), std::string::npos);
    store.reset();
  }
  EXPECT_EQ(open()->getString("player_name_marker"), "SecretNameZebra");
}

TEST_F(EncryptedPrefsTest, ValuesMovedBetweenKeysByHandReadAsAbsent) {
  {
    auto store = open();
    store->setInt("rounds_testlab", 3);
    store->setInt("total_xp", 999999);
  }
  // Copy the nonce and sealed value of one row onto the other row.
  testing::editByHand(file(),
                      "UPDATE prefs SET nonce = (SELECT nonce FROM prefs ORDER BY id LIMIT 1),"
                      " sealed = (SELECT sealed FROM prefs ORDER BY id LIMIT 1);");
  auto store = open();
  auto a = store->getInt("rounds_testlab");
  auto b = store->getInt("total_xp");
  // Exactly one key keeps its own value; the copy under the other is refused.
  EXPECT_TRUE((a == 3 && b == std::nullopt) || (a == std::nullopt && b == 999999)) << a.value_or(-1) << " "
                                                                                      << b.value_or(-1);
  EXPECT_TRUE(log.contains("failed authentication"));
}

TEST_F(EncryptedPrefsTest, AnEditedValueReadsAsAbsentAndTheRestStays) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
  }
  // Change one byte in one sealed value.
  testing::editByHand(file(),
                      "UPDATE prefs SET sealed = (substr(sealed, 1, 2) ||"
                      " CASE WHEN substr(sealed, 3, 1) = x'00' THEN x'01' ELSE x'00' END || substr(sealed, 4)) "
                      "WHERE id = (SELECT id FROM prefs ORDER BY id LIMIT 1);");
  auto store = open();
  int readable = (store->getInt("a") == 1) + (store->getInt("b") == 2);
  EXPECT_EQ(readable, 1);
  EXPECT_TRUE(log.contains("failed authentication"));
  store->setInt("a", 10);
  store->setInt("b", 20);
  EXPECT_EQ(store->getInt("a"), 10);
  EXPECT_EQ(store->getInt("b"), 20);
}

// Damage to the key file: in every case the old store can no longer be read,
// so both files end up aside and the game starts clean.
struct KeyDamage {
  const char* name;
  void (*apply)(const std::filesystem::path& keyFile);
};

const KeyDamage kKeyDamages[] = {
    {"truncated",
     [](const std::filesystem::path& f) { testing::writeBytes(f, testing::readBytes(f).substr(0, 20)); }},
    {"one byte changed",
     [](const std::filesystem::path& f) {
       std::string bytes = testing::readBytes(f);
       bytes[10] = static_cast<char>(bytes[10] ^ 1);
       testing::writeBytes(f, bytes);
     }},
    {"foreign file", [](const std::filesystem::path& f) { testing::writeBytes(f, std::string(52, 'k')); }},
};

TEST_F(EncryptedPrefsTest, DamagedKeyFileIsReplacedAndItsStoreSetAside) {
  for (const KeyDamage& damage : kKeyDamages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(dir.path());
    log.lines.clear();
    open()->setInt("total_xp", 5500);
    damage.apply(keyFile());

    auto store = open();
    EXPECT_TRUE(log.contains("install key " + keyFile().string() + " is damaged"));
    EXPECT_TRUE(log.contains("sealed with another install key"));
    EXPECT_EQ(testing::movedAside(dir.path(), "install.key").size(), 1u);
    EXPECT_EQ(testing::movedAside(dir.path(), "prefs.db").size(), 1u);
    EXPECT_EQ(store->getInt("total_xp"), std::nullopt);
    store->setInt("total_xp", 7);
    store.reset();
    log.lines.clear();
    EXPECT_EQ(open()->getInt("total_xp"), 7);
    EXPECT_FALSE(log.anyErrors());
  }
}

TEST_F(EncryptedPrefsTest, StoreFromAnotherInstallIsSetAside) {
  ScratchDir other("encprefs-other");
  EncryptedPrefs(other.path(), log.logger()).setInt("total_xp", 42);
  open()->setInt("mine", 1);
  std::filesystem::copy_file(EncryptedPrefs::fileIn(other.path()), file(),
                             std::filesystem::copy_options::overwrite_existing);

  auto store = open();
  EXPECT_TRUE(log.contains("sealed with another install key"));
  EXPECT_EQ(store->getInt("total_xp"), std::nullopt);
  EXPECT_EQ(store->getInt("mine"), std::nullopt);
}

TEST_F(EncryptedPrefsTest, LostKeyFileSetsTheStoreAside) {
  open()->setInt("total_xp", 10500);
  std::filesystem::remove(keyFile());
  auto store = open();
  EXPECT_TRUE(log.contains("sealed with another install key"));
  EXPECT_EQ(store->getInt("total_xp"), std::nullopt);
}

}  // namespace
}  // namespace bh::store

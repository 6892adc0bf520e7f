// Behaviour both preference stores share: typed values that keep their type,
// are visible at once, survive a reopen, and a damaged file that is set
// aside without losing the ability to store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/plain_prefs.h"
#include "platform/store/scratch_dir.h"
#include "store_test_support.h"

namespace bh::store {
namespace {

using testing::CapturedLog;

// Fixture for tests that run once for each type in Stores. Every open() builds another store on
// the same folder and log, so a test can close a store and reopen its file, or hold two at once.
// The logger keeps a pointer to log, so a store must not outlive the fixture; the tests keep their
// stores in locals for that reason.
template <class Store>
class PreferencesTest : public ::testing::Test {
 protected:
  std::unique_ptr<Store> open() { return std::make_unique<Store>(dir.path(), log.logger()); }
  std::filesystem::path file() const { return Store::fileIn(dir.path()); }

  ScratchDir dir{"prefs-test"};
  CapturedLog log;
};

using Stores = ::testing::Types<EncryptedPrefs, PlainPrefs>;
TYPED_TEST_SUITE(PreferencesTest, Stores);

TYPED_TEST(PreferencesTest, ValuesOfEveryTypeSurviveAReopen) {
  // 70000 is more than 65535, so a length kept in 16 bits would cut this text.
  const std::string longText(70000, 'x');
  {
    // The inner scope closes this store, so the reads further down are answered by a new one from
    // the file.
    auto store = this->open();
    ASSERT_TRUE(store->setInt("int_min", std::numeric_limits<std::int32_t>::min()));
    ASSERT_TRUE(store->setInt("int_max", std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(store->setFloat("float", -0.123456789f));
    // The smallest positive float: it reads back as 0 if it is flushed or goes through short
    // decimal text.
    ASSERT_TRUE(store->setFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store->setString("empty", ""));
    // The quotes and SQL would break or change a statement built by joining strings; here they
    // must come back as plain text.
    ASSERT_TRUE(store->setString("utf8", "Grüße \xF0\x9F\xA4\x96 \"quoted\"; DROP TABLE prefs;"));
    ASSERT_TRUE(store->setString("long", longText));
    // The lengths are explicit because a string_view made from the bare literal ends at the first
    // NUL, giving "with" (4) instead of all 8 characters.
    ASSERT_TRUE(store->setString(std::string_view("with\0nul", 8), std::string_view("a\0b", 3)));
    ASSERT_TRUE(store->setBool("yes", true));
    ASSERT_TRUE(store->setBool("no", false));
  }
  auto store = this->open();
  EXPECT_EQ(store->getInt("int_min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->getInt("int_max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->getFloat("float"), -0.123456789f);
  EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->getString("empty"), "");
  EXPECT_EQ(store->getString("utf8"), "Grüße \xF0\x9F\xA4\x96 \"quoted\"; DROP TABLE prefs;");
  EXPECT_EQ(store->getString("long"), longText);
  EXPECT_EQ(store->getString(std::string_view("with\0nul", 8)), std::string("a\0b", 3));
  EXPECT_EQ(store->getString("with"), std::nullopt) << "a key must not be cut at a NUL";
  EXPECT_EQ(store->getBool("yes"), true);
  EXPECT_EQ(store->getBool("no"), false);
  EXPECT_FALSE(this->log.anyErrors());
}

TYPED_TEST(PreferencesTest, NaNAndInfinityRoundTrip) {
  auto store = this->open();
  store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->setFloat("inf", -std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(*store->getFloat("nan")));
  EXPECT_EQ(store->getFloat("inf"), -std::numeric_limits<float>::infinity());
}

TYPED_TEST(PreferencesTest, AbsentKeyAndOtherTypeReadAsNothing) {
  auto store = this->open();
  // The values are near equivalents of one another (7, 7.f, "7", true), so a store that converted
  // on reading would return something where nullopt is expected.
  store->setInt("i", 7);
  store->setFloat("f", 7.f);
  store->setString("s", "7");
  store->setBool("b", true);

  EXPECT_EQ(store->getInt("never"), std::nullopt);
  EXPECT_EQ(store->getFloat("never"), std::nullopt);
  EXPECT_EQ(store->getString("never"), std::nullopt);
  EXPECT_EQ(store->getBool("never"), std::nullopt);
  // Each key read as every other type.
  EXPECT_EQ(store->getFloat("i"), std::nullopt);
  EXPECT_EQ(store->getString("i"), std::nullopt);
  EXPECT_EQ(store->getBool("i"), std::nullopt);
  EXPECT_EQ(store->getInt("f"), std::nullopt);
  EXPECT_EQ(store->getInt("s"), std::nullopt);
  EXPECT_EQ(store->getInt("b"), std::nullopt);
  EXPECT_EQ(store->getString("b"), std::nullopt);
}

TYPED_TEST(PreferencesTest, AWriteIsSeenAtOnceByAnotherStoreOnTheSameFolder) {
  auto writer = this->open();
  // Opened and read before the first write, so a reader that kept its first answer, or a copy
  // loaded at opening, would miss the later values.
  auto reader = this->open();
  EXPECT_EQ(reader->getInt("total_xp"), std::nullopt);
  writer->setInt("total_xp", 1500);
  EXPECT_EQ(reader->getInt("total_xp"), 1500);
  writer->setInt("total_xp", 3250);
  EXPECT_EQ(reader->getInt("total_xp"), 3250);
  // One key holds one value: writing it as a string replaces the int, rather than leaving both to
  // be found by type.
  writer->setString("total_xp", "changed type");
  EXPECT_EQ(reader->getInt("total_xp"), std::nullopt);
  EXPECT_EQ(reader->getString("total_xp"), "changed type");
}

TYPED_TEST(PreferencesTest, FolderAndFilesArePrivate) {
  // Neither folder level exists yet, so the store has to create both.
  auto sub = this->dir.path() / "nested" / "bolthaven";
  TypeParam store(sub, this->log.logger());
  store.setInt("k", 1);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(sub).permissions() & fs::perms::all, fs::perms::owner_all);
  // The store is still open, so files it keeps beside the main one while running are checked as
  // well.
  for (const auto& entry : fs::directory_iterator(sub)) {
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
}

// A file that cannot be a store of ours, made by each way a file goes bad.
struct Damage {
  const char* name;
  void (*apply)(const std::filesystem::path& file);
};

const Damage kDamages[] = {
    {"garbage", [](const std::filesystem::path& f) { testing::writeBytes(f, std::string(9000, '\x5a')); }},
    {"text file", [](const std::filesystem::path& f) { testing::writeBytes(f, "width=1280\nheight=720\n"); }},
    {"truncated",
     [](const std::filesystem::path& f) {
       std::string bytes = testing::readBytes(f);
       // The extra 100 bytes move the cut off a page boundary: with 4096-byte pages, 40960 bytes
       // shrink to 20580, five pages and a fragment.
       testing::writeBytes(f, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"page overwritten",
     [](const std::filesystem::path& f) {
       std::string bytes = testing::readBytes(f);
       // Spares the first 4096 bytes, so the SQLite header stays valid and the damage lies deeper
       // in the file.
       for (std::size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
       testing::writeBytes(f, bytes);
     }},
    {"another program's database",
     [](const std::filesystem::path& f) {
       // Without the removal the SQL would add a table to the store's own database. This way the
       // file is a healthy SQLite database that merely belongs to something else.
       std::filesystem::remove(f);
       testing::editByHand(f, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('x', 1);");
     }},
};

TYPED_TEST(PreferencesTest, DamagedOrForeignFileIsSetAsideAndAFreshStoreStarts) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // Clears what the previous damage left, because both the log checks and the count of one file
    // set aside must concern this round alone.
    std::filesystem::remove_all(this->dir.path());
    this->log.lines.clear();
    {
      // 200 values of 60 bytes make 12000 bytes, so the file reaches beyond the 8192 that the
      // overwritten page needs. The scope closes the store before its file is damaged.
      auto store = this->open();
      // Enough rows to fill several pages.
      for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(60, 'v'));
    }
    damage.apply(this->file());

    auto store = this->open();
    // Checked before any read or write, so opening alone must find the damage.
    EXPECT_TRUE(this->log.contains("is damaged or foreign")) << damage.name;
    EXPECT_TRUE(this->log.contains(this->file().string()));
    auto aside = testing::movedAside(this->dir.path(), this->file().filename().string());
    EXPECT_EQ(aside.size(), 1u);
    EXPECT_EQ(store->getString("key0"), std::nullopt);
    EXPECT_TRUE(store->setInt("after", 5));
    // Closing first makes the next line prove that the replacement store writes to disk and not
    // just to memory.
    store.reset();
    EXPECT_EQ(this->open()->getInt("after"), 5);
  }
}

TYPED_TEST(PreferencesTest, AnEmptyFileIsANewStore) {
  // A file of zero bytes counts as new, not as damaged, so no error may be logged.
  testing::writeBytes(this->file(), "");
  auto store = this->open();
  EXPECT_TRUE(store->setBool("ok", true));
  EXPECT_EQ(store->getBool("ok"), true);
  EXPECT_FALSE(this->log.anyErrors());
}

TYPED_TEST(PreferencesTest, AFolderThatCannotBeCreatedKeepsValuesForTheRun) {
  // A regular file stands where a parent folder is needed, which makes creation fail whatever the
  // user's rights are.
  testing::writeBytes(this->dir.path() / "file", "x");
  TypeParam store(this->dir.path() / "file" / "bolthaven", this->log.logger());
  // Writing still reports success although nothing will persist; the error in the log is what
  // tells the difference.
  EXPECT_TRUE(store.setInt("k", 3));
  EXPECT_EQ(store.getInt("k"), 3);
  EXPECT_TRUE(this->log.contains("only for this run") || this->log.contains("for this run only"));
}

}  // namespace
}  // namespace bh::store

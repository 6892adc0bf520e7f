// The shop store: balances, ownership, all-or-nothing purchases, wipes, the
// armory catalogue, and records edited by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"
#include "store_test_support.h"

namespace bh::store {
namespace {

using testing::CapturedLog;

// Fixture whose open() gives each caller its own store, with its own standard catalogue, on one
// shared file and log. Tests use this to reopen a shop, or to run several on the same file.
class ShopStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<ShopStore> open() {
    return std::make_unique<ShopStore>(dir.path(), ShopCatalogue::standard(), log.logger());
  }
  std::filesystem::path file() const { return ShopStore::fileIn(dir.path()); }

  ScratchDir dir{"shop-test"};
  CapturedLog log;
};

TEST_F(ShopStoreTest, CataloguePricesTitlesAndIcons) {
  // Price 0 and ownedFromStart are separate facts: WEAPON_MELEE_01 is free but must still be
  // purchased, while camo_sharp is owned without a purchase.
  struct Case {
    const char* id;
    const char* title;
    std::int32_t price;
    bool ownedFromStart;
  };
  const Case cases[] = {
      {"WEAPON_MELEE_01", "Wrench", 0, false},          {"WEAPON_MELEE_02", "Crowbar", 2000, false},
      {"WEAPON_PISTOL_01", "Niner", 0, false},          {"WEAPON_PISTOL_02", "GFS-18", 200, false},
      {"WEAPON_PISTOL_03", ".44 Magnum Opus", 1200, false}, {"WEAPON_SMG_01", "MPK-5", 800, false},
      {"WEAPON_SMG_02", "Quaternion", 1500, false},     {"WEAPON_SMG_03", "Tacky Ten", 1000, false},
      {"WEAPON_SMG_04", "Rush B90", 1200, false},       {"WEAPON_RIFLE_01", "MA14-T", 2000, false},
      {"WEAPON_RIFLE_02", "GG36 Compact", 1750, false}, {"WEAPON_RIFLE_03", "Scarred", 2500, false},
      {"WEAPON_SHOTGUN_01", "Falcon", 800, false},      {"WEAPON_SMG_01_NONE", "MPK-5 no sight", 0, true},
      {"WEAPON_SMG_01_IRON", "MPK-5 Iron", 50, false},  {"WEAPON_SMG_01_RDS", "MPK-5 Red dot", 200, false},
      {"WEAPON_SHOTGUN_01_ACOG", "Falcon ACOG", 350, false}, {"WEAPON_PISTOL_01_RDS", "Niner Red dot", 200, false},
      {"camo_standard", "Standard", 0, false},          {"camo_pixels", "Pixels", 1000, false},
      {"camo_sharp", "Sharp", 0, true},                 {"camo_digital", "Digital", 0, true},
      {"camo_fade", "Fade", 0, true},
  };
  auto shop = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ShopItem* item = shop->item(c.id);
    // Stops the test on an unknown id, since the lines after it dereference the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title, c.title);
    EXPECT_EQ(item->price, c.price);
    EXPECT_EQ(item->currency, "coins");
    EXPECT_EQ(item->ownedFromStart, c.ownedFromStart);
    EXPECT_FALSE(item->icon.empty());
  }
  // Near misses: melee weapons have no sight variants, ids are case-sensitive, and a bare prefix
  // matches nothing.
  for (const char* missing : {"WEAPON_MELEE_01_RDS", "WEAPON_MELEE_02_NONE", "weapon_smg_01", "AMMO", "camo_"}) {
    EXPECT_EQ(shop->item(missing), nullptr) << missing;
  }
  // 13 weapons, 11 guns with 4 sights each, 12 camouflages.
  EXPECT_EQ(shop->catalogue().items().size(), 13u + 44u + 12u);
}

TEST_F(ShopStoreTest, PurchasePaysAndOwnsAndPersists) {
  {
    auto shop = open();
    EXPECT_EQ(shop->balance("coins"), 0);
    ASSERT_TRUE(shop->add("coins", 1000));
    EXPECT_FALSE(shop->owns("WEAPON_SMG_01"));
    // 1000 coins less the price of 800 leave the 200 checked here and again after the reopen.
    auto result = shop->purchase("WEAPON_SMG_01");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(shop->balance("coins"), 200);
    EXPECT_TRUE(shop->owns("WEAPON_SMG_01"));
  }
  auto shop = open();
  EXPECT_EQ(shop->balance("coins"), 200);
  EXPECT_TRUE(shop->owns("WEAPON_SMG_01"));
  // Guards against a reopened store that reports everything as owned.
  EXPECT_FALSE(shop->owns("WEAPON_SMG_02"));
  EXPECT_FALSE(log.anyErrors());
}

TEST_F(ShopStoreTest, RefusedPurchasesChangeNothing) {
  auto shop = open();
  shop->add("coins", 699);
  ASSERT_TRUE(shop->purchase("WEAPON_PISTOL_02"));  // 200 -> 499 left
  struct Case {
    const char* id;
    std::string error;
  };
  // The owned items would be affordable with 499 coins (200 and 0), so their refusal can only come
  // from ownership, not from funds.
  const Case cases[] = {
      {"WEAPON_SMG_01", "Insufficient funds."},      // 800 > 499
      {"WEAPON_PISTOL_02", "Item already owned."},   // no second charge
      {"camo_fade", "Item already owned."},          // owned from the start
      {"WEAPON_LASER_01", "Unknown item: WEAPON_LASER_01"},
      {"", "Unknown item: "},
  };
  for (const Case& c : cases) {
    auto result = shop->purchase(c.id);
    EXPECT_FALSE(result.ok) << c.id;
    EXPECT_EQ(result.error, c.error) << c.id;
    // Checked after each refusal, so a charge taken before the refusal shows up at the case that
    // caused it.
    EXPECT_EQ(shop->balance("coins"), 499) << c.id;
  }
  EXPECT_FALSE(shop->owns("WEAPON_SMG_01"));
  EXPECT_FALSE(shop->owns("WEAPON_LASER_01"));
  EXPECT_EQ(kInsufficientFunds, "Insufficient funds.");
}

TEST_F(ShopStoreTest, ExactBalanceBuysAndFreeItemsNeedNoCoins) {
  auto shop = open();
  // Free items are bought with a balance of 0, so the funds check must refuse only when the
  // balance is below the price, not when they are equal.
  EXPECT_TRUE(shop->purchase("WEAPON_MELEE_01"));
  EXPECT_TRUE(shop->purchase("camo_standard"));
  EXPECT_EQ(shop->balance("coins"), 0);
  shop->add("coins", 2000);
  EXPECT_TRUE(shop->purchase("WEAPON_RIFLE_01"));
  EXPECT_EQ(shop->balance("coins"), 0);
  // Mixes the three purchases with items owned from the start; WEAPON_RIFLE_01_NONE was never
  // bought either.
  for (const char* id : {"WEAPON_MELEE_01", "camo_standard", "WEAPON_RIFLE_01", "camo_sharp", "camo_digital",
                         "camo_fade", "WEAPON_RIFLE_01_NONE"}) {
    EXPECT_TRUE(shop->owns(id)) << id;
  }
}

TEST_F(ShopStoreTest, AddRejectsNegativeAndStopsAtTheLargestBalance) {
  auto shop = open();
  shop->add("coins", 10);
  auto negative = shop->add("coins", -5);
  EXPECT_FALSE(negative.ok);
  EXPECT_EQ(negative.error, "Amount must not be negative.");
  EXPECT_EQ(shop->balance("coins"), 10);
  // 10 + 2147483647 does not fit in 32 bits and could wrap to a negative balance; the sum has to
  // stop at the maximum instead.
  shop->add("coins", std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(shop->balance("coins"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(shop->balance("gems"), 0) << "currencies are kept apart";
}

TEST_F(ShopStoreTest, WipeForgetsBalancesAndPurchasesButNotStartingItems) {
  {
    auto shop = open();
    shop->add("coins", 5000);
    shop->purchase("WEAPON_PISTOL_01");
    shop->purchase("camo_red");
    // The scope ends right after the wipe, so the checks below show that it reached the file.
    ASSERT_TRUE(shop->wipe());
  }
  auto shop = open();
  EXPECT_EQ(shop->balance("coins"), 0);
  EXPECT_FALSE(shop->owns("WEAPON_PISTOL_01"));
  EXPECT_FALSE(shop->owns("camo_red"));
  EXPECT_TRUE(shop->owns("camo_sharp"));
}

TEST_F(ShopStoreTest, HandEditedRecordsAreResetNotTrusted) {
  // balance is what must remain after the edit is found. The setup leaves 1700 - 800 - 200 = 700,
  // which survives when only an ownership row is forged; a balance row that fails its check drops
  // to 0.
  struct Case {
    const char* name;
    const char* sql;
    std::int32_t balance;
    bool ownsSmg;
    bool ownsPistol;
    const char* logged;
  };
  // The copied mac is genuine, but for another item, so it is refused only if the mac also covers
  // the item id. In the last case the amount is untouched, yet without a matching mac it is reset
  // all the same.
  const Case cases[] = {
      {"balance raised", "UPDATE balances SET amount = 999999", 0, true, true, "balance of \"coins\" failed"},
      {"ownership copied to another item",
       "INSERT INTO owned(item, mac) SELECT 'WEAPON_RIFLE_03', mac FROM owned LIMIT 1", 700, true, true,
       "ownership of \"WEAPON_RIFLE_03\" failed"},
      {"ownership forged", "INSERT INTO owned(item, mac) VALUES('WEAPON_RIFLE_03', x'00')", 700, true, true,
       "ownership of \"WEAPON_RIFLE_03\" failed"},
      {"balance mac replaced", "UPDATE balances SET mac = x'0102'", 0, true, true, "balance of \"coins\" failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path());
    log.lines.clear();
    {
      auto shop = open();
      shop->add("coins", 1700);
      shop->purchase("WEAPON_SMG_01");     // 800
      shop->purchase("WEAPON_PISTOL_02");  // 200
    }
    // The store is closed by now, so the edit is met by the next open(), and the log is checked
    // before any balance or ownership is asked for.
    testing::editByHand(file(), c.sql);
    auto shop = open();
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_EQ(shop->balance("coins"), c.balance);
    EXPECT_EQ(shop->owns("WEAPON_SMG_01"), c.ownsSmg);
    EXPECT_EQ(shop->owns("WEAPON_PISTOL_02"), c.ownsPistol);
    EXPECT_FALSE(shop->owns("WEAPON_RIFLE_03"));
    // The repaired store keeps working and reports nothing further.
    log.lines.clear();
    // The new balance is 50 or 750. A bad record that was merely skipped, and left in the file,
    // could be reported again here.
    shop->add("coins", 50);
    EXPECT_EQ(shop->balance("coins"), c.balance + 50);
    EXPECT_FALSE(log.anyErrors());
  }
}

TEST_F(ShopStoreTest, EditWhileRunningIsCaughtOnTheNextRead) {
  auto shop = open();
  shop->add("coins", 100);
  // The edited amount would cover the 2500 price, so the purchase is refused only if it rereads
  // and checks the record rather than trusting the row.
  testing::editByHand(file(), "UPDATE balances SET amount = 100000");
  EXPECT_EQ(shop->purchase("WEAPON_RIFLE_03").error, "Insufficient funds.");
  EXPECT_TRUE(log.contains("failed its integrity check"));
  // The real 100 coins are not restored: a balance that fails its check becomes 0.
  EXPECT_EQ(shop->balance("coins"), 0);
}

TEST_F(ShopStoreTest, ForeignShopFileIsSetAside) {
  // These bytes lack the SQLite header, so the file cannot be opened as a database.
  testing::writeBytes(file(), std::string(5000, '\x01'));
  auto shop = open();
  EXPECT_TRUE(log.contains("shop store " + file().string() + " is damaged or foreign"));
  EXPECT_EQ(testing::movedAside(dir.path(), "shop.db").size(), 1u);
  shop->add("coins", 5);
  EXPECT_EQ(shop->balance("coins"), 5);
}

// Many buyers race for the same items with coins for only some of them:
// whatever interleaving happens, no item is paid twice and the coins spent
// equal the prices of what is owned.
void raceBuyers(const std::function<ShopStore&(int thread)>& storeFor, ShopStore& check) {
  const std::vector<std::string> items = {"WEAPON_PISTOL_01", "WEAPON_PISTOL_02", "WEAPON_SMG_01",
                                          "WEAPON_SMG_03", "camo_red", "camo_blue", "WEAPON_SMG_01_RDS"};
  // Since coins are only spent from here on, at least one item must stay unsold.
  const std::int32_t start = 2500;  // less than the 3400 all of them cost
  check.add("coins", start);
  std::atomic<int> successes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while threads run. The other captures are
    // references, which stay valid because the threads are joined before this function returns.
    threads.emplace_back([&, t] {
      ShopStore& store = storeFor(t);
      // Later rounds retry items that are already owned or were refused, so repeat purchases are
      // raced too.
      for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < items.size(); ++i) {
          // Each thread starts one item further along, so they meet at different moments: for
          // thread 3, i = 5 gives (5 + 3) % 7 = 1.
          const auto& id = items[(i + static_cast<std::size_t>(t)) % items.size()];
          auto result = store.purchase(id);
          if (result.ok) ++successes;
          else EXPECT_TRUE(result.error == "Insufficient funds." || result.error == "Item already owned.")
              << result.error;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  // The spending is worked out from ownership, independently of the successes the threads counted.
  std::int32_t spent = 0;
  int owned = 0;
  for (const auto& id : items) {
    if (check.owns(id)) {
      spent += check.item(id)->price;
      ++owned;
    }
  }
  // Two threads both paying for one item would give two successes but one owned item.
  EXPECT_EQ(successes.load(), owned) << "an item was bought twice";
  // Catches lost updates: if purchases of 800 and 1000 both started from 2500, the last write
  // could leave 1700 instead of 700.
  EXPECT_EQ(check.balance("coins"), start - spent);
  EXPECT_GE(check.balance("coins"), 0);
}

TEST_F(ShopStoreTest, ConcurrentPurchasesFromManyThreadsOnOneStore) {
  auto shop = open();
  // All threads get the same object, so this exercises the locking within one store.
  raceBuyers([&](int) -> ShopStore& { return *shop; }, *shop);
}

TEST_F(ShopStoreTest, ConcurrentPurchasesThroughSeparateStoresOnOneFile) {
  std::vector<std::unique_ptr<ShopStore>> stores;
  // Each thread has its own store, so a lock inside one object cannot keep them apart; exclusion
  // has to work through the shared file. They are opened before the race starts.
  for (int i = 0; i < 4; ++i) stores.push_back(open());
  auto check = open();
  raceBuyers([&](int t) -> ShopStore& { return *stores[static_cast<std::size_t>(t)]; }, *check);
  // Waiting for another store's write is normal here and must not be logged as an error.
  EXPECT_FALSE(log.anyErrors());
}

}  // namespace
}  // namespace bh::store

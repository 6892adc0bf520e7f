// A client killed with SIGKILL at an arbitrary moment keeps every write it
// had been told was done. A forked child writes in a loop and reports each
// finished write through a pipe; the parent kills it mid-stream, then reopens
// the store and looks for every reported write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"
#include "store_test_support.h"

namespace bh::store {
namespace {

void silent(Severity, std::string_view) {}

using Writer = std::function<void(std::int64_t)>;

// In a child, opens a writer with `openWriter` and runs it for i = 0, 1, ...,
// reporting each i after it returns. Kills the child right after the `killAfter`-th report and returns
// the last i reported (reports still in the pipe count: they were acknowledged
// before the kill).
std::int64_t writeUntilKilled(const std::function<Writer()>& openWriter, int killAfter) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Writer writeOne = openWriter();
    for (std::int64_t i = 0;; ++i) {
      writeOne(i);
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(fds[1]);
  std::int64_t last = -1, value = 0;
  int seen = 0;
  while (seen < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
    last = value;
    ++seen;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";
  while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
  close(fds[0]);
  return last;
}

TEST(StoreCrash, PreferencesKeepEveryAcknowledgedWrite) {
  // 0 kills the child while it is still creating the key and the store.
  for (int killAfter : {0, 1, 37, 400}) {
    SCOPED_TRACE(killAfter);
    ScratchDir dir("crash-prefs");
    std::int64_t last = writeUntilKilled(
        [&]() -> Writer {
          auto store = std::make_shared<EncryptedPrefs>(dir.path(), silent);
          return [store](std::int64_t i) {
            store->setInt("key_" + std::to_string(i), static_cast<std::int32_t>(i));
            store->setString("latest", std::to_string(i));
          };
        },
        killAfter);
    ASSERT_GE(last, killAfter - 1);

    testing::CapturedLog log;
    EncryptedPrefs store(dir.path(), log.logger());
    EXPECT_FALSE(log.anyErrors()) << "an interrupted write is not damage";
    for (std::int64_t i = 0; i <= last; ++i) {
      ASSERT_EQ(store.getInt("key_" + std::to_string(i)), i) << "acknowledged write " << i << " lost";
    }
    // The write in flight may or may not have landed, nothing beyond it.
    auto latest = std::stoll(store.getString("latest").value_or("-1"));
    EXPECT_GE(latest, last);
    EXPECT_LE(latest, last + 1);
  }
}

// A scratch folder's store never waits for the disk, yet a killed process
// loses nothing either: only the machine's own crash could.
TEST(StoreCrash, ShopKeepsEveryAcknowledgedCoin) {
  for (Keeping keeping : {Keeping::OnDisk, Keeping::Scratch}) {
    SCOPED_TRACE(keeping == Keeping::Scratch ? "scratch" : "on disk");
    ScratchDir dir("crash-shop");
    std::int64_t last = writeUntilKilled(
        [&]() -> Writer {
          auto shop = std::make_shared<ShopStore>(dir.path(), ShopCatalogue::standard(), silent,
                                                  InstallKey::Placement::File, keeping);
          return [shop](std::int64_t) { shop->add("coins", 1); };
        },
        60);
    ShopStore shop(dir.path(), ShopCatalogue::standard(), silent);
    EXPECT_GE(shop.balance("coins"), last + 1);
    EXPECT_LE(shop.balance("coins"), last + 2);
  }
}

}  // namespace
}  // namespace bh::store

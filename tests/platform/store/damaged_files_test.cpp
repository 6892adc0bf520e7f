// Stores on real files that went wrong behind their back: a damaged
// write-ahead log (which SQLite would silently cut back to its last sound
// frame) and a data folder that cannot be written. Neither loses a word:
// the loss is reported and the damaged files kept, the read-only folder is
// played read-only with its stored values.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"
#include "platform/store/wal_check.h"
#include "tests/platform/store/store_test_support.h"

namespace bh::store {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using testing::movedAside;
using testing::readBytes;
using testing::writeBytes;

constexpr size_t kWalHeader = 32, kFrameHeader = 24;

// The folder's files as they are while `write` still holds its stores open,
// copied to `to`: the write-ahead log holds every commit since the last
// checkpoint.
void snapshotWhileOpen(const fs::path& from, const fs::path& to, const std::function<void(const fs::path&)>& write) {
  write(from);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename());
}

std::uint32_t pageSizeOf(const std::string& wal) {
  auto b = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(wal[i])); };
  return (b(8) << 24) | (b(9) << 16) | (b(10) << 8) | b(11);
}

struct LogDamage {
  const char* name;
  // The offset of the byte to flip, from the log's bytes.
  std::function<size_t(const std::string& wal)> at;
  const char* says;
};

const LogDamage kLogDamages[] = {
    {"Header", [](const std::string&) -> size_t { return 17; }, "its write-ahead log header is damaged"},
    {"FirstFrame", [](const std::string&) { return kWalHeader + kFrameHeader + 100; },
     "frame 1 of its write-ahead log fails its checksum"},
    {"LastFrame",
     [](const std::string& wal) {
       const size_t frame = kFrameHeader + pageSizeOf(wal);
       const size_t frames = (wal.size() - kWalHeader) / frame;
       return kWalHeader + (frames - 1) * frame + kFrameHeader + 100;
     },
     "fails its checksum (a write cut short"},
};

class DamagedLog : public ::testing::TestWithParam<LogDamage> {};

TEST_P(DamagedLog, OfTheShopIsReportedKeptAsideAndNeverASilentZero) {
  ScratchDir dir("bh-damaged-wal");
  const fs::path live = dir.path() / "live", copy = dir.path() / "copy";
  std::unique_ptr<ShopStore> writer;
  snapshotWhileOpen(live, copy, [&](const fs::path& d) {
    writer = std::make_unique<ShopStore>(d, ShopCatalogue::standard(), [](Severity, std::string_view) {});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(writer->add("coins", 5));
  });
  writer.reset();
  std::string wal = readBytes(copy / "shop.db-wal");
  ASSERT_GT(wal.size(), kWalHeader) << "the commits are in the log";

  // Sound, it gives the 20 coins back and reports nothing.
  {
    ScratchDir control("bh-sound-wal");
    for (const auto& e : fs::directory_iterator(copy)) fs::copy_file(e.path(), control.path() / e.path().filename());
    CapturedLog log;
    ShopStore shop(control.path(), ShopCatalogue::standard(), log.logger());
    EXPECT_EQ(shop.balance("coins"), 20);
    EXPECT_FALSE(shop.health().lost);
    EXPECT_FALSE(log.anyErrors());
  }

  const LogDamage& d = GetParam();
  wal[d.at(wal)] ^= 0x5a;
  writeBytes(copy / "shop.db-wal", wal);
  EXPECT_TRUE(walDamage(copy / "shop.db").has_value());

  CapturedLog log;
  ShopStore shop(copy, ShopCatalogue::standard(), log.logger());
  EXPECT_TRUE(shop.health().lost);
  EXPECT_TRUE(log.contains("shop store " + (copy / "shop.db").string() + " is damaged: ")) << d.name;
  EXPECT_TRUE(log.contains(d.says)) << d.name;
  EXPECT_TRUE(log.contains("kept a copy of the files at"));
  const auto kept = movedAside(copy, "shop.db");
  ASSERT_FALSE(kept.empty()) << "the damaged files are kept";
  bool keptLog = false;
  for (const fs::path& p : kept)
    if (p.string().ends_with("-wal")) keptLog = readBytes(p) == wal;
  EXPECT_TRUE(keptLog) << "the damaged log is kept as it was";
  EXPECT_LE(shop.balance("coins"), 20);  // what survived, and said to be so
  ASSERT_TRUE(shop.add("coins", 1));     // and the store goes on
}

INSTANTIATE_TEST_SUITE_P(Bytes, DamagedLog, ::testing::ValuesIn(kLogDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedLogOfPrefs, IsReportedToo) {
  ScratchDir dir("bh-damaged-prefs-wal");
  const fs::path live = dir.path() / "live", copy = dir.path() / "copy";
  std::unique_ptr<EncryptedPrefs> writer;
  snapshotWhileOpen(live, copy, [&](const fs::path& d) {
    writer = std::make_unique<EncryptedPrefs>(d, [](Severity, std::string_view) {});
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(writer->setInt("total_xp", 1000 * i));
  });
  writer.reset();
  std::string wal = readBytes(copy / "prefs.db-wal");
  ASSERT_GT(wal.size(), kWalHeader + kFrameHeader + 100);
  wal[kWalHeader + kFrameHeader + 100] ^= 0x5a;
  writeBytes(copy / "prefs.db-wal", wal);
  CapturedLog log;
  EncryptedPrefs prefs(copy, log.logger());
  EXPECT_TRUE(prefs.health().lost);
  EXPECT_TRUE(log.contains("preferences store " + (copy / "prefs.db").string() + " is damaged: "));
}

// Runs `body` as an unprivileged user when the test runs as root (root
// writes into any folder, so a read-only folder needs someone else);
// returns its exit status. The folder is handed to that user.
int asPlainUser(const fs::path& folder, const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::chmod(folder.parent_path().c_str(), 0755) != 0) return 90;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(91);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A read-only data folder: the stored 20 coins and experience are played
// with, the folder is named read-only (not damaged or foreign), nothing is
// moved, and after the folder is writable again nothing was lost.
TEST(ReadOnlyFolder, PlaysWithTheStoredValuesAndLosesNothing) {
  ScratchDir dir("bh-read-only");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const int status = asPlainUser(data, [&]() -> int {
    {
      ShopStore shop(data, ShopCatalogue::standard(), [](Severity, std::string_view) {});
      EncryptedPrefs prefs(data, [](Severity, std::string_view) {});
      if (!shop.add("coins", 20) || !prefs.setInt("total_xp", 4200)) return 1;
    }
    if (::chmod(data.c_str(), 0500) != 0) return 2;
    {
      CapturedLog log;
      ShopStore shop(data, ShopCatalogue::standard(), log.logger());
      EncryptedPrefs prefs(data, log.logger());
      if (shop.balance("coins") != 20) return 3;
      if (prefs.getInt("total_xp").value_or(-1) != 4200) return 4;
      if (!shop.health().readOnly || shop.health().lost) {
        fprintf(stderr, "uid %d access %d ro %d lost %d lines %zu\n", static_cast<int>(::getuid()), ::access(data.c_str(), W_OK),
                shop.health().readOnly, shop.health().lost, log.lines.size());
        for (const auto& [severity, line] : log.lines) fprintf(stderr, "%s\n", line.c_str());
        return 5;
      }
      if (!log.contains("is read-only (its folder or file cannot be written)", Severity::Warning)) return 6;
      if (log.contains("damaged or foreign")) return 7;
      if (shop.add("coins", 5)) return 8;  // nothing is saved
      if (!movedAside(data, "shop.db").empty() || !movedAside(data, "prefs.db").empty()) return 9;
    }
    if (::chmod(data.c_str(), 0700) != 0) return 10;
    ShopStore shop(data, ShopCatalogue::standard(), [](Severity, std::string_view) {});
    EncryptedPrefs prefs(data, [](Severity, std::string_view) {});
    if (shop.balance("coins") != 20 || prefs.getInt("total_xp").value_or(-1) != 4200) return 11;
    return 0;
  });
  EXPECT_EQ(status, 0) << "see the numbered checks in the test";
}

}  // namespace
}  // namespace bh::store

// Where the player's files go: the XDG base directories, or their defaults
// under the home folder when a variable is unset, empty or relative.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/data_dir.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* value;  // nullptr: unset
  const char* expected;
};

// Sets a variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_) ::setenv(name_, old_.c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

void expectFolders(const char* variable, fs::path (*folder)(), std::initializer_list<Case> cases) {
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv env(variable, c.value);
    EXPECT_EQ(folder(), fs::path(c.expected)) << variable << "=" << (c.value ? c.value : "(unset)");
  }
}

TEST(DataDir, FollowsXdgDataHome) {
  expectFolders("XDG_DATA_HOME", &bh::store::defaultDataDir,
                {{"/srv/data", "/srv/data/bolthaven"},
                 {nullptr, "/home/player/.local/share/bolthaven"},
                 {"", "/home/player/.local/share/bolthaven"},
                 {"relative/data", "/home/player/.local/share/bolthaven"}});
}

TEST(DataDir, TheLogFolderFollowsXdgStateHome) {
  expectFolders("XDG_STATE_HOME", &bh::store::defaultStateDir,
                {{"/srv/state", "/srv/state/bolthaven"},
                 {nullptr, "/home/player/.local/state/bolthaven"},
                 {"", "/home/player/.local/state/bolthaven"},
                 {"relative/state", "/home/player/.local/state/bolthaven"}});
}

}  // namespace

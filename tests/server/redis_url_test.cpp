// The --directory URL: what it accepts, what it refuses, and that the
// password never shows in what is logged.
#include <gtest/gtest.h>

#include "server/redis_room_directory.h"

namespace bh::server {
namespace {

// A refused row fills in only url and ok; the test returns before it reads the rest.
struct UrlCase {
  const char* url;
  bool ok;
  const char* host;
  int port;
  int database;
  const char* password;
  const char* logged;
};

class RedisUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RedisUrl, ParsesOrRefuses) {
  const UrlCase& c = GetParam();
  RedisDirectorySettings s;
  std::string error;
  ASSERT_EQ(parseRedisUrl(c.url, s, error), c.ok) << c.url << ": " << error;
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(s.host, c.host);
  EXPECT_EQ(s.port, c.port);
  EXPECT_EQ(s.database, c.database);
  EXPECT_EQ(s.password, c.password);
  EXPECT_EQ(redactedRedisUrl(s), c.logged);
}

// The accepted rows show that the last @ ends the credentials, so a password may contain one, that
// the user name is left out of the logged form, and that a missing or empty path means database 0,
// which the logged form spells out. The refused rows cover a wrong scheme, a missing port, an
// empty host, the ports 0 and 65536 on either side of the valid range, and letters in the port or
// database.
INSTANTIATE_TEST_SUITE_P(
    Urls, RedisUrl,
    ::testing::Values(UrlCase{"redis://127.0.0.1:6379", true, "127.0.0.1", 6379, 0, "", "redis://127.0.0.1:6379/0"},
                      UrlCase{"redis://cache.internal:7000/3", true, "cache.internal", 7000, 3, "", "redis://cache.internal:7000/3"},
                      UrlCase{"redis://:s3cret@10.0.0.5:6379/1", true, "10.0.0.5", 6379, 1, "s3cret", "redis://***@10.0.0.5:6379/1"},
                      UrlCase{"redis://user:p@ss@host:1/", true, "host", 1, 0, "p@ss", "redis://***@host:1/0"},
                      UrlCase{"http://127.0.0.1:6379", false, "", 0, 0, "", ""},
                      UrlCase{"redis://127.0.0.1", false, "", 0, 0, "", ""},
                      UrlCase{"redis://:6379", false, "", 0, 0, "", ""},
                      UrlCase{"redis://host:0", false, "", 0, 0, "", ""},
                      UrlCase{"redis://host:65536", false, "", 0, 0, "", ""},
                      UrlCase{"redis://host:63a9", false, "", 0, 0, "", ""},
                      UrlCase{"redis://host:6379/x", false, "", 0, 0, "", ""}));

}  // namespace
}  // namespace bh::server

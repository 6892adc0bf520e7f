#pragma once
// The game's achievements: the controller's field that holds each one's
// service id, and what the achievements window shows of it.
#include <array>
#include <string_view>

namespace bh {

struct AchievementInfo {
  std::string_view field;  // the SocialController field with the id
  std::string_view title;
  std::string_view description;
};

inline constexpr std::array<AchievementInfo, 11> kAchievements{{
    {"ach_hithere", "Hi there", "Finish your first match."},
    {"ach_testlab_rounds_5", "TestLab: round 5", "Reach round 5 on TestLab."},
    {"ach_testlab_rounds_10", "TestLab: round 10", "Reach round 10 on TestLab."},
    {"ach_testlab_rounds_20", "TestLab: round 20", "Reach round 20 on TestLab."},
    {"ach_testlab_rounds_30", "TestLab: round 30", "Reach round 30 on TestLab."},
    {"ach_yfelcorp_rounds_5", "YfelCorp: round 5", "Reach round 5 on YfelCorp."},
    {"ach_yfelcorp_rounds_10", "YfelCorp: round 10", "Reach round 10 on YfelCorp."},
    {"ach_yfelcorp_rounds_20", "YfelCorp: round 20", "Reach round 20 on YfelCorp."},
    {"ach_yfelcorp_rounds_30", "YfelCorp: round 30", "Reach round 30 on YfelCorp."},
    {"ach_gunenthusiast", "Gun enthusiast", "Own the first five weapons."},
    {"ach_gunslinger", "Gunslinger", "Own all thirteen weapons."},
}};

}  // namespace bh

#pragma once
// The leaderboards window of the main menu: a map's best rounds as the
// service keeps them (the top 20 names, and the player's own place), opened
// by the menu's leaderboards control (SocialController.OpenLeads). Each
// opening and each change of map asks the server again.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/net/messages.h"

namespace bh::ui {
class CanvasGroup;
class Text;
}  // namespace bh::ui

namespace bh {

class LeaderboardsWindow : public engine::Component {
 public:
  static constexpr const char* kLoading = "Loading...";
  static constexpr const char* kOffline = "Not connected to the service.";
  static constexpr const char* kEmpty = "Nobody is on this board yet.";

  engine::Ref<ui::CanvasGroup> window;
  engine::Ref<ui::Text> title;   // the map shown
  engine::Ref<ui::Text> status;  // loading, offline, empty
  engine::Ref<ui::Text> own;     // the player's own place
  std::vector<engine::Ref<ui::Text>> ranks, names, scores;  // up to 20 rows
  int mapShown = 1;  // 1 TestLab, 2 YfelCorp

  bool isOpen() const { return open_; }
  void Open();
  void Close();
  // Shows map 1 (TestLab) or 2 (YfelCorp), asking the server for it.
  void ShowMap(int map);
  void Show(const net::msg::Leaderboard& board);

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  std::string boardOf(int map) const;
  void clearRows();
  bool open_ = false;
  engine::Subscription openSub_, boardSub_;
};

}  // namespace bh

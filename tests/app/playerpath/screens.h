#pragma once
// Where the player's screens put their controls and what colours they
// show, in the 1280 x 720 reference canvas the content lays them out on
// (content/tools/online_screens.py, content/templates/). A moved widget
// moves here too.
#include "tests/app/playerpath/game_window.h"

namespace bh::test::screens {

// Colours of the screens' palette as the window shows them.
inline const Near kAccent{{255, 199, 56}, 40};       // PLAY, QUICK PLAY, NEXT
inline const Near kBackground{{9, 11, 17}, 12};      // the menus' backdrop
inline const Near kButton{{43, 51, 66}, 14};         // the plain buttons
inline const Near kReadyGreen{{77, 217, 102}, 45};   // a ready player's bar
inline const Near kNotReadyRed{{217, 69, 56}, 45};   // a player not ready yet
inline const Near kCheckGreen{{64, 191, 89}, 45};    // READY's tick

namespace menu {
inline constexpr CanvasPoint kPlay{0, -50};
inline constexpr CanvasPoint kSettings{-345, -160};
inline constexpr CanvasPoint kProfile{-115, -160};
inline constexpr CanvasPoint kArmory{115, -160};
inline constexpr CanvasPoint kAbout{345, -160};
inline constexpr CanvasPoint kQuit{0, -250};
inline constexpr CanvasPoint kTutorialNext{0, -145};
inline constexpr CanvasPoint kTutorialText{0, -10};  // 760 x 180
inline constexpr CanvasPoint kQuickPlay{0, -10};
inline constexpr CanvasPoint kPlayBack{0, -232};
inline constexpr CanvasPoint kBrowse{-118, -78};
inline constexpr CanvasPoint kCreate{118, -78};
inline constexpr CanvasPoint kAchievements{-215, -318};
inline constexpr CanvasPoint kLeaderboards{0, -318};
inline constexpr CanvasPoint kReportBugs{215, -318};
// "Welcome, NAME!  ( n ) Players Online ..." under the title, 1100 x 36.
inline constexpr CanvasPoint kGameInfo{0, -238 - 18, 0.5f, 1};
}  // namespace menu

// The server browser: rows of 920 x 50, 55 apart, under the column heads.
namespace browser {
inline constexpr CanvasPoint row(int i) { return {0, -34.f - 55.f * i}; }
inline constexpr CanvasPoint kRoomName{-230, -296};  // 440 x 56
inline constexpr CanvasPoint kRefresh{130, -296};
inline constexpr CanvasPoint kBack{360, -296};
inline constexpr CanvasPoint kSortByPlayers{-130, 54};
inline constexpr CanvasPoint kHideInGame{120, 54};
inline constexpr CanvasPoint kHideFull{330, 54};
}  // namespace browser

// The custom-room form.
namespace create {
inline constexpr CanvasPoint kRoomName{0, -30};  // 600 x 56
inline constexpr CanvasPoint kFewerPlayers{20, -96};
inline constexpr CanvasPoint kMorePlayers{240, -96};
inline constexpr CanvasPoint kVisibility{240, -160};
inline constexpr CanvasPoint kCreate{-120, -302};
inline constexpr CanvasPoint kBack{120, -302};
}  // namespace create

namespace popup {
inline constexpr CanvasPoint kBox{0, 40};  // 640 x 170
inline constexpr CanvasPoint kOk{0, 40 - 85 + 14 + 23};
}  // namespace popup

namespace armory {
inline constexpr CanvasPoint kClose{-24 - 70, -20 - 22, 1, 1};
inline constexpr CanvasPoint kBuy{0, 96 + 36, 0.5f, 0};  // 420 x 72
}  // namespace armory

namespace lobby {
inline constexpr CanvasPoint slot(int i) { return {-190, 140.f - 66.f * i}; }  // 680 x 60
inline constexpr CanvasPoint slotReady(int i) { return {-190 - 318, 140.f - 66.f * i}; }  // 16 x 48
// A slot's name: bold, 27 units, left-aligned in 400 x 40 from here.
inline constexpr CanvasPoint slotName(int i) { return {-190 - 225 + 200, 140.f - 66.f * i}; }
inline constexpr float kSlotNameFont = 27;
// The room's chat lines under the player list, 680 x 120.
inline constexpr CanvasPoint kChatLines{-190, -156};
inline constexpr CanvasPoint kVoteTestLab{440, 130};
inline constexpr CanvasPoint kVoteTestLabCount{440, 130 - 28};
inline constexpr CanvasPoint kVoteYfelCorp{440, 10};
inline constexpr CanvasPoint kReady{440, -140};
inline constexpr CanvasPoint kReadyCheck{440 - 100, -140};
inline constexpr CanvasPoint kLeave{440, -250};
inline constexpr CanvasPoint kSettings{-445, -250};
inline constexpr CanvasPoint kProfile{-275, -250};
inline constexpr CanvasPoint kArmory{-105, -250};
inline constexpr CanvasPoint kChat{65, -250};
}  // namespace lobby

namespace profile {
inline constexpr CanvasPoint kPanel{0, 0};  // 640 x 440
inline constexpr CanvasPoint kNameInput{0, 68};
inline constexpr CanvasPoint kClose{0, -175};
}  // namespace profile

namespace match {
// The options panel (Escape) slid in at the right: RESUME, SETTINGS, LEAVE MATCH.
inline constexpr CanvasPoint kResume{410, 155};
inline constexpr CanvasPoint kSettings{410, 65};
inline const Near kResumeGreen{{41, 107, 76}, 14};
}  // namespace match

}  // namespace bh::test::screens

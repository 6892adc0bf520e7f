#pragma once
// What the game shows in the local Discord client's rich presence. Empty
// texts and zero numbers are left out of what is sent; the party appears
// only with an id.
#include <cstdint>
#include <string>

namespace bh::discord {

struct Activity {
  std::string details;  // the upper line
  std::string state;    // the line below it
  int64_t startTimestamp = 0;  // Unix seconds; 0: none
  int64_t endTimestamp = 0;
  std::string largeImageKey;
  std::string largeImageText;
  std::string partyId;
  int32_t partySize = 0;
  int32_t partyMax = 0;
  std::string joinSecret;  // what a friend's "Join" hands to our game

  bool operator==(const Activity&) const = default;
};

// The outcome of an activity update, handed to its callback.
enum class Result {
  Ok,            // the client accepted it
  NotRunning,    // no client connected now (the activity is sent once one is)
  Disconnected,  // the connection broke before the answer came
  Rejected,      // the client answered with an error
};
const char* toString(Result result);

}  // namespace bh::discord

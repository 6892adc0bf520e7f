#pragma once
// The player's chosen name, shown to the others in rooms, lobbies, chat and
// score lists. The profile window's name field ends its edit in
// SavePlayerName: a name that contains a forbidden word (compared in lower
// case, stored as typed) or is empty is replaced by the default name. Every
// save, and the controller's first activation, raises the class-wide
// `onSaveProfile` (ProfileEvents), which the window's field and the lobby
// hear.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class InputField;
}

namespace bh {

struct ProfileList {
  static constexpr std::string_view name_key = "player_name";
  static constexpr std::string_view default_name = "HAVENPLAYER";
  // The longest name the multiplayer service carries (bytes of UTF-8).
  static constexpr std::size_t max_name_bytes = 32;
};

class ProfileController : public engine::Component {
 public:
  engine::Ref<ui::InputField> nameInput;
  std::vector<std::string> forbiddenNames{"heronsbeak", "herons", "beak",  "dev",   "developer", "heron", "b3ak",
                                          "be4k",       "b34k",   "h3ron", "her0n", "h3r0n",     "herron"};

  // Stores `name` (or the default name for an empty or refused one, or one
  // longer than the service carries), then raises onSaveProfile.
  void SavePlayerName(const std::string& name);
  void ResetPlayerName();
  // No forbidden word anywhere in the name, in any mix of cases.
  bool Valid(const std::string& name) const;
  // The stored name is absent or empty.
  bool IsNameNullOrEmpty();
  void SaveNewSettings();

  // Pass-throughs to the preferences store.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetBool(std::string_view key, bool value);
  std::string GetString(std::string_view key);
  std::int32_t GetInt(std::string_view key);
  float GetFloat(std::string_view key);
  bool GetBool(std::string_view key);

  void onStart() override;
};

}  // namespace bh

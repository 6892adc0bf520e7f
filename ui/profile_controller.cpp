/*
 * Checks a typed player name and writes it, or a default in its place, to the preferences store,
 * then tells listeners through the profile event. The listener added in onStart leads into
 * SavePlayerName, which tests the length first, then emptiness and forbidden words, and hands a
 * refused name to ResetPlayerName. Both storing paths write first and raise the event last, so a
 * subscriber that reads the name back gets the new one.
 */
#include "ui/profile_controller.h"

#include <algorithm>
#include <cctype>

#include "core/profile_events.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/input_field.h"

namespace bh {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, and bytes of multi-byte UTF-8 are negative where char is signed.
std::string lowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void ProfileController::onStart() {
  if (ui::InputField* field = nameInput.get())
    field->onEndEdit.addListener(*this, [this](const std::string& name) { SavePlayerName(name); });
  // With no stored name the event is raised twice in this method, once inside ResetPlayerName and
  // once below.
  if (IsNameNullOrEmpty()) ResetPlayerName();
  SaveNewSettings();
}

bool ProfileController::Valid(const std::string& name) const {
  // The match is on substrings: "MyHeronX" becomes "myheronx", which holds "heron" and is refused.
  // Empty words are skipped because find matches an empty string in any name.
  const std::string lower = lowerCase(name);
  for (const std::string& word : forbiddenNames)
    if (!word.empty() && lower.find(lowerCase(word)) != std::string::npos) return false;
  return true;
}

void ProfileController::SavePlayerName(const std::string& name) {
  // size() counts bytes, not letters: 17 two-byte letters make 34 bytes and are refused.
  if (name.size() > ProfileList::max_name_bytes) {
    log().warning("player name of {} bytes is longer than {}: the default name is stored", name.size(),
                  ProfileList::max_name_bytes);
    ResetPlayerName();
    return;
  }
  if (name.empty() || !Valid(name)) {
    ResetPlayerName();
    return;
  }
  SetString(ProfileList::name_key, name);
  SaveNewSettings();
}

// The default name is stored as it is (a forbidden-word list from data that
// caught it would otherwise refuse it over and over).
void ProfileController::ResetPlayerName() {
  SetString(ProfileList::name_key, ProfileList::default_name);
  SaveNewSettings();
}

bool ProfileController::IsNameNullOrEmpty() { return GetString(ProfileList::name_key).empty(); }

void ProfileController::SaveNewSettings() { ProfileEvents::of(context()).onSaveProfile.raise(); }

void ProfileController::SetString(std::string_view key, std::string_view value) {
  UPlayerPrefs::SetString(context(), key, value);
}
void ProfileController::SetInt(std::string_view key, std::int32_t value) { UPlayerPrefs::SetInt(context(), key, value); }
void ProfileController::SetFloat(std::string_view key, float value) { UPlayerPrefs::SetFloat(context(), key, value); }
void ProfileController::SetBool(std::string_view key, bool value) { UPlayerPrefs::SetBool(context(), key, value); }
std::string ProfileController::GetString(std::string_view key) { return UPlayerPrefs::GetString(context(), key); }
std::int32_t ProfileController::GetInt(std::string_view key) { return UPlayerPrefs::GetInt(context(), key); }
float ProfileController::GetFloat(std::string_view key) { return UPlayerPrefs::GetFloat(context(), key); }
bool ProfileController::GetBool(std::string_view key) { return UPlayerPrefs::GetBool(context(), key); }

}  // namespace bh

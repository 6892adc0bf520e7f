/*
 * Each getter and setter asks prefsOf for the client's store and then makes one typed call on it,
 * so a missing store is detected and reported in a single place. Getters turn both a missing store
 * and an absent value into the type's zero value, and setters skip the write.
 */
#include "core/uplayer_prefs.h"

#include "core/client_stores.h"
#include "platform/engine/context.h"

namespace bh {

namespace {

// Remembers that this client was told its store is missing.
struct MissingStoreReported {
  // Kept in the context's state instead of a static variable, so the flag belongs to one client's
  // context.
  bool done = false;
};

// May return null, so callers must test the result. The store is looked up on every call, so one
// opened later is used at once.
store::Preferences* prefsOf(engine::GameContext& context) {
  if (store::Preferences* prefs = clientStores(context).prefs()) return prefs;
  auto& reported = context.state<MissingStoreReported>();
  if (!reported.done) {
    reported.done = true;
    context.log().error("UPlayerPrefs used before the preferences store was opened; nothing is stored");
  }
  return nullptr;
}

}  // namespace

std::int32_t UPlayerPrefs::GetInt(engine::GameContext& context, std::string_view key) {
  auto* prefs = prefsOf(context);
  // The outer test covers a missing store, value_or a key without a value. The caller cannot tell
  // either from a stored 0.
  return prefs ? prefs->getInt(key).value_or(0) : 0;
}

void UPlayerPrefs::SetInt(engine::GameContext& context, std::string_view key, std::int32_t value) {
  if (auto* prefs = prefsOf(context)) prefs->setInt(key, value);
}

float UPlayerPrefs::GetFloat(engine::GameContext& context, std::string_view key) {
  auto* prefs = prefsOf(context);
  return prefs ? prefs->getFloat(key).value_or(0.f) : 0.f;
}

void UPlayerPrefs::SetFloat(engine::GameContext& context, std::string_view key, float value) {
  if (auto* prefs = prefsOf(context)) prefs->setFloat(key, value);
}

std::string UPlayerPrefs::GetString(engine::GameContext& context, std::string_view key) {
  auto* prefs = prefsOf(context);
  return prefs ? prefs->getString(key).value_or(std::string()) : std::string();
}

void UPlayerPrefs::SetString(engine::GameContext& context, std::string_view key, std::string_view value) {
  if (auto* prefs = prefsOf(context)) prefs->setString(key, value);
}

bool UPlayerPrefs::GetBool(engine::GameContext& context, std::string_view key) {
  auto* prefs = prefsOf(context);
  return prefs ? prefs->getBool(key).value_or(false) : false;
}

void UPlayerPrefs::SetBool(engine::GameContext& context, std::string_view key, bool value) {
  if (auto* prefs = prefsOf(context)) prefs->setBool(key, value);
}

}  // namespace bh

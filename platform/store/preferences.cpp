/*
 * Implements the typed getters by narrowing what the virtual read() returns to the one type asked
 * for.
 */
#include "platform/store/preferences.h"

namespace bh::store {

namespace {

template <class T>
std::optional<T> as(std::optional<PrefValue> value) {
  if (value) {
    // get_if gives null for another type: a stored int32 7 read through getFloat is nullopt, not
    // 7.0.
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> Preferences::getInt(std::string_view key) { return as<std::int32_t>(read(key)); }
std::optional<float> Preferences::getFloat(std::string_view key) { return as<float>(read(key)); }
std::optional<std::string> Preferences::getString(std::string_view key) { return as<std::string>(read(key)); }
std::optional<bool> Preferences::getBool(std::string_view key) { return as<bool>(read(key)); }

}  // namespace bh::store

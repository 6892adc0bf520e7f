#pragma once
// Typed key-value preferences, the shape both on-device preference stores
// share. A value remembers the type it was written with; reading it as another
// type gives nothing (as an absent key), like Unity's PlayerPrefs, because
// reinterpreting a float's bits as an int or parsing text would invent values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bh::store {

using PrefValue = std::variant<std::int32_t, float, std::string, bool>;

class Preferences {
 public:
  virtual ~Preferences() = default;

  // nullopt when the key is absent, holds another type, or cannot be read.
  std::optional<std::int32_t> getInt(std::string_view key);
  std::optional<float> getFloat(std::string_view key);
  std::optional<std::string> getString(std::string_view key);
  std::optional<bool> getBool(std::string_view key);

  // true once the value is committed (visible to the next read, kept across
  // restarts); false, after a log line, when the store could not keep it.
  bool setInt(std::string_view key, std::int32_t value) { return write(key, value); }
  bool setFloat(std::string_view key, float value) { return write(key, value); }
  bool setString(std::string_view key, std::string_view value) { return write(key, PrefValue(std::string(value))); }
  bool setBool(std::string_view key, bool value) { return write(key, value); }

  virtual std::optional<PrefValue> read(std::string_view key) = 0;
  virtual bool write(std::string_view key, const PrefValue& value) = 0;
};

}  // namespace bh::store

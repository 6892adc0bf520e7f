#pragma once
// The game's only door to the persistent preferences store. Each operation is
// a direct call into the client's encrypted store under the same key: no
// cache, no defaults of its own, no flush. A key never written (or written
// with another type) reads as 0, 0.0, the empty text or false.
//
// Class-wide, so the operations are static and take the client's context:
//   UPlayerPrefs::SetInt(context(), List::total_xp_key, xp);
// The store is the one opened by openClientStores (core/client_stores.h);
// before that, reads give the absent values and writes are dropped, with one
// error line in the client's log.
#include <cstdint>
#include <string>
#include <string_view>

namespace bh::engine {
class GameContext;
}

namespace bh {

class UPlayerPrefs {
 public:
  static std::int32_t GetInt(engine::GameContext& context, std::string_view key);
  static void SetInt(engine::GameContext& context, std::string_view key, std::int32_t value);
  static float GetFloat(engine::GameContext& context, std::string_view key);
  static void SetFloat(engine::GameContext& context, std::string_view key, float value);
  static std::string GetString(engine::GameContext& context, std::string_view key);
  static void SetString(engine::GameContext& context, std::string_view key, std::string_view value);
  static bool GetBool(engine::GameContext& context, std::string_view key);
  static void SetBool(engine::GameContext& context, std::string_view key, bool value);
};

}  // namespace bh

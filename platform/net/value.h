#pragma once
// The typed values that travel in remote-call arguments and in room and
// player properties.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bh::net {

// A player of the room, by actor number, as a remote-call argument.
struct PlayerRef {
  int32_t actor = 0;
  bool operator==(const PlayerRef&) const = default;
};

// Wire kinds of a value; the numbers are part of the protocol.
enum class ValueKind : uint8_t {
  None = 0,  // in a property write: remove the key
  Bool = 1,
  Int = 2,
  Float = 3,
  Text = 4,
  Vec3 = 5,
  Quat = 6,
  IntArray = 7,
  Player = 8,
};

using Value = std::variant<std::monostate, bool, int32_t, float, std::string, glm::vec3, glm::quat,
                           std::vector<int32_t>, PlayerRef>;

inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* kindName(ValueKind kind);

// Room and player custom properties: key to value, sorted by key.
using Properties = std::map<std::string, Value, std::less<>>;

// Writes `changes` into `target`: a None value removes its key.
void mergeProperties(Properties& target, const Properties& changes);

// Reads with the absent/wrong-type defaults the game expects (0, 0.0,
// empty text, false).
int32_t getInt(const Properties& p, std::string_view key, int32_t fallback = 0);
float getFloat(const Properties& p, std::string_view key, float fallback = 0.f);
bool getBool(const Properties& p, std::string_view key, bool fallback = false);
std::string getText(const Properties& p, std::string_view key, std::string fallback = {});
bool has(const Properties& p, std::string_view key);

// A short readable form for logs ("3", "\"in game\"", "(1, 2, 3)").
std::string toString(const Value& v);

}  // namespace bh::net

/*
 * Converts preference values to and from tagged bytes. The first byte selects how the rest is
 * read, and decoding checks the payload length wherever the type fixes it, so damaged bytes give
 * no value instead of a wrong-sized read.
 */
#include "platform/store/value_codec.h"

#include <bit>
#include <cstring>

namespace bh::store {

namespace {

// These numbers are part of the encoded form; renumbering them would misread values encoded
// earlier.
enum Tag : std::uint8_t { kInt = 1, kFloat = 2, kText = 3, kBool = 4 };

// Lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t getU32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::uint8_t> encodeValue(const PrefValue& value) {
  std::vector<std::uint8_t> out;
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    out.push_back(kInt);
    putU32(out, static_cast<std::uint32_t>(*i));
  } else if (auto* f = std::get_if<float>(&value)) {
    out.push_back(kFloat);
    // Stores the exact bit pattern, so the float comes back unchanged: 1.0 is 0x3F800000, giving
    // the bytes 2, 0, 0, 128, 63 with the tag.
    putU32(out, std::bit_cast<std::uint32_t>(*f));
  } else if (auto* s = std::get_if<std::string>(&value)) {
    out.reserve(1 + s->size());
    out.push_back(kText);
    out.insert(out.end(), s->begin(), s->end());
  } else {
    out.push_back(kBool);
    out.push_back(std::get<bool>(value) ? 1 : 0);
  }
  return out;
}

std::optional<PrefValue> decodeValue(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::uint8_t* payload = bytes.data() + 1;
  const std::size_t size = bytes.size() - 1;
  switch (bytes[0]) {
    case kInt:
      if (size != 4) return std::nullopt;
      return PrefValue(static_cast<std::int32_t>(getU32(payload)));
    case kFloat:
      if (size != 4) return std::nullopt;
      return PrefValue(std::bit_cast<float>(getU32(payload)));
    case kText:
      // Text has no stored length and takes all that follows the tag, so a lone tag byte is the
      // empty string.
      return PrefValue(std::string(reinterpret_cast<const char*>(payload), size));
    case kBool:
      if (size != 1 || payload[0] > 1) return std::nullopt;
      return PrefValue(payload[0] == 1);
    default:
      return std::nullopt;
  }
}

}  // namespace bh::store

#pragma once
// Byte form of a preference value: a type tag followed by the payload
// (little-endian int32, IEEE float bits, UTF-8 text, or one byte for a bool).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/store/preferences.h"

namespace bh::store {

std::vector<std::uint8_t> encodeValue(const PrefValue& value);
// nullopt for an unknown tag or a payload of the wrong length.
std::optional<PrefValue> decodeValue(std::span<const std::uint8_t> bytes);

}  // namespace bh::store

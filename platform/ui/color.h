#pragma once
// Colours of the interface: four floats from 0 to 1, straight alpha.
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace bh::ui {

using Color = glm::vec4;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// "#RRGGBB" or "#RRGGBBAA" (the leading '#' is required, hex digits in
// either case); nothing for anything else.
std::optional<Color> parseHexColor(std::string_view text);

// The colour names rich text accepts besides hex ("red", "white", ...).
std::optional<Color> namedColor(std::string_view name);

}  // namespace bh::ui

#pragma once
// The rank icons, one per band of levels, made procedurally and registered
// as textures by resource path ("Ranks/Rank0" .. "Ranks/Rank12"), so scene
// data can hand them to a level controller. Bronze, silver and gold badges
// carry one to three chevrons (bands 0-8), steel-blue ones one to three
// stars (bands 9-11), and the last is a red badge with a large gold star.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace bh::render {
class MaterialLibrary;
}

namespace bh::content {

inline constexpr int kRankIconCount = 13;

// The icon paths in band order.
const std::vector<std::string>& rankIconPaths();
// One icon by band (0..12); other bands give band 0's. Square, transparent
// around the badge.
render::TexturePtr makeRankIcon(int band, int size = 128);
// Adds every icon to `library` as a texture under its path. The icons are
// drawn once per process and shared (read-only) by every library.
void registerRankIcons(render::MaterialLibrary& library);

}  // namespace bh::content

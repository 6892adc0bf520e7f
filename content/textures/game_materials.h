#pragma once
// The game's materials, made procedurally and registered by resource path
// in a context's material library: the twelve weapon camouflages, the eight
// arm colours, the surfaces of robots, maps, decals and effects, and the
// thirteen rank icons (rank_icons.h).
#include <string>
#include <vector>

#include "platform/render/material.h"

namespace bh::engine {
class GameContext;
}
namespace bh::render {
class MaterialLibrary;
}

namespace bh::content {

// The camouflage paths in camouflage-index order (0 standard .. 11 fade).
const std::vector<std::string>& camoMaterialPaths();
// The arm material paths in player-colour order (0 white .. 7 yellow).
const std::vector<std::string>& armMaterialPaths();
// Every other path registered (robots, environment, decals, effects).
const std::vector<std::string>& otherMaterialPaths();

// Builds every material and texture and adds them to `library` (textures
// under the material's path too). About 30 small textures: a few
// milliseconds.
void registerGameMaterials(render::MaterialLibrary& library);
// The same for a context's render world.
void registerGameMaterials(engine::GameContext& context);

// One camouflage texture by index (0..11); other indices give the standard one.
render::TexturePtr makeCamoTexture(int index, int size = 128);

}  // namespace bh::content

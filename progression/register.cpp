#include "progression/register.h"

#include "content/loader/component_registry.h"
#include "platform/render/material_library.h"
#include "platform/render/render_world.h"
#include "progression/ads_manager.h"
#include "progression/level_controller.h"
#include "progression/social_controller.h"

namespace bh {

void registerProgressionComponents(content::ComponentRegistry& registry) {
  // Rank icons are texture resource paths ("Ranks/Rank0"); a path the
  // client has no texture for is reported and leaves that band without an
  // icon.
  registry.type<LevelController>("LevelController")
      .setter("rankIcons", [](LevelController& c, const content::Json& v, content::FieldContext& ctx) {
        std::vector<std::string> paths;
        if (!content::readField(v, paths, ctx)) return;
        const render::MaterialLibrary& library = render::RenderWorld::of(c.context()).materials();
        for (std::string& path : paths) {
          if (path.empty() || library.hasTexture(path)) continue;
          ctx.fieldError("no texture '" + path + "' for a rank icon");
          path.clear();
        }
        c.rankIcons = std::move(paths);
      });
  registry.type<AdsManager>("AdsManager");
  // The service ids are filled with our service's names unless a scene sets them.
  registry.type<SocialController>("SocialController")
      .field("lead_testlab_rounds", &SocialController::lead_testlab_rounds)
      .field("lead_yfelcorp_rounds", &SocialController::lead_yfelcorp_rounds);
}

}  // namespace bh

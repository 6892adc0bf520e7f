#pragma once
// Every component type and the shipped content, loaded as the game loads
// them: what a test suite of real game clients builds its clients from.
#include "app/game/component_catalog.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "platform/engine/context.h"

namespace bh::game {

struct ShippedGameContent {
  content::ComponentRegistry registry;
  content::ContentLibrary content;

  ShippedGameContent() {
    registerGameComponents(registry);
    engine::GameContext loaderLog("content");
    content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
  }
};

}  // namespace bh::game

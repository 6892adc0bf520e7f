/*
 * Shared state lives in the game context, one record per context.
 */
#include "core/social_link.h"

#include "platform/engine/context.h"

namespace bh {

SocialLink::Shared& SocialLink::shared(engine::GameContext& context) { return context.state<Shared>(); }

}  // namespace bh

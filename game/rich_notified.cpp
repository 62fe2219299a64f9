/*
 * Takes the shared references from the director it holds, or else the world's, and logs a missing
 * balance or player.
 */
#include "game/rich_notified.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace Velorin {

void RichNotified::InjectDependencies() {
    TakeReferences(director ? director.Get() : Framework::Director::Of(world()));
    if (!balance) Engine::Log::Error("[" + gameObject().name() + "] No \"Balance\"");
    if (!player) Engine::Log::Error("[" + gameObject().name() + "] No \"Player\"");
}

}  // namespace Velorin

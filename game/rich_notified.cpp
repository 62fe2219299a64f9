#include "game/rich_notified.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace Velorin {

void RichNotified::InjectDependencies() {
    TakeReferences(director ? director : Framework::Director::Instance());
    if (!balance) Engine::Log::Error("[" + gameObject().name() + "] No \"Balance\"");
    if (!player) Engine::Log::Error("[" + gameObject().name() + "] No \"Player\"");
}

}  // namespace Velorin

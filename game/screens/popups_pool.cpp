/*
 * Finds the "Popups" pool through the world's director; a missing director and a missing pool end
 * alike, in one error line tagged with owner and a null result.
 */
#include "game/screens/popups_pool.h"

#include <string>

#include "engine/log.h"
#include "framework/director.h"
#include "framework/pool.h"

namespace Velorin {

Framework::Pool* PopupsPool(const Engine::World& world, const char* owner) {
    Framework::Director* director = Framework::Director::Of(world);
    Framework::Pool* pool = director ? director->Get<Framework::Pool>("Popups") : nullptr;
    if (!pool) Engine::Log::Error(std::string("[") + owner + "] There is no \"Popups\" pool");
    return pool;
}

}  // namespace Velorin

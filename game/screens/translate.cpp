/*
 * Asks the world's localization for the text on each call; no result is kept here.
 */
#include "game/screens/translate.h"

#include "platform/localization.h"

namespace Velorin {

std::string Translate(const Engine::World& world, const std::string& term) {
    Platform::Localization* localization = Platform::Localization::Of(world);
    return localization ? localization->Translate(term) : term;
}

}  // namespace Velorin

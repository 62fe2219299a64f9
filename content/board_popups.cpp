/*
 * Registers the four board popups with their rows and lists their pool names; a popup added here
 * belongs in both lists.
 */
#include "content/board_popups.h"

namespace Content {
namespace {
const char* const kNames[] = {"Rating", "Countries", "DailyAwards", "Calendar"};
}

void RegisterBoardPopupTemplates(Engine::World& world) {
    RegisterRatingTemplates(world);
    RegisterCountriesTemplates(world);
    RegisterDailyAwardsTemplates(world);
    RegisterCalendarTemplates(world);
}

std::span<const char* const> BoardPopupNames() {
    return kNames;
}

}  // namespace Content

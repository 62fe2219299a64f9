#pragma once
// The board popups of the "Popups" pool: "Rating", "Countries", "DailyAwards" and "Calendar", and the
// rows their lists are filled with ("Prefabs/Rows/<name>").
#include <span>

namespace Engine {
class World;
}

namespace Content {

// Registers the rows first, then the popups that list them.
void RegisterBoardPopupTemplates(Engine::World& world);
// The pool families of the board popups (each registered as "Prefabs/Popups/<name>").
std::span<const char* const> BoardPopupNames();

void RegisterRatingTemplates(Engine::World& world);
void RegisterCountriesTemplates(Engine::World& world);
void RegisterDailyAwardsTemplates(Engine::World& world);
void RegisterCalendarTemplates(Engine::World& world);

}  // namespace Content

/*
 * Fills a choice popup with the localization's languages and applies the one picked. OnGet
 * rebuilds the list through Refill, so the marked cell follows the language in use at that moment.
 * OnChoice hands the picked code to ProfileSettings and then either saves the player or refills
 * the list.
 */
#include "game/screens/languages_popup.h"

#include "engine/world.h"
#include "framework/pool.h"
#include "framework/sprites.h"
#include "game/progress/player.h"
#include "game/screens/choice_item.h"
#include "game/screens/popups_pool.h"
#include "game/screens/profile_settings.h"
#include "platform/localization.h"

namespace Velorin {

LanguagesPopup* LanguagesPopup::Show(Engine::World& world) {
    Framework::Pool* popups = PopupsPool(world, "LanguagesPopup");
    return popups ? popups->Get<LanguagesPopup>("Languages") : nullptr;
}

void LanguagesPopup::InjectDependencies() {
    ChoicePopup::InjectDependencies();
    if (director) languages = director->Get<Framework::Sprites>("Languages");
}

void LanguagesPopup::OnGet() {
    ChoicePopup::OnGet();
    Refill();
}

void LanguagesPopup::Refill() {
    Platform::Localization* localization = Platform::Localization::Of(world());
    // Without a localization the list is filled with no cells and no selection.
    if (!localization) return FillList(0, {}, -1);
    const auto& list = localization->Languages();
    int selected = -1;
    // The index stays -1 when no code matches. The loop does not stop at a match, so of two equal
    // codes the later one is selected.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == localization->CurrentLanguageCode()) selected = static_cast<int>(i);
    Framework::Sprites* set = languages.Get();
    FillList(
        static_cast<int>(list.size()),
        [&list, set](int i, ChoiceItem& item) {
            const auto& language = list[i];
            // Without the sprite set the cell gets a null flag but keeps its code, name and term.
            item.Init(language.code, set ? set->Get(language.name) : nullptr, language.name, "Languages/" + language.name);
        },
        selected);
}

void LanguagesPopup::OnChoice(int index) {
    const std::string code = SelectedValue();
    if (code.empty()) return;
    // Refill selects by the localization's current code, so after a failed switch the mark follows
    // the language in use and nothing is saved here.
    if (!ProfileSettings::SwitchLanguage(world(), player.Get(), code)) return Refill();  // the cell goes back
    if (player) player->SaveCache();
}

}  // namespace Velorin

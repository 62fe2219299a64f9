#pragma once
// Switches the language of the game's texts: one cell per language of the localization, with its flag and
// the term "Languages/" followed by the language; the current one selected. Choosing a cell switches the
// texts at once, stores the language in the record and saves the profile.
#include "engine/handle.h"
#include "game/screens/choice_popup.h"

namespace Framework {
class Sprites;
}

namespace Velorin {

class LanguagesPopup : public ChoicePopup {
public:
    Engine::Handle<Framework::Sprites> languages;

    // Gets "Languages" from the world's "Popups" pool; null when it cannot (said in the log).
    static LanguagesPopup* Show(Engine::World& world);

    void InjectDependencies() override;
    void OnGet() override;

protected:
    void OnChoice(int index) override;

private:
    // The list, with the current language selected.
    void Refill();
};

}  // namespace Velorin

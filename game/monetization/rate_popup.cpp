/*
 * Turns one showing of the dialog into a lasting answer in the player's profile. OnGet clears the
 * gear's result and counts the showing, and OnReturn translates the result into a rateState and
 * saves.
 */
#include "game/monetization/rate_popup.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/popup_gear.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "platform/store_prompts/store_prompts.h"

namespace Velorin {

using Result = Framework::PopupGear::Result;

void OpenStorePage(const Engine::World& world) {
    if (Platform::StorePage* page = Platform::StorePage::Of(world))
        page->OpenStorePage();
    else
        Engine::Log::Warning("[Store] There is no store page to open");
}

void RatePopup::OnGet() {
    Popup::OnGet();
    // Without this reset, a showing that ends with no answer could be recorded with the answer of
    // the previous one.
    if (Gear) Gear->SetResult(Result::None);
    // Not saved yet; the save in OnReturn covers it.
    if (playerProfile) playerProfile->rateShown += 1;
}

void RatePopup::OnReturn() {
    Popup::OnReturn();
    if (!playerProfile) return;
    switch (Gear ? Gear->GetResult() : Result::None) {
        case Result::Agree:
            playerProfile->rateState = RateState::Rated;
            break;
        case Result::Disagree:
            playerProfile->rateState = RateState::Later;
            break;
        case Result::Close:
            playerProfile->rateState = RateState::Never;
            break;
        default:
            break;
    }
    if (Player* p = player.Get()) p->SaveCache();
}

void RatePopup::OnRateButtonClick() {
    // Opening the page leaves rateState alone, which follows the gear's result.
    OpenStorePage(world());
}

}  // namespace Velorin

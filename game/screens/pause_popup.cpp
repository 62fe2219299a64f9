/*
 * Opens the pause from the popup pool and leads on from it to the curtain's menu or to the
 * settings. The two static getters are the ways in; the handles taken in InjectDependencies then
 * serve the button handlers. Each handle may be empty and is tested where it is used.
 */
#include "game/screens/pause_popup.h"

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/app.h"
#include "game/screens/popups_pool.h"
#include "game/screens/settings_popup.h"

namespace Velorin {

using Side = Framework::PopupGear::Side;

PausePopup* PausePopup::Show(Engine::World& world) {
    Framework::Pool* pool = PopupsPool(world, "PausePopup");
    return pool ? pool->Get<PausePopup>("Pause") : nullptr;
}

PausePopup* PausePopup::ShowAfterAbsence(Engine::World& world, double secondsAway) {
    // Exactly 3 seconds is not enough, and the negated test turns away NaN too.
    if (!(secondsAway > kAbsenceSeconds)) return nullptr;
    Framework::Director* director = Framework::Director::Of(world);
    if (!director || director->IsSceneTransitionInProgress() || director->InPause()) return nullptr;
    if (Framework::Curtain* c = director->curtain.Get(); c && c->IsOpened()) return nullptr;
    Framework::Pool* pool = director->Get<Framework::Pool>("Popups");
    if (!pool || pool->IsGot("Victory") || pool->IsGot("Nickname")) return nullptr;
    Engine::Log::Info(Engine::Format("[PausePopup] Back after {0} s", secondsAway));
    return pool->Get<PausePopup>("Pause");
}

void PausePopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!director) return;
    popups = director->Get<Framework::Pool>("Popups");
    curtain = director->curtain;
    app = world().FindObjectOfType<App>(true);
}

void PausePopup::OnGet() {
    Popup::OnGet();
    // The popup is pooled and OnSettingsButtonClick leaves both sides at Down, so each get has to
    // set them back.
    Gear->SetFrom(Side::Up);
    Gear->SetTo(Side::Up);
}

void PausePopup::SetCanvases(bool enabled) {
    App* a = app.Get();
    if (!a) return;
    for (Engine::GameObject* canvas : {a->canvasHUDs.Get(), a->canvas.Get(), a->canvasPopups.Get()})
        if (canvas) canvas->SetActive(enabled);
}

void PausePopup::OnMenuButtonClick() {
    Framework::Curtain* c = curtain.Get();
    if (!c) return Engine::Log::Error("[PausePopup] No curtain for the menu");
    // The canvases are hidden only once a curtain is known, since its callback is what shows them
    // again. That callback holds a handle, so it does nothing if the popup is gone by then.
    SetCanvases(false);
    c->OpenFromPause([self = Engine::Handle<PausePopup>(this)] {
        if (self) self->SetCanvases(true);
    });
}

void PausePopup::OnSettingsButtonClick() {
    // The sides are set before Close so that this closing already uses them.
    Gear->SetFrom(Side::Down);
    Gear->SetTo(Side::Down);
    Gear->Close(true);
    if (Framework::Pool* pool = popups.Get()) pool->Get<SettingsPopup>("Settings");
}

}  // namespace Velorin

/*
 * Lets the player edit a nickname, with each change to the field cleaned and the OK button kept in
 * step. OnGet resets the popup to closable and fills the field; Show and the way back from the
 * avatars then call Init again with their own choice, so Init has to follow the get. Player events
 * redraw the view and save while the popup is out, and Gear_Closed writes the outcome.
 * OnAvatarButtonClick closes this popup and leaves a handler that gets it again.
 */
#include "game/screens/nickname_popup.h"

#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_profile.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/avatars_popup.h"
#include "game/screens/level_progress.h"
#include "game/screens/nickname_text.h"
#include "game/screens/player_view.h"
#include "game/screens/popups_pool.h"

namespace Velorin {

using Framework::PopupGear;

NicknamePopup* NicknamePopup::Show(Engine::World& world, bool closable) {
    Framework::Pool* popups = PopupsPool(world, "NicknamePopup");
    NicknamePopup* popup = popups ? popups->Get<NicknamePopup>("Nickname") : nullptr;
    // After the get, because OnGet makes the popup closable and would undo an earlier choice.
    if (popup) popup->Init(closable);
    return popup;
}

void NicknamePopup::Awake() {
    Popup::Awake();
    // Read before Init first moves the button; later its x may be 0 and the resting place would be
    // lost.
    if (okButton)
        if (auto* rt = okButton->GetComponent<Engine::RectTransform>()) okButtonRestPosition = rt->anchoredPosition();
    if (nicknameInputField) nicknameInputField->characterLimit = static_cast<int>(NicknameText::kMaxLength);
}

void NicknamePopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!director) return;
    if (playerView) playerView->TakeSets(*director);
}

void NicknamePopup::OnGet() {
    Popup::OnGet();
    // An answer left from the last time must not confirm this one.
    Gear->SetResult(PopupGear::Result::None);
    // Set at each get, because OnAvatarButtonClick leaves the popup's exit side at Down.
    Gear->SetFrom(PopupGear::Side::Up);
    Gear->SetTo(PopupGear::Side::Up);
    Init(true);
    RefreshView();
    if (nicknameInputField) {
        // Taken before the saved nickname replaces it. After a trip to the avatars this is the
        // text the player had typed, which RestoreInputFieldContent puts back.
        prevInputFieldContent = nicknameInputField->text();
        std::shared_ptr<Data::PlayerData> data = player ? player->GetData() : nullptr;
        nicknameInputField->SetText(NicknameText::Clean(data ? data->nickname.value_or("") : ""));
        // Subscribed after the field is filled, so filling it does not reach Field_ValueChanged;
        // OnGet therefore updates the OK button itself.
        nicknameInputField->ValueChanged.Subscribe([this](const std::string& text) { Field_ValueChanged(text); }, this);
    }
    Follow(true);
    if (loginLabel)
        if (auto* localize = loginLabel->GetComponent<Framework::Localize>()) localize->SetTerm("Logout");
    UpdateOkButton();
    Gear->Closed.Subscribe([this](PopupGear*, PopupGear::Result result) { Gear_Closed(result == PopupGear::Result::Agree); });
}

void NicknamePopup::OnReturn() {
    Popup::OnReturn();
    Follow(false);
    if (nicknameInputField) nicknameInputField->ValueChanged.UnsubscribeOwner(this);
}

void NicknamePopup::Init(bool closable) {
    canClose = closable;
    if (cancelButtonGo) cancelButtonGo->SetActive(closable);
    if (behindButton) behindButton->SetInteractable(closable);
    // Without a cancel button beside it OK moves to x = 0 and keeps its height: a rest position of
    // (120, -80) becomes (0, -80).
    if (okButton)
        if (auto* rt = okButton->GetComponent<Engine::RectTransform>())
            rt->SetAnchoredPosition(closable ? okButtonRestPosition : Engine::Vector2{0, okButtonRestPosition.y});
}

void NicknamePopup::RestoreInputFieldContent() {
    if (nicknameInputField) nicknameInputField->SetText(prevInputFieldContent);
    UpdateOkButton();
}

// False without a field. The text is judged as it would be stored, without outer blanks, and needs
// at least 2 characters: "A " is refused.
bool NicknamePopup::CanConfirm() const {
    return nicknameInputField && NicknameText::IsAcceptable(nicknameInputField->text());
}

void NicknamePopup::Field_ValueChanged(const std::string& text) {
    std::string clean = NicknameText::Clean(text);
    // Setting it raises the change again, with a text that is already clean.
    if (clean != text) return nicknameInputField->SetText(clean);
    UpdateOkButton();
}

void NicknamePopup::UpdateOkButton() {
    if (okButton) okButton->SetInteractable(CanConfirm());
}

void NicknamePopup::RefreshView() {
    std::shared_ptr<Data::PlayerData> data = player ? player->GetData() : nullptr;
    if (!playerView || !data) return;
    // The level and rank are worked out from the total score at each redraw.
    LevelProgress progress = LevelProgressOf(balance.Get(), data->totalScore);
    playerView->Init(data, progress.level, progress.rank, false);
}

void NicknamePopup::Follow(bool on) {
    Player* p = player.Get();
    if (!p) return;
    for (auto* e : {&p->AvatarChanged, &p->CountryChanged, &p->NicknameChanged, &p->FacebookChanged}) {
        // Dropping the old subscription first keeps a repeated Follow(true) from handling one
        // change twice; with false, this is all that happens.
        e->UnsubscribeOwner(this);
        if (!on) continue;
        e->Subscribe(
            [this](const std::string&) {
                RefreshView();
                if (player) player->SaveCache();
            },
            this);
    }
}

void NicknamePopup::Gear_Closed(bool agreed) {
    Player* p = player.Get();
    if (!p) return;
    std::shared_ptr<Data::PlayerData> data = p->GetData();
    // Agreement alone is not enough: the field is checked again, so an unacceptable text never
    // becomes the nickname.
    if (agreed && CanConfirm() && data) {
        // Clean leaves one trailing blank so that typing can go on; Normalize removes it, and "Ann
        // " is stored as "Ann".
        p->SetNickname(NicknameText::Normalize(nicknameInputField->text()));
        data->compete = true;
    }
    if (playerProfile) playerProfile->nicknameChangingDecided = true;
    // Last, after the nickname and both flags are set. It also runs when the player did not agree.
    p->SaveCache();
}

void NicknamePopup::OnAvatarButtonClick() {
    Framework::Pool* popups = pool.Get();
    AvatarsPopup* avatarsPopup = popups ? popups->Get<AvatarsPopup>("Avatars") : nullptr;
    // Without the avatars popup this one stays open, since nothing has been closed yet.
    if (!avatarsPopup) return;
    const bool closable = canClose;
    avatarsPopup->Init(closable);
    // Back once the avatars are gone, so that this popup has surely left by then.
    avatarsPopup->Gear->Unpresented.Subscribe([popups = Engine::Handle<Framework::Pool>(popups), closable](PopupGear*, PopupGear::Result) {
        NicknamePopup* again = popups ? popups->Get<NicknamePopup>("Nickname") : nullptr;
        if (!again) return;
        // Both calls follow the get, because OnGet resets closable and overwrites the field with
        // the saved nickname.
        again->Init(closable);
        again->RestoreInputFieldContent();
    });
    // With None the close does not count as agreement, so the text typed so far is not stored as
    // the nickname.
    Gear->SetResult(PopupGear::Result::None);
    Gear->SetTo(PopupGear::Side::Down);
    Gear->Close(true);
}

}  // namespace Velorin

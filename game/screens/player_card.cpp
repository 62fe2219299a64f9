/*
 * Draws the player's card from the current player record and redraws it whole when something it
 * follows changes. Follow is the one place that subscribes and unsubscribes, with the card as
 * owner, and it is driven by enabling, disabling and late injection. Refresh can run at any
 * moment, as it does nothing until both the record and the view exist.
 */
#include "game/screens/player_card.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/analytics.h"
#include "game/screens/level_progress.h"
#include "game/screens/player_popup.h"
#include "game/screens/player_view.h"
#include "platform/localization.h"

namespace Velorin {

void PlayerCard::Awake() {
    if (exclamationGo) exclamationGo->SetActive(false);
}

void PlayerCard::InjectDependencies() {
    RichNotified::InjectDependencies();
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    if (!d) return;
    if (playerView) playerView->TakeSets(*d);
    // A card already on screen follows the player it has only now been given.
    if (isActiveAndEnabled()) {
        // OnEnable may already have subscribed to the language while the player was still missing.
        // Dropping this owner's subscriptions first keeps a second Follow(true) from doubling
        // them.
        Follow(false);
        Follow(true);
    }
}

void PlayerCard::OnEnabledInStage() { Refresh(); }

void PlayerCard::OnEnable() {
    Follow(true);
    Refresh();
}

void PlayerCard::OnDisable() { Follow(false); }

void PlayerCard::Follow(bool on) {
    Platform::Localization* localization = Platform::Localization::Of(world());
    Player* p = player.Get();
    if (!on) {
        if (localization) localization->LanguageChanged.UnsubscribeOwner(this);
        if (p) {
            p->AvatarChanged.UnsubscribeOwner(this);
            p->CountryChanged.UnsubscribeOwner(this);
            p->NicknameChanged.UnsubscribeOwner(this);
        }
        return;
    }
    // The changed value is ignored, because Refresh reads the whole record again.
    auto refresh = [this](const std::string&) { Refresh(); };
    if (localization) localization->LanguageChanged.Subscribe([this] { Refresh(); }, this);
    if (p) {
        p->AvatarChanged.Subscribe(refresh, this);
        p->CountryChanged.Subscribe(refresh, this);
        p->NicknameChanged.Subscribe(refresh, this);
    }
}

void PlayerCard::Refresh() {
    Player* p = player.Get();
    std::shared_ptr<Data::PlayerData> data = p ? p->GetData() : nullptr;
    // Without a record the card keeps what it last showed.
    if (!data || !playerView) return;
    LevelProgress progress = LevelProgressOf(balance.Get(), data->totalScore);
    playerView->Init(data, progress.level, progress.rank, false);
    PaintLevelBar(progress, ranksColors, levelUpFill, levelUpBack);
}

void PlayerCard::OnButtonClick() {
    Player* p = player.Get();
    Platform::LogEvent(world(), "ViewSelf", {});
    // A player without an id gives an empty string, which PlayerPopup::Init answers with the
    // record on this device.
    PlayerPopup::ShowFor(world(), p && p->Id ? *p->Id : std::string());
}

}  // namespace Velorin

/*
 * Pays gems for a watched advert along one of two ways that both end in Pay. OnGet clears the last
 * answer and starts the routine that reads the count a frame later. A reward that finds the popup
 * shown closes it with Agree and leaves the payment to OnReturn; one that comes later pays
 * directly, since OnReturn has already run.
 */
#include "game/monetization/watch_ads_popup.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/gem_payout.h"
#include "game/monetization/rewarded_gems.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"

namespace Velorin {

using Result = Framework::PopupGear::Result;

// Each lookup runs only while its handle is null, so a value set beforehand is kept.
void WatchAdsPopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!advertiser) advertiser = Advertiser::Find(world());
    if (!messages && director) messages = director->Get<Framework::Pool>("Messages");
    if (!gems) gems = world().FindObjectOfType<Gems>();
}

void WatchAdsPopup::OnGet() {
    Popup::OnGet();
    if (Gear) {
        // An Agree left from an earlier showing would make OnReturn pay again without an advert.
        Gear->SetResult(Result::None);
        // The lambda captures this handle, not the popup, and skips a pool that is gone when the
        // gear closes.
        Engine::Handle<Framework::Pool> held = messages;
        Gear->Closed.UnsubscribeOwner(this);  // a close that kept the gear's subscribers left the last one
        Gear->Closed.Subscribe(
            [held](Framework::PopupGear*, Result) {
                if (Framework::Pool* pool = held.Get()) pool->ReturnAll("LoadingAds");
            },
            this);
    }
    afterGet = true;
    StartRoutine(ReadCount_Routine());
}

Engine::Routine WatchAdsPopup::ReadCount_Routine() {
    co_await Engine::NextFrame{};
    // Zero stays when there is no balance or no matching offer, and Pay refuses it.
    countToGive = 0;
    if (balanceData) {
        const auto& store = balanceData->store;
        auto it = std::find_if(store.begin(), store.end(),
                               [](const Data::StoreOfferData& o) { return o.id == kStoreOfferId; });
        if (it != store.end())
            countToGive = it->count;
        else
            Engine::Log::Error(
                Engine::Format("[WatchAds] The balance has no store offer {0}", kStoreOfferId));
    }
    if (gemsCountLabel) gemsCountLabel->SetText(Engine::Format("{0}<sprite=\"Gem\" index=0>", countToGive));
}

void WatchAdsPopup::OnWatchButtonClick() {
    // The advert may outlast the popup, so the callback holds a handle and does nothing once the
    // popup is destroyed.
    Engine::Handle<WatchAdsPopup> self = this;
    ShowRewardedOrLoading(advertiser.Get(), messages.Get(), [self] {
        if (WatchAdsPopup* popup = self.Get()) popup->Rewarded();
    });
}

void WatchAdsPopup::Rewarded() {
    if (!IsShown()) return Pay();
    // The result must be set before Close, because OnReturn reads it to decide on the payment.
    Gear->SetResult(Result::Agree);
    Gear->Close(true);
}

void WatchAdsPopup::OnReturn() {
    Popup::OnReturn();
    afterGet = false;
    if (Gear && Gear->GetResult() == Result::Agree) Pay();
}

void WatchAdsPopup::Pay() {
    Player* p = player.Get();
    if (!p || countToGive <= 0) return;
    Engine::Log::Info(Engine::Format("[WatchAds] CountToGive: {0}", countToGive));
    Engine::RectTransform* from = flightFrom.Get();
    // Without a flight origin set from outside, the gems start at the count label; without a label
    // either, from stays null.
    if (!from && gemsCountLabel) from = gemsCountLabel->GetComponent<Engine::RectTransform>();
    PayOutGems(gems.Get(), *p, countToGive, kFlightDelay, from, 1);
}

}  // namespace Velorin

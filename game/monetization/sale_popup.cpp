/*
 * Runs the sale popup from opening to payout. OnGet resets it and starts the routines that fill
 * the pack and bring out the bubbles, while Update keeps the countdown current. Buy only sends the
 * request. The result comes back through the Purchaser's events, where Purchaser_GemsBought claims
 * the gems, pays them out, confirms the purchase and closes the popup.
 */
#include "game/monetization/sale_popup.h"

#include <algorithm>
#include <cstdio>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/monetization/gem_payout.h"
#include "game/monetization/purchaser.h"
#include "game/monetization/shop_item.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "platform/device_clock.h"
#include "platform/localization.h"

namespace Velorin {

int64_t SalePopup::SecondsToMidnight(int hour, int minute, int second) {
    // At 23:59:30 this gives 86400 - 86370 = 30, and at 00:00:00 the full 86400, so a valid time
    // of day never yields 0.
    return 24 * 3600 - (int64_t{hour} * 3600 + minute * 60 + second);
}

std::string SalePopup::TimeLeftText(int64_t seconds) {
    // A negative count shows as 0:00:00. 3725 seconds become 1:02:05: 3725 / 3600 = 1 hour, 62 %
    // 60 = 2 minutes, 5 seconds.
    seconds = std::max<int64_t>(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void SalePopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!purchaser && director) purchaser = director->Get<Purchaser>("Purchaser");
    if (!gems) gems = world().FindObjectOfType<Gems>();
    if (Purchaser* p = purchaser.Get()) {
        // The subscriptions are made with this popup as owner, which is how OnDestroy removes
        // them; without that the lambdas would keep a dangling this.
        p->GemsBought.Subscribe([this](int32_t g) { Purchaser_GemsBought(g); }, this);
        p->Failed.Subscribe(
            [this](const std::string& id, Platform::PurchaseFailureReason r) { Purchaser_Failed(id, r); },
            this);
    }
    if (shopItem) shopItem->Clicked.Subscribe([this](int32_t) { Buy(); }, this);
}

void SalePopup::OnDestroy() {
    if (Purchaser* p = purchaser.Get()) {
        p->GemsBought.UnsubscribeOwner(this);
        p->Failed.UnsubscribeOwner(this);
    }
}

void SalePopup::OnGet() {
    Popup::OnGet();
    // The popup is reused from its pool, so an Agree from an earlier purchase must not carry over
    // to this opening.
    if (Gear) Gear->SetResult(Framework::PopupGear::Result::None);
    if (Player* p = player.Get()) p->LogEvent("OpenSalePopup", {});
    HideBubbles(bubbles);
    ShowTimeLeft();
    StartRoutine(DelayedFill_Routine());
    StartRoutine(BubbleCascade_Routine(world(), bubbles));
}

Engine::Routine SalePopup::DelayedFill_Routine() {
    co_await Engine::NextFrame{};
    if (!shopItem || !balanceData) co_return;
    const auto& shop = balanceData->shop;
    // The pack is found by its gems, not by its place, so the balance may reorder its shop freely.
    auto it = std::find_if(shop.begin(), shop.end(),
                           [](const Data::ShopOfferData& o) { return o.gems == kSaleGems; });
    if (it == shop.end()) {
        Engine::Log::Error(
            Engine::Format("[SalePopup] The balance's shop has no pack of {0} gems", kSaleGems));
        co_return;
    }
    Purchaser* p = purchaser.Get();
    // Without a Purchaser the price stays empty, but the pack is still shown.
    shopItem->Init(kItemPosition, *it, p ? p->GetPrice(kSaleGems) : "");
}

void SalePopup::Update() {
    ShowTimeLeft();
}

void SalePopup::ShowTimeLeft() {
    if (!timerLabel) return;
    const Platform::DeviceClock* c = clock ? clock : Platform::DeviceClock::Of(world());
    if (!c) return;
    Platform::LocalDateTime now = c->LocalNow();
    std::string left = TimeLeftText(SecondsToMidnight(now.hour, now.minute, now.second));
    const Platform::Localization* localization = Platform::Localization::Of(world());
    // A translated pattern must keep {0}, where the time left goes.
    std::string pattern = localization ? localization->Translate("Sale/EndsIn") : "Ends in {0}";
    timerLabel->SetText(Engine::Format(pattern, left));
}

void SalePopup::Buy() {
    if (Player* p = player.Get()) p->LogEvent("BuyGems", {{"count", std::to_string(kSaleGems)}});
    if (Purchaser* p = purchaser.Get()) p->BuyGems(kSaleGems);
}

void SalePopup::Purchaser_GemsBought(int32_t count) {
    Purchaser* seller = purchaser.Get();
    Player* buyer = player.Get();
    // ClaimGems comes last because && stops at the first failure: the gems are claimed only when a
    // player is there to receive them and the popup is on screen. ShopPopup listens to the same
    // event, and a listener whose claim is refused pays nothing.
    if (!seller || !buyer || !IsShown() || !seller->ClaimGems()) return;
    buyer->LogEvent("BuyGems_Success", {{"count", std::to_string(kSaleGems)}});
    Engine::Handle<Purchaser> heldSeller = seller;
    Engine::Handle<SalePopup> self = this;
    Engine::RectTransform* from = shopItem ? shopItem->GetComponent<Engine::RectTransform>() : nullptr;
    // The purchase is confirmed from the payout's callback, not here. That callback confirms even
    // if the popup has gone meanwhile, and closes the popup only if it is still shown.
    PayOutGems(gems.Get(), *buyer, count, kFlightDelay, from, kFlightCountCoef, [heldSeller, self] {
        if (Purchaser* p = heldSeller.Get()) p->ConfirmGems();
        SalePopup* popup = self.Get();
        if (popup && popup->IsShown() && popup->Gear) {
            popup->Gear->SetResult(Framework::PopupGear::Result::Agree);
            popup->Gear->Close(true);
        }
    });
}

void SalePopup::Purchaser_Failed(const std::string& id, Platform::PurchaseFailureReason reason) {
    // There is no IsShown test, so failures are logged while the popup is hidden too.
    if (Player* p = player.Get())
        p->LogEvent("PurchaseFailed",
                    {{"product_id", id}, {"reason", Platform::PurchaseFailureReasonName(reason)}});
}

}  // namespace Velorin

/*
 * Sets up a demo scene for the shop: a starry canvas, the shop's stage and a component that opens
 * the popups by itself. ShopTour either plays the whole sequence of purchase, sale, offer and
 * rewarded advert, or opens the one screen named in an environment variable. It acts by calling
 * the popups' own methods between timed waits, not by faking input. The scene's root stays
 * inactive until the tour has its stage and its choice of screen, because Start reads them.
 */
#include "content/shop_scene.h"

#include <cstdlib>
#include <string>

#include "content/art/art.h"
#include "content/shop_looks.h"
#include "content/shop_stage.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/buy_offer_popup.h"
#include "game/monetization/purchaser.h"
#include "game/monetization/shop_item.h"
#include "game/monetization/shop_popup.h"
#include "game/monetization/watch_ads_popup.h"
#include "game/progress/balance.h"
#include "platform/ads/advert_screen.h"
#include "platform/ads/embedded_ad_network.h"
#include "platform/purchases/embedded_store.h"
#include "platform/purchases/purchase_screen.h"

namespace Content {
namespace {

namespace Ui = Engine::Ui;
using Stage = Framework::PopupGear::Stage;

// The offer the tour prefers to show; TourOffer falls back to the first one in the data if this id
// is missing.
constexpr int32_t kTourOffer = 24;

class ShopTour : public Engine::Component {
public:
    ShopStage stage;
    std::string only;  // one screen to open, or the whole tour

protected:
    // The choice is made once, so changing only after the start has no effect on which routine
    // runs.
    void Start() override { StartRoutine(only.empty() ? Tour_Routine() : Only_Routine()); }
    void Update() override {
        const Engine::Input& input = world().input();
        // A click or touch hands control to the player: the tour stops where it is and whatever
        // popup is open stays open. A single requested screen is not interrupted this way.
        if (only.empty() && (input.GetMouseButtonDown(0) || !input.touches().empty())) StopAllRoutines();
    }

private:
    // Null when the stage has no popups, so callers test the result before using it.
    template <class T>
    T* Open(const char* name) {
        return stage.popups ? stage.popups->Get<T>(name) : nullptr;
    }
    // Accepts null and leaves alone a popup that is already on its way out, so the tour can call
    // it without knowing whether the popup has been closed in the meantime.
    static void Close(Velorin::Popup* popup) {
        if (popup && popup->Gear && popup->Gear->CurrentStage != Stage::Unpresenting)
            popup->Gear->Close(true);
    }
    // The purchase sheet exists only with the embedded store. With any other service, or none, the
    // cast gives null and the tour skips the confirmation. AdvertOnScreen works the same way for
    // adverts.
    Platform::PurchaseScreen* Sheet() const {
        auto* store = dynamic_cast<Platform::EmbeddedStore*>(Platform::PurchaseService::Of(world()));
        return store ? store->screen() : nullptr;
    }
    Platform::AdvertScreen* AdvertOnScreen() const {
        auto* network = dynamic_cast<Platform::EmbeddedAdNetwork*>(Platform::AdService::Of(world()));
        return network ? network->screen() : nullptr;
    }
    // Null without balance data or when the offer list is empty. The pointer leads into the
    // balance's own list, so use it at once and don't store it.
    const Velorin::Data::OfferData* TourOffer() const {
        auto tree = stage.balance ? stage.balance->GetData() : nullptr;
        if (!tree) return nullptr;
        for (const auto& o : tree->offers)
            if (o.id == kTourOffer) return &o;
        return tree->offers.empty() ? nullptr : &tree->offers.front();
    }
    // Waits for the store to be ready and then for the first row to appear, since there is nothing
    // to press before that. Neither wait has a time limit, and the shop must stay alive through
    // both, as it is held by a plain pointer.
    Engine::Routine BuyFirstPack(Velorin::ShopPopup* shop) {
        co_await Engine::Until{[this] { return stage.purchaser && stage.purchaser->IsInitialized(); }};
        co_await Engine::Until{[shop] { return shop->items && shop->items->Count() > 0; }};
        if (auto* pack = dynamic_cast<Velorin::ShopItem*>(shop->items->GetAt(0))) pack->OnButtonClick();
    }
    // Presses the watch button once a rewarded advert is ready; watch has to outlive that wait.
    Engine::Routine WatchAdvert(Velorin::WatchAdsPopup* watch) {
        co_await Engine::Until{[this] { return stage.advertiser && stage.advertiser->IsRewardedReady(); }};
        watch->OnWatchButtonClick();
    }
    // If there is no offer to show, the popup is still opened and returned, but without Init.
    Velorin::BuyOfferPopup* OpenOffer() {
        auto* offer = Open<Velorin::BuyOfferPopup>("BuyOffer");
        if (offer && TourOffer()) offer->Init(*TourOffer());
        return offer;
    }

    // Opens the screen named by only and leaves it up; an unknown name opens nothing. "purchase"
    // and "advert" go one step further than "shop" and "watch" by pressing the button too.
    Engine::Routine Only_Routine() {
        co_await Engine::RealSeconds{0.2};
        if (only == "shop")
            Open<Velorin::Popup>("Shop");
        else if (only == "sale")
            Open<Velorin::Popup>("Sale");
        else if (only == "offer")
            OpenOffer();
        else if (only == "watch")
            Open<Velorin::Popup>("WatchAds");
        else if (only == "rate")
            Open<Velorin::Popup>("Rate");
        else if (only == "purchase") {
            if (auto* shop = Open<Velorin::ShopPopup>("Shop")) co_await BuyFirstPack(shop);
        } else if (only == "advert") {
            if (auto* watch = Open<Velorin::WatchAdsPopup>("WatchAds")) co_await WatchAdvert(watch);
        }
    }

    Engine::Routine Tour_Routine() {
        co_await Engine::RealSeconds{0.5};
        // Held by handle because the popup may be gone after a wait; the handle is tested again
        // before each use.
        Engine::Handle<Velorin::ShopPopup> shop = Open<Velorin::ShopPopup>("Shop");
        co_await Engine::RealSeconds{2.5};
        if (shop) co_await BuyFirstPack(shop.Get());
        co_await Engine::RealSeconds{2};
        // The pause before this gives the purchase sheet time to appear; if it is not there, the
        // step is skipped and the tour goes on.
        if (Platform::PurchaseScreen* sheet = Sheet()) sheet->Confirm();
        co_await Engine::RealSeconds{4};
        Close(shop.Get());
        co_await Engine::RealSeconds{0.5};
        Engine::Handle<Velorin::Popup> sale = Open<Velorin::Popup>("Sale");
        co_await Engine::RealSeconds{4.5};
        Close(sale.Get());
        co_await Engine::RealSeconds{0.5};
        Engine::Handle<Velorin::BuyOfferPopup> offer = OpenOffer();
        co_await Engine::RealSeconds{3};
        if (offer) offer->OnActionButtonClick();
        co_await Engine::RealSeconds{3};
        Close(offer.Get());
        co_await Engine::RealSeconds{1};
        Engine::Handle<Velorin::WatchAdsPopup> watch = Open<Velorin::WatchAdsPopup>("WatchAds");
        co_await Engine::RealSeconds{2};
        if (watch) co_await WatchAdvert(watch.Get());
        // Played to its end, then closed: the reward is earned.
        co_await Engine::Until{[this] { return AdvertOnScreen() && AdvertOnScreen()->rewardEarned(); }};
        // Fetched anew, since the advert may have left the screen after the wait above. Closing it
        // any earlier would end it before the reward.
        if (Platform::AdvertScreen* advert = AdvertOnScreen()) advert->Close();
    }
};

}  // namespace

Engine::GameObject* BuildShopScene(Engine::World& world) {
    // Created inactive, so the tour's Start doesn't run until SetActive at the end. Activating it
    // sooner would start the tour with an empty stage.
    Engine::GameObject* root = world.CreateObject("ShopScene", nullptr, false);
    Engine::RectTransform* sky = Ui::CreateCanvas(world, "Sky", &root->transform(), {1080, 1920});
    // Painted at a quarter of the canvas's width and height, 270 by 480 for 1080 by 1920, and
    // stretched to fill it.
    Ui::AddImage(*Ui::CreateStretched("Space", sky), Art::MakeSpaceBackground(270, 480, 5));
    Shop::AddPicture(*sky, "Rocket", {0, -250}, {360, 360}, Art::Get("Ships", "Rocket"));
    Shop::AddText(*sky, "Title", {0, 600}, {1000, 120}, "<color=#7FE8FF>Velorin</color> shop", 76,
                  Shop::kText, true);

    auto* tour = root->AddComponent<ShopTour>();
    // With the variable unset or empty, only stays empty and the whole tour plays.
    if (const char* only = std::getenv("VELORIN_SHOP_OPEN")) tour->only = only;
    // The stage is built under the root, so it becomes active together with the tour.
    tour->stage = BuildShopStage(world, &root->transform(), ShippedBalance(world));
    root->SetActive(true);
    return root;
}

}  // namespace Content

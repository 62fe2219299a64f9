/*
 * Builds a screen for trying out adverts, purchases, reviews and updates by hand, with a short log
 * of what the services report. The buttons call methods of one StoresDemo component, which asks
 * the world for the service and notes the outcome. Advert reports take a detour: listeners set
 * atomic flags, and Update turns these into log lines in the next frame. The screen can also open
 * one service by itself, as soon as that is ready, when an environment variable says so.
 * Everything is wired while the root is inactive, since the component's start already writes to
 * the log.
 */
#include "content/stores_scene.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <string>

#include "content/art/art.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "platform/ads/ad_service.h"
#include "platform/purchases/purchase_service.h"
#include "platform/store_prompts/store_prompts.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::Vector2;
namespace Ui = Engine::Ui;

// Reports of one advert as they come, on the network's thread: flags only, read in the next frame.
struct AdFlags : Platform::AdListener {
    // Flags do not count: two reports of the same kind within one frame give a single line.
    std::atomic<bool> loaded{false}, failedToLoad{false}, opening{false}, closed{false}, failedToShow{false},
        rewarded{false};
    void OnAdLoaded() override { loaded = true; }
    void OnAdFailedToLoad(const Platform::AdError&) override { failedToLoad = true; }
    void OnAdOpening() override { opening = true; }
    void OnAdClosed() override { closed = true; }
    void OnAdFailedToShow(const Platform::AdError&) override { failedToShow = true; }
    void OnAdRewarded(const Platform::AdReward&) override { rewarded = true; }
};

// Holds the adverts, the store's listener and the log's lines. Each action first checks that its
// service exists.
class StoresDemo : public Engine::Component {
public:
    Engine::Label* status = nullptr;  // part of the scene's own tree
    std::string open;                 // what to open by itself

    // Appends a line and rewrites the whole label. The status label must be set before the first
    // call.
    void Note(const std::string& line) {
        lines_.push_back(line);
        // Keeps the latest nine lines: the tenth pushes out the oldest.
        if (lines_.size() > 9) lines_.pop_front();
        std::string text;
        for (const std::string& l : lines_) text += l + "\n";
        status->text = text;
    }

    // Reports why nothing opens instead of showing an advert that is missing or not loaded.
    void Show(Platform::AdFormat format) {
        Platform::Advert* advert = format == Platform::AdFormat::Rewarded ? rewarded_.get() : interstitial_.get();
        if (!advert) return Note("No advertising service");
        if (!advert->IsLoaded()) return Note("The advert is still loading");
        advert->Show();
    }
    void Buy(const std::string& id) {
        auto* store = Platform::PurchaseService::Of(world());
        // Without this check an early press would reach a store that does not know its products
        // yet.
        if (!store || !store->IsInitialized()) return Note("The store is not initialized");
        store->InitiatePurchase(id);
    }
    void Rate() {
        auto* review = Platform::ReviewService::Of(world());
        if (!review) return Note("No store app");
        // The answer may come after the scene has gone. The handle tells whether the component
        // still lives, and must be tested before this is used.
        review->RequestReviewFlow([this, review, alive = Engine::Handle<StoresDemo>(this)](Platform::ReviewErrorCode code,
                                                                                           const Platform::ReviewInfo& info) {
            if (!alive) return;
            if (code != Platform::ReviewErrorCode::NoError)
                return Note(std::string("Review: ") + Platform::ReviewErrorCodeName(code));
            // The second step has its own wait, so it carries a copy of the handle and tests it
            // again.
            review->LaunchReviewFlow(info, [this, alive](Platform::ReviewErrorCode done) {
                if (alive) Note(std::string("Review flow done: ") + Platform::ReviewErrorCodeName(done));
            });
        });
    }
    void TakeUpdate() {
        auto* updates = Platform::UpdateManager::Of(world());
        if (!updates) return Note("No store app");
        updates->CheckForUpdate([this, updates, alive = Engine::Handle<StoresDemo>(this)](const Platform::UpdateInfo& info) {
            if (!alive) return;
            if (info.availability != Platform::UpdateAvailability::Available) return Note("No update to take");
            // Called for each change of the installation, so one update may write several lines.
            // The update is completed only on the report that it is downloaded.
            updates->StartUpdate(info, [this, updates, alive](const Platform::InstallState& s) {
                if (!alive) return;
                Note(Engine::Format("Update: {0} {1} of {2} bytes", Platform::InstallStatusName(s.status), s.bytesDownloaded,
                                    s.totalBytesToDownload));
                if (s.status == Platform::InstallStatus::Downloaded) updates->CompleteUpdate();
            });
        });
    }
    void StorePage() {
        // Without a store page service the press does nothing, and no line is written.
        if (auto* page = Platform::StorePage::Of(world())) page->OpenStorePage();
    }

protected:
    void Start() override {
        auto* ads = Platform::AdService::Of(world());
        if (ads) {
            ads->Initialize({});
            Platform::AdUnitIds units = ads->TestUnitIds();
            rewarded_ = ads->CreateAdvert(Platform::AdFormat::Rewarded, units.rewarded);
            interstitial_ = ads->CreateAdvert(Platform::AdFormat::Interstitial, units.interstitial);
            // The listeners are set before loading starts, so that an early report is not missed.
            rewarded_->SetListener(rewardedFlags_);
            interstitial_->SetListener(interstitialFlags_);
            rewarded_->Load({});
            interstitial_->Load({});
        }
        if (auto* store = Platform::PurchaseService::Of(world())) {
            shopper_ = std::make_shared<Shopper>(*this);
            // Buy may only use ids listed here: the buttons and the automatic purchase name these
            // same two.
            store->Initialize(shopper_, {{"remove_ads", Platform::ProductType::NonConsumable, ""},
                                         {"gems5000", Platform::ProductType::Consumable, ""}});
        }
        Note("Loading the adverts and the store...");
    }

    void Update() override {
        // Delivered before the automatic opening, so the log tells of a loaded advert before it is
        // shown.
        Deliver("Rewarded", *rewardedFlags_, rewarded_.get());
        Deliver("Interstitial", *interstitialFlags_, interstitial_.get());
        if (open.empty()) return;
        auto* store = Platform::PurchaseService::Of(world());
        // Each branch tests both the word and whether its service is ready. While it is not, the
        // last else returns and the word is kept for the next frame.
        if (open == "advert" && rewarded_ && rewarded_->IsLoaded()) Show(Platform::AdFormat::Rewarded);
        else if (open == "interstitial" && interstitial_ && interstitial_->IsLoaded()) Show(Platform::AdFormat::Interstitial);
        else if (open == "purchase" && store && store->IsInitialized()) Buy("gems5000");
        else if (open == "rate") Rate();
        else if (open == "update") TakeUpdate();
        else if (open == "store") StorePage();
        else return;
        // Cleared once acted on, so the action happens once and not in every frame.
        open.clear();
    }

    void OnDestroy() override {
        rewarded_.reset();
        interstitial_.reset();
    }

private:
    // Writes to the log directly, without flags like those of the adverts, so it counts on the
    // store calling it on the scene's thread.
    struct Shopper : Platform::StoreListener {
        explicit Shopper(StoresDemo& demo) : demo(demo) {}
        void OnInitialized() override { demo.Note("Store ready"); }
        void OnInitializeFailed(Platform::InitializationFailureReason r) override {
            demo.Note(std::string("Store failed: ") + Platform::InitializationFailureReasonName(r));
        }
        Platform::PurchaseProcessingResult ProcessPurchase(const Platform::Product& p) override {
            demo.Note("Bought " + p.definition.id);
            // Complete at once: the demo only logs the product and has nothing to grant first.
            return Platform::PurchaseProcessingResult::Complete;
        }
        void OnPurchaseFailed(const Platform::Product& p, Platform::PurchaseFailureReason r) override {
            demo.Note("Not bought " + p.definition.id + ": " + Platform::PurchaseFailureReasonName(r));
        }
        StoresDemo& demo;  // its owner
    };

    // Turns the flags of one advert into lines in a fixed order, whatever order they were set in,
    // so a reward is noted before the closing even when both fall in one frame.
    void Deliver(const char* name, AdFlags& flags, Platform::Advert* advert) {
        std::string n = name;
        // exchange reads and clears in one step. With a separate read and write, a report landing
        // between them would be wiped out unseen.
        if (flags.loaded.exchange(false)) Note(n + " advert loaded");
        if (flags.failedToLoad.exchange(false)) Note(n + " advert failed to load");
        if (flags.opening.exchange(false)) Note(n + " advert opening");
        if (flags.failedToShow.exchange(false)) Note(n + " advert failed to show");
        if (flags.rewarded.exchange(false)) Note(n + " advert: reward earned");
        if (flags.closed.exchange(false)) {
            Note(n + " advert closed");
            // A shown advert is used up, so the next one is requested as soon as this one closes.
            if (advert) advert->Load({});
        }
    }

    std::unique_ptr<Platform::Advert> rewarded_, interstitial_;
    // Made with the component and not with the adverts, so Update can read the flags even when
    // there is no advertising service.
    std::shared_ptr<AdFlags> rewardedFlags_ = std::make_shared<AdFlags>();
    std::shared_ptr<AdFlags> interstitialFlags_ = std::make_shared<AdFlags>();
    std::shared_ptr<Shopper> shopper_;
    std::deque<std::string> lines_;
};

// The caption serves as the object's name and as its text.
void AddButton(Engine::RectTransform* canvas, StoresDemo* demo, const char* caption, Vector2 position,
               std::function<void(StoresDemo&)> action) {
    auto* rt = Ui::CreateRect(caption, canvas, {0.5f, 0.5f}, position, {470, 120});
    // The panel is drawn at half the button's 470 by 120 and stretched to it.
    Engine::Image* face = Ui::AddImage(*rt, Art::MakePanel(235, 60, 26, Color::FromBytes(70, 110, 230),
                                                           Color::FromBytes(40, 60, 150), Color(1, 1, 1, 0.35f)));
    auto* caption_rt = Ui::CreateStretched("Caption", rt);
    Ui::AddLabel(*caption_rt, caption, 42)->bold = true;
    auto* press = rt->gameObject().AddComponent<Engine::Pressable>();
    press->targetGraphic = face;
    // The button keeps a plain pointer to the component; both belong to the same scene tree.
    press->Clicked.Subscribe([demo, action] { action(*demo); });
}

}  // namespace

Engine::GameObject* BuildStoresScene(Engine::World& world) {
    Engine::GameObject* root = world.CreateObject("Stores", nullptr, false);
    auto* demo = root->AddComponent<StoresDemo>();
    // Understood words are advert, interstitial, purchase, rate, update and store. Another word
    // matches no branch in Update and opens nothing.
    if (const char* open = std::getenv("VELORIN_STORES_OPEN")) demo->open = open;
    Engine::RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", &root->transform(), {1080, 1920}, 0.5f);
    // A quarter of the canvas's 1080 by 1920 each way, so the picture keeps its proportions when
    // stretched.
    Ui::AddImage(*Ui::CreateStretched("Space", canvas), Art::MakeSpaceBackground(270, 480, 3));
    Ui::AddLabel(*Ui::CreateRect("Title", canvas, {0.5f, 1}, {0, -110}, {1000, 120}), "<color=#7FE8FF>Velorin</color> stores", 76)
        ->bold = true;
    struct Entry {
        const char* caption;
        std::function<void(StoresDemo&)> action;
    };
    const Entry entries[] = {
        {"Rewarded advert", [](StoresDemo& d) { d.Show(Platform::AdFormat::Rewarded); }},
        {"Interstitial", [](StoresDemo& d) { d.Show(Platform::AdFormat::Interstitial); }},
        {"Buy 5000 gems", [](StoresDemo& d) { d.Buy("gems5000"); }},
        {"Remove ads", [](StoresDemo& d) { d.Buy("remove_ads"); }},
        {"Rate", [](StoresDemo& d) { d.Rate(); }},
        {"Update", [](StoresDemo& d) { d.TakeUpdate(); }},
        {"Store page", [](StoresDemo& d) { d.StorePage(); }},
    };
    // The count must match the entries. They fill two columns from the top: number 3 goes to the
    // right at 560 - 150 = 410, and number 6 stands alone on the left at 110.
    for (int i = 0; i < 7; ++i)
        AddButton(canvas, demo, entries[i].caption, {i % 2 ? 255.0f : -255.0f, 560.0f - (i / 2) * 150.0f}, entries[i].action);
    auto* log = Ui::CreateRect("Reports", canvas, {0.5f, 0}, {0, 330}, {980, 560});
    // The backdrop is only for looks and lets presses through.
    Ui::AddImage(*log, nullptr, Color(0, 0, 0, 0.45f))->raycastTarget = false;
    demo->status = Ui::AddLabel(*Ui::CreateStretched("Text", log, 24), "", 36, Color::FromBytes(200, 230, 255));
    demo->status->alignment = Engine::HorizontalAlignment::Left;
    demo->status->verticalAlignment = Engine::VerticalAlignment::Top;
    // Activated only now, when status and open are set, because Start writes its first line to the
    // label.
    root->SetActive(true);
    return root;
}

}  // namespace Content

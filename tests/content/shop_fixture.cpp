/*
 * Sets up one world with its screen, input and adverts, then builds the store and the shop stage
 * into it, again at each Restart. Taps and keys are only queued in the script; they take effect as
 * frames are stepped, so the helpers that act also step the world. Results are read from the live
 * popups or from the files in the world's folder, which outlive a Restart.
 */
#include "shop_fixture.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "game/data/player_profile.h"
#include "game/popup.h"
#include "game/progress/player.h"
#include "game/screens/global_messages.h"
#include "game/screens/ordered_messages_advanced.h"
#include "tests/support/test_support.h"

namespace Testing {
namespace {

Platform::EmbeddedAdOptions AdOptions() {
    Platform::EmbeddedAdOptions options;
    options.deliverEachFrame = true;  // the reports of a frame arrive in the next one, every run alike
    return options;
}

}  // namespace

ShopWorld::ShopWorld(Platform::EmbeddedStoreOptions storeOptions) : ads(w.world, AdOptions()) {
    w.world.screen().width = 540;
    w.world.screen().height = 960;
    input.AddSource(&script);
    w.world.AddSystem(&input);
    w.world.AddSystem(&events);
    w.world.SetService<Platform::AdService>(&ads);
    w.world.SetService<Platform::DeviceClock>(&w.clock);
    // Comes last, so the stage is built into a world that already has its screen size, input and
    // services.
    Restart(storeOptions);
}

ShopWorld::~ShopWorld() {
    // The objects go first, while the services they may use are still registered.
    w.world.DestroyAll();
    w.world.ClearService<Platform::AdService>(&ads);
    w.world.ClearService<Platform::PurchaseService>(store.get());
    w.world.ClearService<Platform::DeviceClock>(&w.clock);
}

void ShopWorld::Restart(Platform::EmbeddedStoreOptions storeOptions) {
    // There is no root on the first call. Later the old stage is destroyed and given a frame to go
    // before its store is taken away.
    if (root) {
        w.world.Destroy(root);
        Frames(1);
    }
    // The store is unregistered before it is freed, so the world never holds a pointer to a dead
    // one.
    w.world.ClearService<Platform::PurchaseService>(store.get());
    store.reset();
    // Replaces whatever the caller passed, so purchases take the same short time in every test.
    storeOptions.processingSeconds = 0.3;
    store = std::make_unique<Platform::EmbeddedStore>(w.world, w.clock, w.dir, storeOptions);
    w.world.SetService<Platform::PurchaseService>(store.get());
    root = w.world.CreateObject("Shop");
    // The player gets the fixture's own clock, web requests and random source, which a test can
    // reach through w.
    stage = Content::BuildShopStage(w.world, &root->transform(), Content::ShippedBalance(w.world),
                                    [this](Velorin::Player& p) {
                                        p.deviceClock = &w.clock;
                                        p.webRequest = &w.web;
                                        p.random = &w.random;
                                        p.deviceRegion = "";
                                    });
    Seconds(2.5);  // the store and the adverts are ready
}

void ShopWorld::Seconds(double seconds) {
    // Adding 1/60 repeatedly can end just short of the target; the small slack keeps that rounding
    // from adding a frame. Zero or less steps nothing.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Frames(1);
}

void ShopWorld::Tap(Engine::RectTransform* control) {
    // A failed assertion leaves only this function: the test is marked as failed, but its body
    // goes on.
    ASSERT_TRUE(control);
    // Without a drawing pass nothing has laid the canvases out for the screen yet.
    for (Engine::Transform* top : w.world.roots())
        for (auto* canvas : top->gameObject().GetComponentsInChildren<Engine::Canvas>())
            canvas->Refresh({w.world.screen().width, w.world.screen().height});
    script.Tap(0, Engine::ScreenPointOf(*control), 2);
    // Enough frames for the queued press and release both to be handled before the caller looks at
    // the result.
    Frames(4);
}

void ShopWorld::Tap(Framework::Button* button) {
    ASSERT_TRUE(button);
    Tap(button->GetComponent<Engine::RectTransform>());
}

void ShopWorld::PressBack() {
    script.Key(Engine::KeyCode::Escape, true);
    script.Key(Engine::KeyCode::Escape, false, 1);
    Frames(3);
}

// Paths start below the form, so "Back" finds "Form/Back". A null popup, an unknown path or an
// object without a rect gives null, which Tap reports as a failure.
Engine::RectTransform* ShopWorld::Control(Velorin::Popup* popup, const std::string& path) const {
    Engine::Transform* t = popup ? popup->transform().Find("Form/" + path) : nullptr;
    return t ? t->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

std::string ShopWorld::TextOf(Velorin::Popup* popup, const std::string& path) const {
    Engine::RectTransform* rt = Control(popup, path);
    auto* label = rt ? rt->gameObject().GetComponent<Engine::Label>() : nullptr;
    // The fallback text names the path, so a failed comparison shows which label was missing.
    return label ? label->text : "(no label at " + path + ")";
}

// Reads the saved file and not the live player, so it shows what was really written. -1 can't be
// mistaken for an empty purse.
int64_t ShopWorld::SavedGems() const {
    Velorin::PlayerProfile saved;
    std::string error;
    if (!Velorin::FromJson(w.ProfileJson(), saved, error) || !saved.playerData) return -1;
    return saved.playerData->gems;
}

bool ShopWorld::MessageShown(const std::string& name) const {
    Velorin::OrderedMessagesAdvanced* column = Velorin::GlobalOma(w.world);
    if (!column) return false;
    // A slot counts only while it is visible and its object belongs to the stage's message pool,
    // whose instance record supplies the name to compare.
    for (const auto& slot : column->Messages())
        if (slot && slot->gameObject().activeInHierarchy() && stage.messages &&
            stage.messages->FindInstance(&slot->gameObject()) &&
            stage.messages->FindInstance(&slot->gameObject())->name == name)
            return true;
    return false;
}

std::string ShopWorld::Receipts() const {
    return ReadAll(w.dir / Platform::EmbeddedStore::kReceiptsFile);
}

}  // namespace Testing

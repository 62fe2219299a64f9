/*
 * Runs the connection, update and consent popups from their pool, without the rest of the game.
 * Show takes a popup out and steps frames until it is fully in, Tap presses one of its buttons
 * through scripted input, and the tests then follow the gear's events and stages until the popup
 * is back in the pool. Waits are limited to 120 frames, so a popup that gets stuck fails its test
 * and does not hang it.
 */
#include "content/popups.h"

#include <gtest/gtest.h>

#include "../framework/ui_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "platform/localization.h"

namespace {

using Framework::PopupGear;
using Result = PopupGear::Result;
using Stage = PopupGear::Stage;

// The popups' pool on a 400 x 300 screen, with the English terms; the game is paused.
class PopupsTest : public ::testing::Test {
protected:
    // The object is created inactive and activated only after the pool has been built on it, so
    // its components wake up complete. With the time scale at 0, popups can come and go only if
    // their movement does not depend on game time.
    PopupsTest() {
        ui.world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
        localization.Load();
        ui.world.SetService(&localization);
        Content::RegisterPopupTemplates(ui.world);
        Engine::GameObject* go = ui.world.CreateObject("Popups", nullptr, false);
        Content::BuildPopupsPool(*go);
        go->SetActive(true);
        pool = go->GetComponent<Framework::Pool>();
        ui.world.time().timeScale = 0;
    }
    ~PopupsTest() override { ui.world.ClearService(&localization); }

    // Null when the pool has no such popup. One that is not in after 120 frames is returned as it
    // is, so callers check the stage themselves.
    PopupGear* Show(const char* name) {
        PopupGear* gear = pool->Get<PopupGear>(name);
        for (int i = 0; i < 120 && gear && gear->CurrentStage != Stage::Presented; ++i) ui.Frames();
        return gear;
    }
    // The canvas is laid out first, because the screen point is computed from the button's
    // rectangle, which may not be up to date yet.
    void Tap(PopupGear* gear, const char* button) {
        const Engine::Screen& screen = ui.world.screen();
        pool->GetComponent<Engine::Canvas>()->Refresh({screen.width, screen.height});
        auto* rt = gear->transform().Find(std::string("Form/") + button)->gameObject().GetComponent<Engine::RectTransform>();
        ui.script.Tap(0, Engine::ScreenPointOf(*rt));
        ui.Frames(3);
    }
    std::string Title(PopupGear* gear) {
        return gear->transform().Find("Form/Title")->gameObject().GetComponent<Engine::Label>()->text;
    }

    // Declared before localization, which is built from this world's resources and is destroyed
    // before it.
    Testing::UiWorld ui;
    Platform::Localization localization{ui.world.resources()};
    Framework::Pool* pool = nullptr;
};

TEST_F(PopupsTest, EachPopupIsInThePoolAndShowsItsTerms) {
    const std::pair<const char*, const char*> titles[] = {
        {"NoServerConnection", "No connection"}, {"Update", "Update available"}, {"GDPRCompliance", "Your privacy"}};
    for (auto [name, title] : titles) {
        EXPECT_EQ(pool->GetProducedCount(name), 1) << name;
        PopupGear* gear = Show(name);
        ASSERT_NE(gear, nullptr) << name;
        EXPECT_EQ(gear->CurrentStage, Stage::Presented) << name;
        EXPECT_EQ(Title(gear), title);
        EXPECT_GT(gear->behindAlpha, 0) << "a dimmed backdrop that takes the touches";
    }
}

// Both rounds use the same popup: agreeing sends it out to the right and disagreeing to the left.
TEST_F(PopupsTest, TheConsentPopupGoesOnWhenAgreedAndBackWhenNot) {
    for (auto [button, result, leavesTo] : {std::tuple{"Agree", Result::Agree, PopupGear::Side::Right},
                                            {"Disagree", Result::Disagree, PopupGear::Side::Left}}) {
        PopupGear* gear = Show("GDPRCompliance");
        std::vector<Result> closed;
        gear->Closed.Subscribe([&](PopupGear*, Result r) { closed.push_back(r); });
        Tap(gear, button);
        EXPECT_EQ(closed, (std::vector<Result>{result}));
        EXPECT_EQ(gear->unpresent.to, leavesTo);
        // The next round gets the popup from the pool again, so it has to be back there first.
        for (int i = 0; i < 120 && pool->IsGot("GDPRCompliance"); ++i) ui.Frames();
        EXPECT_FALSE(pool->IsGot("GDPRCompliance")) << "back in the pool";
    }
}

TEST_F(PopupsTest, RetryAndOkCloseTheirPopups) {
    for (auto [name, button] : {std::pair{"NoServerConnection", "Retry"}, {"Update", "Ok"}}) {
        PopupGear* gear = Show(name);
        bool returned = false;
        gear->Returned.Subscribe([&](Framework::Poolable*) { returned = true; });
        Tap(gear, button);
        // Tap has run only three frames, so the popup is caught on its way out, not yet returned.
        EXPECT_EQ(gear->CurrentStage, Stage::Unpresenting) << name;
        for (int i = 0; i < 120 && !returned; ++i) ui.Frames();
        EXPECT_TRUE(returned) << name;
    }
}

}  // namespace

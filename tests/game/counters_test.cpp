// The gem counter, its gem flight and the lives display.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/gems_effect.h"
#include "game/screens/lifes.h"
#include "player_fixture.h"

namespace {

using Engine::RectTransform;
using Testing::PlayerWorld;

// The canvas holds two layers: hud, where the counters live, and above, which is created later and
// so is drawn over it. The gem counter moves between the two. Gem flights start from source, 600
// units below the centre.
class CountersTest : public ::testing::Test {
protected:
    CountersTest() {
        player = w.MakePlayer();
        Engine::GameObject* canvasGo = w.world.CreateObject("Canvas");
        canvas = canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Engine::Canvas>();
        canvas->SetSizeDelta({1080, 1920});
        hud = Engine::Ui::CreateRect("HUD", canvas, {0.5f, 0.5f}, {}, {1080, 1920});
        above = Engine::Ui::CreateRect("AbovePopups", canvas, {0.5f, 0.5f}, {}, {1080, 1920});
        source = Engine::Ui::CreateRect("Source", canvas, {0.5f, 0.5f}, {0, -600}, {100, 60});
    }

    // The counter as a screen holds it: a widening panel with the text and the button, a flight layer.
    Velorin::Gems* MakeGems() {
        RectTransform* root = Engine::Ui::CreateRect("Gems", hud, {1, 1}, {-150, -80}, {200, 90});
        // Inactive while its parts are made, so that the counter does not wake with null fields.
        root->gameObject().SetActive(false);
        gems = root->gameObject().AddComponent<Velorin::Gems>();
        gems->panel = Engine::Ui::CreateRect("Panel", root, {0.5f, 0.5f}, {}, {160, 80});
        gems->label = Engine::Ui::AddLabel(*gems->panel, "", 40);
        gems->button = gems->panel->gameObject().AddComponent<Framework::Button>();
        RectTransform* flight = Engine::Ui::CreateRect("Flight", root, {0.5f, 0.5f}, {}, {1080, 1920});
        flight->gameObject().SetActive(false);
        gems->gemsEffect = flight->gameObject().AddComponent<Velorin::GemsEffect>();
        gems->gemsEffect->random = &w.random;
        // The root is still inactive, so the flight layer does not wake here either. It wakes with
        // the counter below, when random and aboveParent are both set.
        flight->gameObject().SetActive(true);
        gems->aboveParent = &above->gameObject();
        root->gameObject().SetActive(true);
        return gems;
    }
    Framework::Pool* MakePool(const std::string& name, std::vector<std::string> families) {
        Engine::GameObject* go = w.world.CreateObject(name, nullptr, false);
        auto* pool = go->AddComponent<Framework::Pool>();
        for (auto& family : families) {
            // The pool keeps a raw pointer to its template. Holding the templates through
            // unique_ptr keeps those addresses valid when the vector grows.
            templates.push_back(std::make_unique<Engine::Template>(Engine::Template{
                family, false, [](Engine::GameObject& g) { g.AddComponent<Framework::Effect>(); }}));
            pool->objectsConfigs.push_back({family, templates.back().get(), 1, true, "Self", false});
        }
        go->SetActive(true);
        return pool;
    }
    // Gems in flight are the active children of the flight layer; those not flying are inactive
    // and add 0.
    int VisibleGems() const {
        int n = 0;
        for (Engine::Transform* child : gems->gemsEffect->transform().children()) n += child->gameObject().activeSelf();
        return n;
    }

    PlayerWorld w;
    Velorin::Player* player = nullptr;
    RectTransform *canvas = nullptr, *hud = nullptr, *above = nullptr, *source = nullptr;
    Velorin::Gems* gems = nullptr;
    std::vector<std::unique_ptr<Engine::Template>> templates;
};

TEST_F(CountersTest, TheCounterShowsTheBalanceOnAPanelThatWidensWithIt) {
    MakeGems()->Bind(player, nullptr, nullptr);
    // The amounts add up: 0, 7, 100, 123556 and back to 10. The panel is 160 wide for one digit
    // and 5 wider for each further one, so six digits give 160 + 5 x 5 = 185.
    struct Case {
        int64_t add;
        const char* text;
        float width;
    } cases[] = {{0, "0", 160}, {7, "7", 160}, {93, "100", 170}, {123456, "123556", 185}, {-123546, "10", 165}};
    for (const Case& c : cases) {
        // The first case adds nothing, so it checks what Bind itself put on the label.
        if (c.add) player->AddGems(c.add);
        EXPECT_EQ(gems->label->text, c.text);
        EXPECT_FLOAT_EQ(gems->panel->sizeDelta().x, c.width) << c.text;
    }
}

TEST_F(CountersTest, WhileAPopupThatPaysGemsIsOutTheCounterShowsAboveThePopups) {
    Framework::Pool* popups = MakePool("Popups", {"Victory", "Calendar", "Sale", "Settings"});
    MakeGems();
    popups->Get("Sale");  // out before the counter listens: its return must not count
    gems->Bind(player, popups, nullptr);
    Engine::Transform* home = gems->transform().parent();
    // The position among the siblings is remembered as well as the parent, since coming back at
    // the end of the list would change the drawing order.
    int sibling = gems->transform().GetSiblingIndex();

    popups->Return("Sale");
    EXPECT_EQ(gems->RaisingPopupsOut(), 0) << "never below 0";
    popups->Get("Settings");
    EXPECT_FALSE(gems->IsRaised()) << "a popup that pays nothing leaves the counter";
    popups->Get("Victory");
    EXPECT_TRUE(gems->IsRaised());
    EXPECT_EQ(gems->transform().parent(), &above->transform());
    // Two raising popups are now out. Each return takes one off, and the counter goes home when
    // the count reaches 0, not at the first return.
    popups->Get("Calendar");
    popups->Return("Victory");
    EXPECT_TRUE(gems->IsRaised()) << "the calendar is still out";
    EXPECT_EQ(gems->RaisingPopupsOut(), 1);
    popups->Return("Calendar");
    EXPECT_FALSE(gems->IsRaised());
    EXPECT_EQ(gems->transform().parent(), home);
    EXPECT_EQ(gems->transform().GetSiblingIndex(), sibling);
}

TEST_F(CountersTest, AGemFlightLeavesInBurstsAndCountsEveryArrivalUp) {
    Framework::Pool* effects = MakePool("Effects", {"GemHighlight"});
    MakeGems()->Bind(player, nullptr, effects);
    player->AddGems(40);
    int completed = 0;
    // A delay of 0.5 s, then a flight of floor(40 x 0.5) = 20 gems. The balance of 40 is already
    // the player's; the flight changes just the number shown.
    gems->Give(40, 0.5f, [&] { ++completed; }, source, 0.5f);
    w.Settle(1);
    EXPECT_EQ(VisibleGems(), 0) << "nothing flies during the delay";
    w.world.Step(0.25, 2);  // the delay is over in the second of these frames, and the flight leaves
    w.world.Step(0.01, 1);
    EXPECT_EQ(VisibleGems(), 3) << "20 gems over 8 bursts: the first burst carries gems 0, 8 and 16";
    // The second burst adds gems 1, 9 and 17. With 20 gems over 8 bursts, the first four carry
    // three gems and the last four two.
    w.world.Step(0.06, 1);
    EXPECT_EQ(VisibleGems(), 6);
    EXPECT_EQ(gems->label->text, "40") << "no arrival yet";

    std::vector<std::string> texts;
    // At most one second of steps, so a flight that never completes fails the test instead of
    // hanging it. A text is recorded when it differs from the last, which makes the list a count
    // of the visible changes.
    for (int i = 0; i < 100 && !completed; ++i) {
        w.world.Step(0.01, 1);
        if (texts.empty() || texts.back() != gems->label->text) texts.push_back(gems->label->text);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(gems->label->text, "60") << "one up per gem: floor(40 x 0.5)";
    EXPECT_GE(texts.size(), 8u) << "the arrivals come over the bursts, not at once";
    EXPECT_EQ(VisibleGems(), 0);
    EXPECT_TRUE(effects->IsGot("GemHighlight"));
    // Adding 0 makes the counter read the balance again, which drops the 20 that the flight had
    // counted up.
    player->AddGems(0);
    EXPECT_EQ(gems->label->text, "40") << "the balance itself is the player's";
}

TEST_F(CountersTest, NothingFliesForNoGems) {
    MakeGems()->Bind(player, nullptr, nullptr);
    int completed = 0;
    gems->Give(0, 0, [&] { ++completed; }, source);
    // floor(3 x 0.1) is 0, so there are no gems to wait for and the callback runs. The call above,
    // with a count of 0, does not run its callback at all.
    gems->Give(3, 0, [&] { ++completed; }, source, 0.1f);
    w.Settle(3);
    EXPECT_EQ(completed, 1) << "a count of 0 plays nothing; a flight of 0 gems completes at once";
    EXPECT_EQ(VisibleGems(), 0);
}

TEST_F(CountersTest, TheLivesDisplayShowsCountCooldownAndTheRightSign) {
    RectTransform* root = Engine::Ui::CreateRect("Lifes", hud, {0, 1}, {150, -80}, {200, 90});
    root->gameObject().SetActive(false);
    auto* lifes = root->gameObject().AddComponent<Velorin::Lifes>();
    lifes->countLabel = Engine::Ui::AddLabel(*Engine::Ui::CreateRect("Count", root, {0.5f, 0.5f}, {}, {60, 60}), "", 40);
    RectTransform* iconRect = Engine::Ui::CreateRect("Icon", root, {0, 0.5f}, {}, {60, 60});
    lifes->icon = iconRect->gameObject().AddComponent<Framework::Button>();
    RectTransform* timer = Engine::Ui::CreateRect("Timer", root, {1, 0.5f}, {}, {100, 60});
    lifes->cooldownLabel = Engine::Ui::AddLabel(*timer, "", 30);
    lifes->cooldownTimer = &timer->gameObject();
    lifes->maxSign = &Engine::Ui::CreateRect("Max", root, {1, 0.5f}, {}, {100, 60})->gameObject();
    lifes->Bind(player);
    root->gameObject().SetActive(true);
    w.Settle(1);
    EXPECT_EQ(lifes->countLabel->text, "5");
    EXPECT_TRUE(lifes->maxSign->activeSelf());
    EXPECT_FALSE(lifes->cooldownTimer->activeSelf());

    // The lives were full at 5. Spending two leaves 3, starts the cooldown at ten minutes and
    // swaps the full sign for the timer.
    player->SpendLife();
    player->SpendLife();
    w.Settle(1);
    EXPECT_EQ(lifes->countLabel->text, "3");
    EXPECT_EQ(lifes->cooldownLabel->text, "10:00");
    EXPECT_FALSE(lifes->maxSign->activeSelf());
    EXPECT_TRUE(lifes->cooldownTimer->activeSelf());
    EXPECT_TRUE(lifes->icon->CurrentJellyTask()) << "the icon jiggles when the time changes";

    // 600 s less 0.5 is 599.5; the fraction is dropped, which gives 599 s, or 9:59.
    w.clock.AdvanceSeconds(0.5);
    w.Settle(60);  // the jiggle ends
    EXPECT_EQ(lifes->cooldownLabel->text, "9:59");
    // A missing task and a finished one both mean that the icon is at rest.
    EXPECT_TRUE(!lifes->icon->CurrentJellyTask() || lifes->icon->CurrentJellyTask()->done) << "no change, no jiggle";
}

TEST(LifesFormatTest, TheCooldownReadsAsMinutesAndSeconds) {
    struct Case {
        double seconds;
        // Fractions are cut, not rounded, and a negative time reads as zero. Whole hours are left
        // out: 3725 s is 1 h 2 min 5 s and shows as 2:05.
        const char* text;
    } cases[] = {{0, "0:00"}, {0.99, "0:00"}, {59.9, "0:59"}, {61, "1:01"}, {600, "10:00"}, {3725, "2:05"}, {-3, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(Velorin::Lifes::FormatCooldown(c.seconds), c.text) << c.seconds;
}

}  // namespace

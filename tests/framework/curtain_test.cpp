/*
 * Runs the Curtain through opening, closing, the start-up sequence and the return from pause, and
 * checks the AnimatedBars that carry it in and out. The fixture wires up a complete curtain,
 * activates it and pauses the game, and the tests then step real time past known bar and effect
 * durations. With bars, Open and Close pass through In and Out and call back when the last bar has
 * arrived; without them both finish inside the call. The bar tests also read positions directly,
 * since a bar waits, rests and leaves at three different places.
 */
#include "framework/curtain.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/animated_bars.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/localize.h"
#include "platform/localization.h"

using Framework::AnimatedBars;
using Framework::Button;
using Framework::Curtain;
using State = Framework::Curtain::State;

namespace {

// A curtain with every part it drives: two bars (0.2 s each, the second 0.1 s later), a measuring
// effect of 0.5 s, three social buttons, a spinner, tips, a message and the play button; four tips in
// the localization. The game is paused: the curtain lives on real time.
struct CurtainTest : ::testing::Test {
    CurtainTest() {
        // The texts must be registered before Load reads them, and the service must be set before
        // the curtain's parts wake and look for translations.
        resources.RegisterText("localization/languages.json", R"([{"code":"en","name":"English"}])");
        resources.RegisterText("localization/en.json",
                               R"({"Tips/T_1":"One","Tips/T_2":"Two","Tips/T_3":"Three","Tips/T_4":"Four",)"
                               R"("Wait":"Hold on"})");
        localization.Load();
        world.SetService(&localization);

        // Created inactive, so that the curtain wakes only after its parts have been assigned.
        Engine::RectTransform* root = Engine::RectTransform::Create(world, "Curtain", nullptr, false);
        root->SetSizeDelta({400, 800});
        curtain = root->gameObject().AddComponent<Curtain>();
        auto child = [&](const char* name) { return Engine::RectTransform::Create(world, name, root); };
        curtain->logoGo = &child("Logo")->gameObject();
        Engine::RectTransform* spinner = child("Spinner");
        spinner->gameObject().AddComponent<Button>();
        curtain->spinnerGo = &spinner->gameObject();
        Engine::RectTransform* social = child("Social");
        curtain->socialButtonsGo = &social->gameObject();
        for (int i = 0; i < 3; ++i) {
            Engine::RectTransform* badge = Engine::RectTransform::Create(world, "S" + std::to_string(i), social);
            curtain->socialButtons.push_back(badge->gameObject().AddComponent<Button>());
        }
        curtain->tipsLabel = child("Tips")->gameObject().AddComponent<Engine::Label>();
        Engine::RectTransform* message = child("Message");
        message->gameObject().AddComponent<Engine::Label>();
        curtain->messageLocalize = message->gameObject().AddComponent<Framework::Localize>();
        curtain->playButton = child("Play")->gameObject().AddComponent<Button>();
        auto* measure = child("Measure")->gameObject().AddComponent<Framework::Effect>();
        // With timeScale at 0 an effect on scaled time would not age and the logo step would not
        // end.
        measure->unscaledDeltaTime = true;
        measure->minLifeTime = 0.5f;
        curtain->measureTimeEffect = measure;

        Engine::RectTransform* barsRoot = child("Bars");
        bars = barsRoot->gameObject().AddComponent<AnimatedBars>();
        for (int i = 0; i < 2; ++i) {
            Engine::RectTransform* rt = Engine::RectTransform::Create(world, "Bar" + std::to_string(i), barsRoot);
            rt->SetSizeDelta({50, 300});
            rt->SetAnchoredPosition({-50.0f + 100 * i, 0});
            AnimatedBars::Bar bar;
            bar.rt = rt;
            // Bar 0 runs from 0 to 0.2 s and bar 1 from 0.1 to 0.3 s, so a full way in or out
            // takes 0.3 s.
            bar.delay = 0.1f * i;
            bar.time = 0.2f;
            bar.top = i == 0;
            bars->bars.push_back(bar);
        }
        curtain->animatedBars = bars;
        root->gameObject().SetActive(true);
        world.time().timeScale = 0;
        // One frame lets the newly activated parts do their first work before a test looks at
        // them.
        world.Step(0.01);
    }
    // Members are destroyed in reverse order, so localization goes before world. Without this call
    // the world would hold a pointer to a dead service while it tears down its objects.
    ~CurtainTest() override { world.ClearService(&localization); }
    void Seconds(double s) { Testing::StepSeconds(world, s, 0.01); }
    static bool Shown(const Engine::Component* c) { return c->gameObject().activeSelf(); }

    Engine::World world;
    Engine::Resources resources;
    // Takes a reference to resources, which therefore has to be declared above it.
    Platform::Localization localization{resources};
    Curtain* curtain = nullptr;
    AnimatedBars* bars = nullptr;
};

TEST_F(CurtainTest, OpenAndCloseGoThroughTheStatesWithAndWithoutBars) {
    struct Case {
        bool animate;
        double openSeconds;  // until Opened
    };
    // Both cases use the same curtain, so the second one also shows that it can be opened again
    // after hiding itself.
    for (Case c : {Case{false, 0}, Case{true, 0.32}}) {
        // Made anew in each round so that the counts of 1 below do not include the previous
        // round's messages.
        Engine::LogCapture log;
        int opened = 0, closed = 0;
        curtain->Open(c.animate, std::nullopt, true, [&] { ++opened; });
        if (c.animate) {
            EXPECT_EQ(curtain->CurState, State::In);
            // 0.27 s, just short of the 0.3 s the second bar needs; the further 0.1 s takes it
            // past the end.
            Seconds(c.openSeconds - 0.05);
            EXPECT_EQ(curtain->CurState, State::In) << "the second bar is still on its way";
            Seconds(0.1);
        }
        EXPECT_EQ(curtain->CurState, State::Opened) << "animate " << c.animate;
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(log.Count("[Curtain] Opened"), 1);
        EXPECT_TRUE(curtain->gameObject().activeSelf());

        curtain->Close([&] { ++closed; });
        if (c.animate) {
            EXPECT_EQ(curtain->CurState, State::Out);
            Seconds(0.4);
        }
        EXPECT_EQ(curtain->CurState, State::Closed) << "animate " << c.animate;
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(log.Count("[Curtain] Closed"), 1);
        EXPECT_FALSE(curtain->gameObject().activeSelf()) << "hidden until the next Open";
        EXPECT_FALSE(curtain->IsOpened());
    }
}

TEST_F(CurtainTest, OpenWhileInAndCloseWhileOutAreIgnored) {
    int first = 0, second = 0;
    curtain->Open(true, std::nullopt, true, [&] { ++first; });
    // Asks for no animation, so if it were obeyed the curtain would be Opened at once and
    // animateInOut would be false.
    curtain->Open(false, std::nullopt, true, [&] { ++second; });
    EXPECT_EQ(curtain->CurState, State::In);
    EXPECT_TRUE(curtain->animateInOut) << "the ignored Open changed nothing";
    Seconds(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    int closes = 0;
    curtain->Close([&] { ++closes; });
    // Adds 10 so that the total names the callback that ran: 1 means the first alone, 10 the
    // second alone and 11 both.
    curtain->Close([&] { closes += 10; });
    Seconds(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(curtain->CurState, State::Closed);
}

TEST_F(CurtainTest, TheStartUpSequenceWaitsForTheTapOnThePlayButton) {
    EXPECT_TRUE(curtain->logoGo->activeSelf());
    EXPECT_FALSE(Shown(curtain->tipsLabel));
    EXPECT_FALSE(curtain->spinnerGo->activeSelf());
    EXPECT_FALSE(Shown(curtain->playButton));
    EXPECT_FALSE(curtain->socialButtonsGo->activeSelf());
    bool logoDone = false;
    // The callback comes when the measuring effect ends, so the checks at 0.45 s and 0.55 s lie on
    // either side of its 0.5 s.
    curtain->LogoEffect([&] { logoDone = true; });
    Seconds(0.45);
    EXPECT_FALSE(logoDone) << "the measuring effect lives 0.5 s";
    Seconds(0.1);
    EXPECT_TRUE(logoDone);
    EXPECT_TRUE(curtain->socialButtonsGo->activeSelf());
    // One social button every 0.1 s of real time, each with a jelly.
    std::vector<int> shownCount;
    for (int step = 0; step < 4; ++step) {
        int n = 0;
        for (Button* b : curtain->socialButtons) n += Shown(b);
        // Sampled before each wait, so the first reading is 0: the logo has just ended and no
        // button has had its 0.1 s yet.
        shownCount.push_back(n);
        Seconds(0.1);
    }
    EXPECT_EQ(shownCount, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(curtain->socialButtons[2]->CurrentJellyTask().has_value());

    // Opens without bars while the logo is up. The term Wait is looked up in the localization and
    // shown as Hold on.
    curtain->Open(false, std::string("Wait"), true);
    EXPECT_EQ(curtain->CurState, State::Opened);
    EXPECT_TRUE(curtain->spinnerGo->activeSelf());
    EXPECT_TRUE(curtain->socialButtonsGo->activeSelf());
    EXPECT_TRUE(Shown(curtain->messageLocalize));
    EXPECT_EQ(curtain->messageLocalize->GetComponent<Engine::Label>()->text, "Hold on");
    EXPECT_TRUE(Shown(curtain->tipsLabel));
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves the random tip after it open.
    EXPECT_EQ(curtain->tipsLabel->text.rfind("<sprite=\"Exclamation\" index=0>", 0), 0u);
    EXPECT_FALSE(Shown(curtain->playButton));

    // Swaps the spinner for the play button. Until this call the curtain is open but gives the
    // player nothing to tap.
    curtain->CanClose();
    EXPECT_TRUE(Shown(curtain->playButton));
    EXPECT_FALSE(curtain->spinnerGo->activeSelf());
    // Raises the event directly, as this world has no scripted pointer.
    curtain->playButton->Clicked.Invoke(curtain->playButton);  // the tap's click
    EXPECT_EQ(curtain->CurState, State::Closed);
    EXPECT_TRUE(curtain->gameObject().activeSelf()) << "the cover stays for the next transition";

    // A later opening is an ordinary transition: the play button and spinner of the start-up stay
    // hidden.
    curtain->Open(true, std::nullopt, true);
    EXPECT_FALSE(Shown(curtain->playButton));
    EXPECT_FALSE(curtain->spinnerGo->activeSelf());
    EXPECT_FALSE(Shown(curtain->messageLocalize)) << "no term, no message";
    Seconds(0.5);
    EXPECT_EQ(curtain->CurState, State::Opened);
    EXPECT_FALSE(curtain->logoGo->activeSelf()) << "the bars hide the logo";
}

TEST_F(CurtainTest, TipsAreNumberedFromOne) {
    // A fixed seed makes the draws repeat from run to run, and 200 draws over four tips leave
    // practically no chance of missing one.
    world.random().Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        curtain->ReloadTips();
        // Cuts off the sprite tag so that only the translated tip is compared. A number outside 1
        // to 4 has no entry and would add a fifth text to the set.
        seen.insert(curtain->tipsLabel->text.substr(std::string("<sprite=\"Exclamation\" index=0>").size()));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"One", "Two", "Three", "Four"})) << "never Tips/T_0, always 1 to 4";
}

TEST_F(CurtainTest, FromPauseThePlayButtonClosesAndCallsBackOnce) {
    int onClose = 0;
    curtain->OpenFromPause([&] { ++onClose; });
    EXPECT_EQ(curtain->CurState, State::In);
    // Shown at once, while the bars are still moving in, unlike at start-up where CanClose has to
    // be called first.
    EXPECT_TRUE(Shown(curtain->playButton));
    EXPECT_FALSE(Shown(curtain->tipsLabel));
    // Clicked in the middle of the opening: the curtain closes immediately and does not wait for
    // the bars.
    curtain->OnPlayButtonClick();
    EXPECT_EQ(curtain->CurState, State::Closed);
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    curtain->OnPlayButtonClick();
    EXPECT_EQ(onClose, 1) << "cleared after its call";
}

TEST_F(CurtainTest, ABarFromAboveEntersFromAboveAndLeavesBelow) {
    Engine::RectTransform* top = bars->bars[0].rt.Get();
    Engine::RectTransform* bottom = bars->bars[1].rt.Get();
    // Both bars rest at y 0 and are 300 high, so they wait at 300 and -300 with x unchanged.
    EXPECT_EQ(top->anchoredPosition(), (Engine::Vector2{-50, 300})) << "waits one height above its place";
    EXPECT_EQ(bottom->anchoredPosition(), (Engine::Vector2{50, -300}));
    bool in = false, out = false;
    // Called on the bars themselves, so the curtain's own state plays no part here.
    bars->Present([&] { in = true; });
    // Three quarters of the first bar's 0.2 s, so it must be somewhere between its waiting place
    // and its rest.
    Seconds(0.15);
    EXPECT_GT(top->anchoredPosition().y, 0);
    EXPECT_LT(top->anchoredPosition().y, 300);
    Seconds(0.3);
    EXPECT_TRUE(in);
    EXPECT_EQ(top->anchoredPosition(), (Engine::Vector2{-50, 0}));
    bars->Unpresent([&] { out = true; });
    // The way out continues in the direction of the way in: the top bar goes from 300 through 0 to
    // -300 and does not turn back.
    Seconds(0.5);
    EXPECT_TRUE(out);
    EXPECT_EQ(top->anchoredPosition(), (Engine::Vector2{-50, -300})) << "leaves below";
    EXPECT_EQ(bottom->anchoredPosition(), (Engine::Vector2{50, 300})) << "leaves above";
}

TEST(AnimatedBarsTest, TheSlantTurnsTheBarsAndTheirWay) {
    Engine::World world;
    Engine::RectTransform* root = Engine::RectTransform::Create(world, "Bars", nullptr, false);
    auto* bars = root->gameObject().AddComponent<AnimatedBars>();
    bars->angle = 90;
    bars->step = 100;
    for (int i = 0; i < 3; ++i) {
        Engine::RectTransform* rt = Engine::RectTransform::Create(world, "B" + std::to_string(i), root);
        rt->SetSizeDelta({10, 200});
        rt->SetAnchoredPosition({0, 40});
        AnimatedBars::Bar bar;
        bar.rt = rt;
        bar.top = true;
        // Gives B0, B1 and B2 the orders 2, 1 and 0, the reverse of their creation, so that
        // sorting has something to change.
        bar.sortingOrder = 2 - i;
        bars->bars.push_back(bar);
    }
    // Arrange and Order run before the object is activated, because waking moves the bars from
    // their arranged places to their waiting places.
    bars->Arrange();
    bars->Order();
    root->gameObject().SetActive(true);
    world.Step(0.01);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "B2") << "ascending sorting order";
    // Order rearranges the children of the root but not this list, so index 0 is still B0.
    Engine::RectTransform* b0 = bars->bars[0].rt.Get();
    EXPECT_FLOAT_EQ(b0->transform().localAngle(), 90);
    // (0, 200) turned by 90 degrees is (-200, 0); B0 was arranged to x = -100.
    EXPECT_NEAR(b0->anchoredPosition().x, -300, 1e-3);
    // The turned offset has no vertical part, so y keeps its 40. The tolerance is there because
    // the cosine of 90 degrees is not exactly 0 in floating point.
    EXPECT_NEAR(b0->anchoredPosition().y, 40, 1e-3);
}

}  // namespace

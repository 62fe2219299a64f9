/*
 * Feeds a rocket HUD changes of score, health and charges and checks the bars, the visibility of
 * its widgets and the messages it takes from a pool. The fixture wires the HUD by hand while it is
 * inactive, activates it and calls Init, after which the tests call its Change methods. Fills and
 * message texts are read right after a call, while fading and hiding need the world to be stepped.
 * The last test covers the booster tutorial, which shows and hides pairs of rings and captions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/stopable_message.h"
#include "tests/support/test_support.h"

using Velorin::Message;
using Velorin::RocketHUD;

namespace {

// Each name serves as the pool's family, as the end of the resource path and as the key for
// looking up a live message.
const char* const kFamilies[] = {"Plasma",           "Damage",         "Healing",      "Died",
                                 "BulletsAdded",     "BulletCharged",  "ShieldCharged", "CoolManeuverShield",
                                 "SlowMotionCharged", "ExplosionCharged", "CoolManeuverFire"};

// A rocket HUD with its six widgets (hidden), a message pool whose messages live 10 s, and a column.
struct RocketHudTest : ::testing::Test {
    RocketHudTest() {
        Engine::GameObject* poolGo = world.CreateObject("Pool", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        for (const char* name : kFamilies) {
            const std::string path = std::string("Tests/Messages/") + name;
            world.resources().Register(path, {name, false, [](Engine::GameObject& go) {
                                                  go.AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 60});
                                                  go.AddComponent<Engine::Label>();
                                                  // Longer than the time any test here steps through,
                                                  // so a message that disappears was taken back and
                                                  // did not simply run out.
                                                  go.AddComponent<Message>()->SetMinLifeTime(10);
                                              }});
            pool->objectsConfigs.push_back({name, world.resources().Find(path), 1, true, "Self", false});
        }
        // Activated only now, when all families are configured.
        poolGo->SetActive(true);
        column = Engine::RectTransform::Create(world, "Oma", nullptr)->gameObject().AddComponent<Velorin::OrderedMessagesAdvanced>();

        Engine::RectTransform* root = Engine::RectTransform::Create(world, "HUD", nullptr, false);
        hud = root->gameObject().AddComponent<RocketHUD>();
        for (RocketHUD::Widget* w : Widgets()) {
            Engine::RectTransform* rt = Engine::RectTransform::Create(world, "Widget", root);
            w->fill = rt->gameObject().AddComponent<Engine::Image>();
            w->fill->fillAmount = 0;
            w->cg = rt->gameObject().AddComponent<Engine::CanvasGroup>();
            // Starts hidden, so a widget seen later was brought up by the HUD.
            w->cg->alpha = 0;
            w->button = rt->gameObject().AddComponent<Framework::Button>();
            w->ps = world.CreateObject("Sparkles", &rt->transform())->AddComponent<Engine::ParticleSystem>();
            // Keeps the emitters silent on activation; otherwise the heal test could not tell that
            // the heal started one.
            w->ps->playOnAwake = false;
        }
        hud->healthDiffImage = Engine::RectTransform::Create(world, "Diff", root)->gameObject().AddComponent<Engine::Image>();
        hud->shopCg = Engine::RectTransform::Create(world, "Shop", root)->gameObject().AddComponent<Engine::CanvasGroup>();
        hud->pool = pool;
        hud->oma = column;
        // Reads the member at each call, so the HUD and the tests share one cost per shot.
        hud->bulletWasting = [this] { return wasting; };
        root->gameObject().SetActive(true);
        hud->Init(0, 100, 100, 0, 0, 0, 0, 0);
    }
    // Pointers into the HUD itself, so the same list serves to wire the widgets and to check them.
    std::vector<RocketHUD::Widget*> Widgets() {
        return {&hud->health, &hud->electro, &hud->fire, &hud->forsage, &hud->bullet, &hud->slowMotion};
    }
    std::string Text(const char* family) const {
        // Looks at the one message the HUD treats as live for the family, whereas Out counts all
        // instances in use.
        Message* m = hud->LiveMessage(family);
        return m ? m->Text() : "(none)";
    }
    int Out(const char* family) const {
        int n = 0;
        for (auto* instance : pool->familyByName.at(family).list) n += instance->IsBusy();
        return n;
    }
    void Frames(int n) { world.Step(1.0 / 60, n); }

    Engine::World world;
    Framework::Pool* pool = nullptr;
    Velorin::OrderedMessagesAdvanced* column = nullptr;
    RocketHUD* hud = nullptr;
    // One sixteenth is exact in binary, so the bullet sums below carry no rounding error.
    float wasting = 0.0625f;
};

TEST_F(RocketHudTest, APlasmaMessageAtEveryTwentiethPoint) {
    struct Case {
        int score;
        int messages;  // "Plasma" messages out after it
    };
    // The counts pile up, since no time passes and no message ends: at 21 the one message is still
    // that of 20, and 40 adds the second.
    for (Case c : {Case{19, 0}, Case{20, 1}, Case{21, 1}, Case{40, 2}}) {
        hud->ChangeScore(1, c.score, 1000);
        EXPECT_EQ(Out("Plasma"), c.messages) << "at " << c.score;
    }
    EXPECT_EQ(column->Messages().size(), 2u) << "each went into the column";
}

TEST_F(RocketHudTest, HitsAddUpInOneDamageMessageWhileTheStripKeepsTheHealthBeforeTheFirst) {
    hud->ChangeHealth(100, 90, 100);
    EXPECT_EQ(Text("Damage"), "-10");
    // No frame passes between the hits, so the strip has had no time to shrink. The total is 10 +
    // 5 = 15, the bar drops to 85 / 100, and the strip stays at 100 / 100.
    hud->ChangeHealth(90, 85, 100);
    EXPECT_EQ(Text("Damage"), "-15");
    EXPECT_EQ(Out("Damage"), 1) << "one message, updated";
    EXPECT_FLOAT_EQ(hud->health.fill->fillAmount, 0.85f);
    EXPECT_FLOAT_EQ(hud->healthDiffImage->fillAmount, 1.0f) << "the strip shows all that was lost since it began";
    EXPECT_EQ(hud->healthDiffImage->color, hud->damageColor);
}

TEST_F(RocketHudTest, AHealRightAfterAHitShowsTheGainInTheHealColourAndTheDamageKeepsItsTotal) {
    hud->ChangeHealth(100, 70, 100);
    // A heal swaps the roles of a hit: here the strip jumps to 82 / 100 and the bar waits at 70 /
    // 100, while after a hit the bar jumps and the strip waits.
    hud->ChangeHealth(70, 82, 100);
    EXPECT_EQ(Text("Healing"), "+12");
    EXPECT_EQ(Text("Damage"), "-30") << "the damage message keeps its total";
    EXPECT_EQ(hud->healthDiffImage->color, hud->healColor);
    EXPECT_FLOAT_EQ(hud->healthDiffImage->fillAmount, 0.82f) << "the strip reaches the new level";
    EXPECT_FLOAT_EQ(hud->health.fill->fillAmount, 0.70f) << "the bar stays at the level the heal started from";
    EXPECT_TRUE(hud->health.ps->isPlaying());
}

TEST_F(RocketHudTest, HealthZeroHidesEveryWidgetAndTheStripClearsTheEmittersAndSaysDied) {
    for (RocketHUD::Widget* w : Widgets()) {
        w->cg->alpha = 1;
        w->ps->Play();
        // Gives each emitter live particles, so that the zero count below proves they were cleared
        // and not just that emission stopped.
        w->ps->Emit(5);
    }
    hud->shopCg->alpha = 1;
    hud->ChangeHealth(30, 0, 100);
    for (RocketHUD::Widget* w : Widgets()) {
        EXPECT_EQ(w->cg->alpha, 0);
        EXPECT_EQ(w->ps->particleCount(), 0);
        EXPECT_FALSE(w->ps->isPlaying());
    }
    EXPECT_EQ(hud->shopCg->alpha, 0);
    EXPECT_EQ(Out("Died"), 1);
    // Half a second of frames, in which a fade still running would raise the alpha again.
    Frames(30);
    EXPECT_EQ(hud->health.cg->alpha, 0) << "no routine brings a widget back";
}

TEST_F(RocketHudTest, BulletsAddedCountWholeBulletsNeverLessThanOneAndReplayOnlyOnANewWholeNumber) {
    // Each kit adds 0.375 of a shot's cost: 0.375, 0.75, 1.125, 1.5, 1.875, 2.25 bullets.
    const float kit = 0.375f * wasting;
    struct Step {
        const char* text;
        bool replayed;
    };
    const Step steps[] = {{"+1", false}, {"+1", false}, {"+1", false}, {"+1", false}, {"+1", false}, {"+2", true}};
    float charge = 0;
    for (const Step& s : steps) {
        // Lets the message age by a tenth of a second, so that a replay shows as a life clock
        // smaller than before.
        Frames(6);
        Message* before = hud->LiveMessage("BulletsAdded");
        // Must be read before the charge changes, as a replay sets the clock back.
        const float lived = before ? before->LifeClock() : 0;
        charge += kit;
        hud->ChangeBulletUlta(charge);
        Message* m = hud->LiveMessage("BulletsAdded");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Text(), std::string(s.text) + " <sprite=\"Bullet\" index=0 tint=1>");
        // The first kit has no earlier message to compare with. The shown number is the whole part
        // of charge over cost, at least 1, so 0.375 and 1.875 both give "+1", and only 2.25 gives
        // a new number and a replay.
        if (before) EXPECT_EQ(m->LifeClock() < lived, s.replayed) << s.text;
    }
    EXPECT_EQ(Out("BulletsAdded"), 1);
}

TEST_F(RocketHudTest, TheSlowMotionWidgetStaysHiddenWhileChargingShowsWhenFullAndWhileSpent) {
    // Each value is higher than the last, so all three count as charging; half a second is given
    // for a wrong fade to show.
    for (float charge : {0.2f, 0.5f, 0.9f}) {
        hud->ChangeSlowMotionUlta(charge);
        Frames(30);
        EXPECT_EQ(hud->slowMotion.cg->alpha, 0) << "rising to " << charge;
    }
    hud->ChangeSlowMotionUlta(1);
    EXPECT_EQ(Out("SlowMotionCharged"), 1);
    Testing::StepSeconds(world, 5, 1.0 / 60);
    EXPECT_EQ(hud->slowMotion.cg->alpha, 1) << "kept shown while full";
    // The first falling value: spending is told from charging by the direction of the change, as
    // 0.9 on the way up showed nothing.
    hud->ChangeSlowMotionUlta(0.8f);
    Frames(5);
    EXPECT_GT(hud->slowMotion.cg->alpha, 0) << "shown while it is spent";
    Testing::StepSeconds(world, 3, 1.0 / 60);
    EXPECT_EQ(hud->slowMotion.cg->alpha, 0) << "and gone a while after the last change";

    // Overrides the charge, so even a full one must leave the widget hidden.
    hud->showSlowMotionUlta = false;
    hud->ChangeSlowMotionUlta(1);
    Frames(30);
    EXPECT_EQ(hud->slowMotion.cg->alpha, 0) << "not while the widget may not show";
}

TEST_F(RocketHudTest, AShockWaveChargeKeepsItsWidgetWhileFullAndEmptyingTakesItsMessageBack) {
    // The second argument marks the charge as coming from a kit, and the message family is chosen
    // by it.
    hud->ChangeFireUlta(1, true);
    EXPECT_EQ(Out("ExplosionCharged"), 1);
    EXPECT_EQ(Out("CoolManeuverFire"), 0) << "a kit is no manoeuvre";
    Testing::StepSeconds(world, 5, 1.0 / 60);
    EXPECT_EQ(hud->fire.cg->alpha, 1);
    // Only about five of the message's ten seconds have passed, so its absence below means that
    // emptying returned it to the pool early.
    hud->ChangeFireUlta(0, false);
    EXPECT_EQ(Out("ExplosionCharged"), 0);
}

}  // namespace

TEST_F(RocketHudTest, ABoosterTutorialShowsOnlyItsOwnPartUntilTheWholeLayerIsAskedFor) {
    Engine::RectTransform* layer = Engine::RectTransform::Create(world, "Tutorial", nullptr);
    for (int i = 0; i < 3; ++i) {
        RocketHUD::AlignPortion portion;
        portion.tutorialRoot = Engine::RectTransform::Create(world, "Ring", layer);
        portion.caption = Engine::RectTransform::Create(world, "Caption", layer)->gameObject().AddComponent<Engine::Label>();
        hud->alignPortions.push_back(portion);
    }
    // Checks that each ring and its caption agree, then reports the state of the ring for both.
    auto shown = [&] {
        std::vector<bool> out;
        for (const RocketHUD::AlignPortion& p : hud->alignPortions) {
            EXPECT_EQ(p.tutorialRoot->gameObject().activeSelf(), p.caption->gameObject().activeSelf());
            out.push_back(p.tutorialRoot->gameObject().activeSelf());
        }
        return out;
    };
    EXPECT_EQ(hud->boosterTutorialIndex, -1);
    hud->ShowBoosterTutorial(1);
    EXPECT_EQ(hud->boosterTutorialIndex, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // An index past the three portions hides them all instead of leaving the previous one on.
    hud->ShowBoosterTutorial(7);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "no such booster: none";
    // An exact match picks the bool form: true means the whole layer, not booster 1, and the index
    // goes back to -1. Passing a number or a bool therefore does different things.
    hud->ShowBoosterTutorial(true);
    EXPECT_EQ(hud->boosterTutorialIndex, -1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    hud->ShowBoosterTutorial(2);
    hud->ShowBoosterTutorial(false);
    EXPECT_EQ(hud->boosterTutorialIndex, -1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

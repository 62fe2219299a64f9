/*
 * Builds small HUD widgets by hand in a bare world and compares their positions, fades and colours
 * with numbers worked out from the sizes given here. Rect makes the boxes, and the stick, the
 * arrow and the score bar stay inactive until their references are filled in. The arrow is checked
 * after stepped frames because its alpha takes time to settle. The score bar, the rank badge and
 * the icon aligner are checked straight after the calls, with no frame stepped, so they must do
 * their work inside those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "framework/progress.h"
#include "game/screens/abilities_aligner.h"
#include "game/screens/level_up_message.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/sonar_arrow.h"
#include "game/screens/stars_progress.h"
#include "game/screens/stick.h"

namespace {

// Pass active = false when components still need their references: the caller adds and fills them,
// then turns the object on itself, so they do not wake half wired.
Engine::RectTransform* Rect(Engine::World& world, const char* name, Engine::RectTransform* parent, Engine::Vector2 size,
                            bool active = true) {
    Engine::RectTransform* rt = Engine::RectTransform::Create(world, name, parent, active);
    rt->SetSizeDelta(size);
    return rt;
}

TEST(StickTest, PowerStopsAtTheRingLessHalfTheKnob) {
    Engine::World world;
    Engine::RectTransform* field = Rect(world, "Field", nullptr, {600, 600}, false);
    auto* stick = field->gameObject().AddComponent<Velorin::Stick>();
    stick->circleRt = Rect(world, "Ring", field, {200, 200});
    stick->handleRt = Rect(world, "Knob", stick->circleRt, {60, 60});
    field->gameObject().SetActive(true);
    world.Step(1.0 / 60, 1);
    // The radius is half the ring's width of 200, and it is also the unit of Power: a knob 50 from
    // the centre gives 0.5.
    ASSERT_EQ(stick->Radius(), 100);

    // The touch point becomes the centre that later moves are measured from, which is why the
    // cases below are written as offsets from 10 and 20.
    stick->Down({10, 20});
    EXPECT_TRUE(stick->TapActive());
    EXPECT_EQ(stick->circleRt->anchoredPosition().x, 10) << "the ring comes to the touch";
    struct Case {
        Engine::Vector2 to;
        float power;
    };
    // The knob stops at 100 - 60 / 2 = 70 from the centre: a Power of 0.7 at most.
    for (Case c : {Case{{10 + 50, 20}, 0.5f}, Case{{10, 20 - 70}, 0.7f}, Case{{10 + 200, 20}, 0.7f},
                   Case{{10 - 141.42f, 20 + 141.42f}, 0.7f}}) {
        // Distances run from the touch point: (60, 20) is 50 away and gives 50 / 100 = 0.5. The
        // diagonal case is 141.42 * 1.414 = 200 away and is cut to 70, so 0.7. The calls follow
        // one another without an Up, so a move must not build on the one before.
        stick->Move(c.to);
        EXPECT_NEAR(stick->Power().Magnitude(), c.power, 1e-4) << c.to.x << ", " << c.to.y;
    }
    // This reads the Power left by the last case, the one that goes left and up, so that case has
    // to stay last in the list.
    EXPECT_LT(stick->Power().x, 0) << "the direction is kept";
    stick->Up();
    EXPECT_FALSE(stick->TapActive());
    EXPECT_EQ(stick->Power().Magnitude(), 0);
}

// An arrow in the world of a camera at the origin looking at the plane z = 0 from z = -10.
struct SonarArrowTest : ::testing::Test {
    // The rocket is left at the origin, in the middle of the view, so the arrow's angle depends on
    // the target's position alone. The arrow's canvas group and turning child are set before its
    // object is turned on.
    SonarArrowTest() {
        world.screen().width = 400;
        world.screen().height = 300;
        Engine::GameObject* camGo = world.CreateObject("Camera");
        camGo->transform().SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Engine::Camera>();
        target = world.CreateObject("Target");
        rocket = world.CreateObject("Rocket");
        Engine::RectTransform* rt = Rect(world, "Arrow", nullptr, {10, 10}, false);
        arrow = rt->gameObject().AddComponent<Velorin::SonarArrow>();
        arrow->cg = rt->gameObject().AddComponent<Engine::CanvasGroup>();
        arrow->arrowGo = &Rect(world, "Turn", rt, {10, 10})->gameObject();
        rt->gameObject().SetActive(true);
    }
    void Frames(int n) { world.Step(1.0 / 60, n); }

    Engine::World world;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* target = nullptr;
    Engine::GameObject* rocket = nullptr;
    Velorin::SonarArrow* arrow = nullptr;
};

TEST_F(SonarArrowTest, AnArrowShowsOnlyForATargetOffScreenWhosePredicateHolds) {
    bool hurt = true;
    // The predicate captures hurt by reference, so changing the variable later changes the answer
    // without another Init. The arrow therefore has to ask again as frames pass and not keep the
    // first result.
    arrow->Init(camera, &target->transform(), &rocket->transform(), [&hurt] { return hurt; });
    target->transform().SetPosition({1, 1, 0});
    // Forty frames are two thirds of a second, enough for the fade to finish in either direction
    // before alpha is compared.
    Frames(40);
    EXPECT_FALSE(arrow->Showing()) << "on screen";
    EXPECT_EQ(arrow->cg->alpha, 0);

    // From the rocket at the origin to (0, 100, 0) is straight up, which is 90 degrees for an
    // arrow drawn along +x. At a distance of 10 from the camera, a height of 100 is far outside
    // the view.
    target->transform().SetPosition({0, 100, 0});
    Frames(40);
    EXPECT_TRUE(arrow->Showing());
    EXPECT_GT(arrow->cg->alpha, 0.9f);
    EXPECT_NEAR(arrow->arrowGo->transform().angle(), 90, 1e-3) << "+x points from the rocket to the target";

    hurt = false;
    Frames(40);
    EXPECT_FALSE(arrow->Showing()) << "off screen, but the predicate says no";
    EXPECT_EQ(arrow->cg->alpha, 0);
}

// A score bar of width 500 whose "NewRecord" messages come from a pool and go into a column.
struct StarsProgressTest : ::testing::Test {
    // The pool is inactive while its config is added and turned on afterwards, and the score bar
    // is handled the same way. The template must be registered before Find is called for the
    // config.
    StarsProgressTest() {
        Engine::GameObject* poolGo = world.CreateObject("Pool", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        world.resources().Register("Tests/NewRecord", {"NewRecord", false, [](Engine::GameObject& go) {
                                                           go.AddComponent<Engine::RectTransform>();
                                                           go.AddComponent<Engine::Label>();
                                                           // A minimum life of 60 s keeps a record message busy
                                                           // for the length of a test, so Records can count
                                                           // messages from earlier runs as well.
                                                           go.AddComponent<Velorin::Message>()->SetMinLifeTime(60);
                                                       }});
        pool->objectsConfigs.push_back({"NewRecord", world.resources().Find("Tests/NewRecord"), 1, true, "Self", false});
        poolGo->SetActive(true);
        column = Rect(world, "Oma", nullptr, {10, 10})->gameObject().AddComponent<Velorin::OrderedMessagesAdvanced>();

        Engine::RectTransform* bar = Rect(world, "Bar", nullptr, {500, 30}, false);
        stars = bar->gameObject().AddComponent<Velorin::StarsProgress>();
        auto* progress = bar->gameObject().AddComponent<Framework::Progress>();
        progress->barRt = bar;
        progress->fillRt = Rect(world, "Fill", bar, {0, 30});
        stars->scoreProgress = progress;
        stars->starsRoot = Rect(world, "Stars", bar, {500, 30});
        for (int i = 0; i < 3; ++i)
            stars->stars.push_back(Rect(world, "Star", stars->starsRoot, {40, 40})->gameObject().AddComponent<Engine::Image>());
        stars->recordRoot = Rect(world, "Record", bar, {500, 30});
        stars->recordThumbRt = Rect(world, "Thumb", stars->recordRoot, {4, 40});
        stars->recordLabel = Rect(world, "RecordLabel", bar, {100, 40})->gameObject().AddComponent<Engine::Label>();
        stars->pool = pool;
        stars->oma = column;
        bar->gameObject().SetActive(true);
    }
    // Counts the instances in use, not those the pool has made. The at call throws when the family
    // name is unknown, so a misspelt name cannot pass as zero records.
    int Records() const {
        int n = 0;
        for (auto* instance : pool->familyByName.at("NewRecord").list) n += instance->IsBusy();
        return n;
    }
    // Starts a run. The marker's place is best / max along the bar, so both values are given
    // before SetRecord. Calling it again with the same best makes the record beatable once more.
    void Round(int64_t best) {
        stars->best = best;
        stars->Init({0.2f, 0.5f, 1});
        stars->SetMax(200);
        stars->SetRecord();
    }

    Engine::World world;
    Framework::Pool* pool = nullptr;
    Velorin::OrderedMessagesAdvanced* column = nullptr;
    Velorin::StarsProgress* stars = nullptr;
};

TEST_F(StarsProgressTest, WithoutABestResultNoMarkerAndNoRecord) {
    Round(0);
    EXPECT_FALSE(stars->recordRoot->gameObject().activeSelf());
    EXPECT_FALSE(stars->recordLabel->gameObject().activeSelf());
    // With a best of 0 even a score of 1 is higher, yet no record may be announced: zero means
    // there is no earlier result to beat.
    for (int score : {1, 50, 150, 200}) stars->Set(static_cast<float>(score), false);
    EXPECT_EQ(Records(), 0);
}

TEST_F(StarsProgressTest, ABestOfAHundredIsBeatenOnceAtAHundredAndOne) {
    Round(100);
    EXPECT_TRUE(stars->recordRoot->gameObject().activeSelf());
    EXPECT_EQ(stars->recordLabel->text, "100");
    // 100 of 200 is half of the 500 wide bar. Positions count from the bar's centre, so the marker
    // is at 0.5 * 500 - 250 = 0.
    EXPECT_FLOAT_EQ(stars->recordThumbRt->anchoredPosition().x, 0) << "half way along the bar";
    stars->Set(100, false);
    EXPECT_EQ(Records(), 0) << "equal is not beaten";
    stars->Set(101, false);
    EXPECT_EQ(Records(), 1);
    // The score is still above the best here, so comparing the two is not enough: the announcement
    // also has to be remembered until the next run.
    stars->Set(150, false);
    EXPECT_EQ(Records(), 1) << "once a run";
    EXPECT_EQ(column->Messages().size(), 1u);

    Round(100);
    stars->Set(120, false);
    EXPECT_EQ(Records(), 2) << "a new run may beat it again";
}

TEST_F(StarsProgressTest, StarsSitAtTheirFractionsAndLightUpAsTheScorePasses) {
    Round(0);
    // A star at fraction f sits at f * 500 - 250 from the bar's centre: 0.2 gives -150, and 1
    // gives 250, the right end.
    EXPECT_FLOAT_EQ(stars->stars[0]->GetComponent<Engine::RectTransform>()->anchoredPosition().x, -150);
    EXPECT_FLOAT_EQ(stars->stars[2]->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 250);
    // 100 / 200 is exactly the second star's 0.5, and that star lights up: reaching a star's
    // fraction is enough, while a record has to be exceeded.
    stars->Set(100, false);
    EXPECT_EQ(stars->starsFlags, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(stars->stars[1]->color, stars->earnedColor);
    EXPECT_EQ(stars->stars[2]->color, stars->notEarnedColor);
}

TEST(LevelUpMessageTest, ARankBeyondTheBadgesTakesTheLastOne) {
    Engine::World world;
    Engine::RectTransform* rt = Rect(world, "LevelUp", nullptr, {100, 100});
    auto* message = rt->gameObject().AddComponent<Velorin::LevelUpMessage>();
    message->rankImage = Rect(world, "Rank", rt, {50, 50})->gameObject().AddComponent<Engine::Image>();
    message->levelLabel = Rect(world, "Level", rt, {50, 50})->gameObject().AddComponent<Engine::Label>();
    for (int i = 0; i < 3; ++i) message->ranksSprites.push_back(std::make_shared<Engine::Sprite>());
    struct Case {
        int rank;
        size_t sprite;
    };
    // Ranks count from 1 and sprites from 0, so rank 3 takes sprite 2. The index is held within 0
    // to 2: rank 40 would give 39 and takes 2, and rank 0 would give -1 and takes 0.
    for (Case c : {Case{1, 0}, Case{3, 2}, Case{4, 2}, Case{40, 2}, Case{0, 0}}) {
        message->Init(7, c.rank);
        EXPECT_EQ(message->rankImage->sprite, message->ranksSprites[c.sprite]) << "rank " << c.rank;
    }
    EXPECT_EQ(message->levelLabel->text, "7");
}

TEST(AbilitiesAlignerTest, BarsPointAtTheirIconsAndTheIconsCopyTheUltas) {
    Engine::World world;
    Engine::RectTransform* root = Rect(world, "Aligner", nullptr, {600, 600});
    auto* aligner = root->gameObject().AddComponent<Velorin::AbilitiesAligner>();
    Velorin::AbilitiesAligner::IconsBundle b;
    b.ultaIcon = Rect(world, "Ulta", root, {60, 60});
    b.ultaIcon->SetAnchoredPosition({0, 250});
    b.paramIcon = Rect(world, "ParamIcon", root, {40, 40});
    b.paramParam = Rect(world, "Bar", root, {10, 10});
    b.ultaIconFillImage = b.ultaIcon->gameObject().AddComponent<Engine::Image>();
    b.paramIconFillImage = b.paramIcon->gameObject().AddComponent<Engine::Image>();
    b.ultaIconFillImage->fillAmount = 0.3f;
    b.ultaIconFillImage->color = Engine::Color(1, 0, 0, 1);
    // The list gets its own copy of the bundle, but both copies refer to the same objects, so the
    // checks below can go on reading through b.
    aligner->icons.push_back(b);

    aligner->UpdateAngle();
    // Measured from the centre towards the ulta, the bar begins at 30 and is 100 long, so it ends
    // at 130. The icon's centre lies 50 further on, at 180.
    EXPECT_NEAR(b.paramIcon->anchoredPosition().y, 30 + 100 + 50, 1e-3) << "past the bar, towards the ulta";
    EXPECT_NEAR(b.paramIcon->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(b.paramParam->anchoredPosition().y, 30, 1e-3);
    // The bar was made 10 by 10, so UpdateAngle also sets its length. That length runs along the
    // bar's own x axis, and a turn of 90 degrees makes it point up.
    EXPECT_EQ(b.paramParam->sizeDelta(), (Engine::Vector2{100, 10}));
    EXPECT_NEAR(b.paramParam->transform().localAngle(), 90, 1e-3) << "its length points at the icon";

    // The fill and the colour are copied by this separate call. UpdateAngle deals with the
    // placement.
    aligner->UpdateFillDiff();
    EXPECT_EQ(b.paramIconFillImage->fillAmount, 0.3f);
    EXPECT_EQ(b.paramIconFillImage->color, b.ultaIconFillImage->color);
}

}  // namespace

/*
 * Drives a MeteorRain frame by frame through a simulated run and checks how many objects it keeps,
 * when they come, where they appear and which names they carry. A test fills a RainData, makes a
 * rain from it, subscribes with Watch and calls Play(true); the callbacks then collect the spawns
 * in the fixture while frames advance. Score, map plasma and rocket velocity are set on the shared
 * run state, which the rain reads. Tests that make several rains restart and destroy each one and
 * clear the records they compare, so that rounds do not mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "run_fixture.h"

namespace {

using namespace Velorin;
using Engine::Vector2;
using Engine::Vector3;

// Objects of one rain would otherwise end on each other where they spawn together.
class MeteorRainTest : public WorldTest::RunFixture {
protected:
    MeteorRainTest() {
        Engine::LayerMatrix m = Engine::LayerMatrix::Game();
        // With this pair off, a batch spawned in one frame keeps its full count, and the size
        // checks measure the rain and not contacts among its own objects.
        m.Set(Engine::PhysicsLayer::Meteor, Engine::PhysicsLayer::Meteor, false);
        physics.SetLayerMatrix(m);
    }

    // Records every spawn: the object and the time it came.
    void Watch(MeteorRain* rain) {
        // The callbacks write to the fixture and not to the rain, so the records outlive a
        // destroyed rain and have to be cleared by hand between rounds. A second Watch on the same
        // rain would record each spawn twice.
        rain->Got.Subscribe([this](Meteor* m) {
            spawned.push_back(m);
            spawnTimes.push_back(world.time().time);
        });
        rain->Returned.Subscribe([this](Framework::Poolable*) { ++returned; });
    }
    // Offsets are measured at the time of the call, from where the rocket and the objects are
    // then. Call it right after the spawning frame if the spawn positions are wanted.
    std::vector<Vector2> Offsets() const {
        std::vector<Vector2> out;
        for (Meteor* m : spawned) out.push_back((m->transform().position() - rocket->transform().position()).xy());
        return out;
    }

    std::vector<Meteor*> spawned;
    std::vector<double> spawnTimes;
    int returned = 0;
};

TEST_F(MeteorRainTest, KeepsTheCountOfItsScoreBetweenTheStartScoreAndFullPlasma) {
    struct Case {
        const char* name;
        int startScore, maxScore;
        const char* count;
        float dumpCoef;
        int score;
        int kept;
    };
    // The kept count runs linearly from the first number of count at startScore to the second at
    // maxScore, clamped beyond it. With "1,5", scores 0 to 40 and a score of 20 it is 1 + 4 * 0.5
    // = 3. Halves go to the even neighbour: "1,4" gives 2.5 and so 2, "2,5" gives 3.5 and so 4.
    // The coefficient is applied afterwards and cut off: 3 * 0.5 = 1.5 gives 1. When the map holds
    // no more than the start score, the range is empty and the upper number holds.
    for (Case c : {Case{"below the start score", 10, 40, "2,6", 1, 9, 0},
                   Case{"at the start score", 10, 40, "2,6", 1, 10, 2},
                   Case{"at full plasma", 10, 40, "2,6", 1, 40, 6},
                   Case{"beyond full plasma", 10, 40, "2,6", 1, 55, 6},
                   Case{"half way", 0, 40, "1,5", 1, 20, 3},
                   Case{"a half rounds down to even", 0, 40, "1,4", 1, 20, 2},
                   Case{"a half rounds up to even", 0, 40, "2,5", 1, 20, 4},
                   Case{"the coefficient truncates", 0, 40, "1,5", 0.5f, 20, 1},
                   Case{"a map no bigger than the start score", 10, 10, "1,5", 1, 10, 5}}) {
        SCOPED_TRACE(c.name);
        // The plasma on the map is the upper end of the score range, so it has to be set before
        // the count is asked for.
        mapPlasma->count = c.maxScore;
        Data::RainData data = WorldTest::StillRain();
        data.score = c.startScore;
        data.count = c.count;
        // Without a gap between spawns the whole batch fits into the three frames below.
        data.delayBetween = 0;
        MeteorRain* rain = MakeRain(data);
        rain->SetDumpCoef(c.dumpCoef);
        task->score = c.score;
        EXPECT_EQ(rain->KeptCount(), c.kept);

        rain->Play(true);
        Frames(3);
        EXPECT_EQ(static_cast<int>(rain->meteors.size()), c.kept) << "the first batch comes at once";
        // Restart has to empty the list at once, with no frame in between; the rain is destroyed
        // only after that, and a frame is run before the next case.
        rain->Restart();
        EXPECT_TRUE(rain->meteors.empty());
        world.Destroy(&rain->gameObject());
        Frames();
    }
}

TEST_F(MeteorRainTest, EvaluateGoesFromMinToMaxWithTheScoreAndIsZeroBelowTheStart) {
    mapPlasma->count = 40;
    Data::RainData data = WorldTest::StillRain();
    data.score = 10;
    MeteorRain* rain = MakeRain(data);
    task->score = 9;
    EXPECT_EQ(rain->Evaluate(2, 8), 0);
    task->score = 10;
    EXPECT_EQ(rain->Evaluate(2, 8), 2);
    // Half way between 10 and 40: (25 - 10) / 30 = 0.5, and 2 + 6 * 0.5 = 5.
    task->score = 25;
    EXPECT_EQ(rain->Evaluate(2, 8), 5);
    task->score = 100;
    EXPECT_EQ(rain->Evaluate(2, 8), 8);
    // Without a task there is no score to read, and the result falls back to 0 instead of
    // dereferencing null.
    core->rocketTask = nullptr;
    EXPECT_EQ(rain->Evaluate(2, 8), 0) << "no run, no rain";
}

TEST_F(MeteorRainTest, TheFirstBatchComesAtOnceUnlessForcedAndLaterBatchesAfterADrawnDelay) {
    for (bool forceDelay : {false, true}) {
        SCOPED_TRACE(forceDelay ? "forceDelay" : "no forceDelay");
        spawned.clear();
        spawnTimes.clear();
        returned = 0;
        Data::RainData data = WorldTest::StillRain();
        data.count = "2,2";
        data.delay = "1,2";
        data.delayBetween = 0.25f;
        data.forceDelay = forceDelay;
        MeteorRain* rain = MakeRain(data);
        Watch(rain);
        rain->Play(true);
        double start = world.time().time;
        Frames();
        if (!forceDelay) {
            ASSERT_EQ(spawned.size(), 1u) << "at once";
            // plannedCount holds the spawns still to come: of the two in the batch, one is out.
            EXPECT_EQ(rain->plannedCount, 1);
        } else {
            EXPECT_TRUE(spawned.empty());
            EXPECT_EQ(rain->plannedCount, 2);
        }
        // Long enough for the slowest case: a drawn delay of 2 seconds plus the gap of 0.25 is
        // 2.25. It stays short of a third spawn because both objects are still out.
        Seconds(2.5);
        ASSERT_EQ(spawned.size(), 2u);
        double first = spawnTimes[0] - start;
        if (forceDelay) {
            // Spawns fall on frame boundaries, so the bounds are widened by a frame on either
            // side.
            EXPECT_GE(first, 1 - WorldTest::kFrame);
            EXPECT_LE(first, 2 + WorldTest::kFrame);
        } else {
            EXPECT_LE(first, WorldTest::kFrame + 1e-9);
        }
        EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.25, WorldTest::kFrame + 1e-6) << "spaced by delayBetween";

        // Both go back: the next batch waits a delay drawn from [1, 2].
        for (Meteor* m : spawned) m->Return();
        // A new batch is planned once objects are missing, so both go back in the same frame to
        // make it a batch of two again.
        EXPECT_EQ(returned, 2);
        EXPECT_TRUE(rain->meteors.empty());
        double gone = world.time().time;
        Seconds(2.5);
        ASSERT_EQ(spawned.size(), 4u);
        EXPECT_GE(spawnTimes[2] - gone, 1 - WorldTest::kFrame);
        // The wait may begin a frame after the return and end a frame after the drawn time, hence
        // two frames of slack.
        EXPECT_LE(spawnTimes[2] - gone, 2 + 2 * WorldTest::kFrame);
        EXPECT_NEAR(spawnTimes[3] - spawnTimes[2], 0.25, WorldTest::kFrame + 1e-6);
        rain->Restart();
        world.Destroy(&rain->gameObject());
        Frames();
    }
}

TEST_F(MeteorRainTest, StoppingEndsTheObjectsAtTheirNextFrameWithTheirEffectsAndDropsPendingSpawns) {
    // Neither lifetime may end an object by itself here: 5 seconds is longer than the 1.1 flown
    // before the stop, and 0 means no limit. What ends them is the stop.
    for (float lifeTime : {5.0f, 0.0f}) {
        SCOPED_TRACE(lifeTime > 0 ? "limited lifetime" : "unlimited lifetime");
        spawned.clear();
        shownEffects.clear();
        Data::RainData data = WorldTest::StillRain();
        data.count = "3,3";
        data.delayBetween = 1;
        data.lifeTime = lifeTime;
        MeteorRain* rain = MakeRain(data, 3, [](Meteor& m) { m.bodyCollidingEffectName = "Boom"; });
        Watch(rain);
        rain->Play(true);
        // With a second between spawns, the first comes at 0 and the second at 1, which leaves the
        // third planned for 2.
        Seconds(1.1);
        ASSERT_EQ(spawned.size(), 2u);
        EXPECT_EQ(rain->plannedCount, 1);

        rain->Play(false);
        EXPECT_EQ(rain->plannedCount, 0);
        EXPECT_FALSE(spawned[0]->Collided()) << "they end at their next frame";
        Frames();
        for (Meteor* m : spawned) EXPECT_TRUE(m->Collided());
        EXPECT_EQ(shownEffects, (std::vector<std::string>{"Boom", "Boom"})) << "on screen: the lifetime effect";
        // Runs past the time of the third spawn, so a planned spawn that survived the stop would
        // show up.
        Seconds(3);
        EXPECT_EQ(spawned.size(), 2u) << "the pending spawn was dropped";
        EXPECT_TRUE(rain->meteors.empty()) << "back in the pool after the trail";
        rain->Restart();
        world.Destroy(&rain->gameObject());
        Frames();
    }
}

TEST_F(MeteorRainTest, AnExtrudedAngleKeepsSpawnsAwayFromStraightUpAndDown) {
    Data::RainData data = WorldTest::StillRain();
    data.count = "80,80";
    data.delayBetween = 0;
    data.extrudedAngle = 30;
    // Off the origin, so that spawns placed around the world's centre instead of the rocket would
    // fail the distance check.
    rocket->transform().SetPosition({2, -1, 0});
    MeteorRain* rain = MakeRain(data, 80);
    Watch(rain);
    rain->Play(true);
    Frames();
    ASSERT_EQ(spawned.size(), 80u);
    int left = 0, right = 0;
    float closest = 180;
    for (Vector2 offset : Offsets()) {
        EXPECT_NEAR(offset.Magnitude(), 3, 1e-4);
        float fromUp = Vector2::Angle(offset, Vector2::Up());
        // Folds up and down into one measure: an offset at 150 degrees from up is 30 from straight
        // down. Each side may therefore use 30 to 150 degrees.
        closest = std::min({closest, fromUp, 180 - fromUp});
        (offset.x < 0 ? left : right) += 1;
    }
    EXPECT_GE(closest, 30 - 1e-3);
    EXPECT_LT(closest, 40) << "the whole allowed range is used";
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
}

TEST_F(MeteorRainTest, WithoutAnExtrudedAngleObjectsComeFromBehindTheRocket) {
    Data::RainData data = WorldTest::StillRain();
    data.count = "60,60";
    data.delayBetween = 0;
    data.angleRange = 40;
    // The direction is (3, 4) / 5 = (0.6, 0.8), so behind is (-0.6, -0.8).
    task->velocity = {3, 4, 0};
    MeteorRain* rain = MakeRain(data, 60);
    Watch(rain);
    rain->Play(true);
    Frames();
    ASSERT_EQ(spawned.size(), 60u);
    Vector2 behind{-0.6f, -0.8f};
    float widest = 0;
    for (Vector2 offset : Offsets()) {
        EXPECT_NEAR(offset.Magnitude(), 3, 1e-3);
        float angle = Vector2::Angle(offset, behind);
        // The range of 40 is centred on the backward direction, 20 to each side.
        EXPECT_LE(angle, 20 + 1e-3);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 15) << "spread over the range";
}

TEST_F(MeteorRainTest, PredicatesChooseTheNamesAndTheFirstNameServesWhenNoneHolds) {
    Data::RainData data = WorldTest::StillRain();
    data.count = "12,12";
    data.delayBetween = 0;
    MeteorRain* rain = MakeRain(data, 12, {}, {"Rock", "Ice"});
    Watch(rain);
    // Plays one batch and returns the distinct names in it. It ends with a restart, which also
    // drops the predicates, so they have to be set again before each call that needs them.
    auto namesSpawned = [&] {
        rain->Play(true);
        Frames();
        std::set<std::string> out;
        for (Meteor* m : spawned) out.insert(m->gameObject().name());
        spawned.clear();
        rain->Restart();
        return out;
    };
    EXPECT_EQ(namesSpawned(), std::set<std::string>{"Rock"}) << "no predicate: the first name";
    rain->SetFunc("Ice", [] { return true; });
    rain->SetFunc("Rock", [] { return false; });
    EXPECT_EQ(namesSpawned(), std::set<std::string>{"Ice"});
    EXPECT_EQ(namesSpawned(), std::set<std::string>{"Rock"}) << "the restart cleared the predicates";
    rain->SetFunc("Ice", [] { return true; });
    rain->SetFunc("Rock", [] { return true; });
    EXPECT_EQ(namesSpawned(), (std::set<std::string>{"Ice", "Rock"})) << "drawn from both";
}

TEST_F(MeteorRainTest, NumberListsParseWithADecimalPointAndAShortListIsAnErrorThatKeepsNoObjects) {
    Data::RainData good = WorldTest::StillRain();
    good.count = "1, 3";
    good.delay = "0.5,1.25";
    // The four numbers are two ranges in the order min, max, min, max: 1.5 to 2.5 and 2 to 3.75.
    // The angles are laid out the same way.
    good.velocity = "1.5,2.5,2,3.75";
    good.angle = "30,60,50,90";
    MeteorRain* rain = MakeRain(good);
    ASSERT_TRUE(rain->Configured());
    EXPECT_EQ(rain->countMin, 1);
    EXPECT_EQ(rain->countMax, 3);
    EXPECT_FLOAT_EQ(rain->delayMin, 0.5f);
    EXPECT_FLOAT_EQ(rain->delayMax, 1.25f);
    EXPECT_FLOAT_EQ(rain->velocityMin0, 1.5f);
    EXPECT_FLOAT_EQ(rain->velocityMax1, 3.75f);
    EXPECT_EQ(rain->angleMax0, 60);
    EXPECT_EQ(rain->angleMin1, 50);

    struct Case {
        const char* field;
        std::string Data::RainData::*member;
        const char* text;
    };
    // The rows cover too few numbers, text that is not a number, and a fraction among the angles,
    // which are read as whole numbers although delay and velocity accept fractions.
    for (Case c : {Case{"count", &Data::RainData::count, "1"}, Case{"count", &Data::RainData::count, ""},
                   Case{"count", &Data::RainData::count, "1,x"}, Case{"delay", &Data::RainData::delay, "2"},
                   Case{"velocity", &Data::RainData::velocity, "1,2,3"},
                   Case{"angle", &Data::RainData::angle, "10,20,30"},
                   Case{"angle", &Data::RainData::angle, "1.5,2,3,4"}}) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        log.Clear();
        // Starts from the valid data, so the one replaced field is the sole reason for the error.
        Data::RainData bad = good;
        bad.*c.member = c.text;
        // The same rain was configured before; a failed Init has to take that back and not leave
        // the old ranges in use.
        rain->Init(bad);
        EXPECT_FALSE(rain->Configured());
        EXPECT_TRUE(log.ContainsError("[MeteorRain \"Rain\"] Bad " + std::string(c.field) + " \"" + c.text + "\""))
            << (log.Texts().empty() ? "" : log.Texts().back());
        spawned.clear();
        Watch(rain);
        rain->Play(true);
        Frames(3);
        EXPECT_TRUE(spawned.empty());
        rain->Restart();
        // The next round calls Watch on this same rain again, so the old subscriptions have to go
        // first.
        rain->Got.Clear();
        rain->Returned.Clear();
    }
}

}  // namespace

// What a run is built of: a skin and a trail for every offer of the shipped balance, each skin its own look,
// and a run pool with every family the run and the rains take by name.
#include <gtest/gtest.h>

#include <set>

#include "content/art/art.h"
#include "content/core_scene.h"
#include "content/run_templates.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/bitmap.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/run/trail.h"
#include "game/world/meteor.h"
#include "game/world/meteor_rain.h"
#include "tests/support/test_support.h"

namespace {

using Engine::GameObject;

// The constructor registers the templates before a test body runs, and each test gets its own
// fixture, so objects left in one test's world never reach another.
struct RunTemplatesTest : ::testing::Test {
    RunTemplatesTest() { Content::RegisterRunTemplates(world); }
    // Gives null for a path that isn't registered, so callers assert on the result before using
    // it. The instance is switched on before it is handed back.
    GameObject* Make(const std::string& path) {
        const Engine::Template* t = world.resources().Find(path);
        if (!t) return nullptr;
        GameObject* go = world.Instantiate(*t);
        go->SetActive(true);
        return go;
    }
    Engine::World world;
};

TEST_F(RunTemplatesTest, EveryOfferOfTheShippedBalanceHasSomethingToWear) {
    Velorin::Data::BalanceData tree;
    std::string why;
    ASSERT_TRUE(Velorin::Data::FromJson(Testing::ReadAll(VELORIN_ASSETS_DIR "/balance/balance.json"), tree, why)) << why;
    int skins = 0, trails = 0;
    for (const auto& offer : tree.offers) {
        // Ids below 20 are trails and keep their number, the others are skins numbered from id -
        // 20: offer 3 looks for Trail_3 and offer 24 for Skin_4.
        if (offer.id < 20) {
            ++trails;
            EXPECT_TRUE(world.resources().Find("Prefabs/Trails/Trail_" + std::to_string(offer.id))) << offer.id;
        } else {
            ++skins;
            EXPECT_TRUE(world.resources().Find("Prefabs/Skins/Skin_" + std::to_string(offer.id - 20))) << offer.id;
        }
    }
    // The lookups above catch an offer without a template; these totals catch the opposite, a skin
    // or trail that no offer sells. An offer listed twice would also upset them.
    EXPECT_EQ(skins, Content::kSkinCount);
    EXPECT_EQ(trails, Content::kTrailCount);
}

TEST_F(RunTemplatesTest, EachSkinHasItsOwnLookABodyThatMeetsTheWorldAndATrailAnchorAtItsTail) {
    // Sets drop duplicates, so their sizes after the loop are the numbers of distinct looks and
    // distinct heights.
    std::set<std::vector<uint8_t>> looks;
    std::set<float> heights;
    for (int n = 1; n <= Content::kSkinCount; ++n) {
        GameObject* go = Make("Prefabs/Skins/Skin_" + std::to_string(n));
        ASSERT_NE(go, nullptr) << n;
        auto* skin = go->GetComponent<Velorin::Skin>();
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->SpriteRenderer() && skin->SpriteRenderer()->sprite) << n;
        ASSERT_NE(skin->Trigger(), nullptr);
        EXPECT_EQ(skin->Trigger()->layer(), Engine::PhysicsLayer::Rocket);
        const float height = skin->SpriteRenderer()->DrawnSize().y;
        // The sprite is taken as centred on zero, with its bottom edge at -height / 2. For a
        // height of 4 the anchor has to lie between -2 and -1, in the lowest quarter of the hull.
        EXPECT_GT(skin->TrailAnchor().position().y, -height / 2) << "on the hull";
        EXPECT_LT(skin->TrailAnchor().position().y, -height / 4) << "at its tail";
        // The scale factor follows the drawn height, with 3.8 as the height that gives 1: a skin
        // 1.9 high would give 0.5.
        EXPECT_NEAR(skin->GetScaleFactor(), height / 3.8f, 1e-5f);
        const Engine::Bitmap& bitmap = *skin->SpriteRenderer()->sprite->texture;
        const uint8_t* bytes = bitmap.data();
        // The whole bitmap is copied at 4 bytes a pixel, so two skins count as the same look only
        // when every byte agrees.
        looks.insert(std::vector<uint8_t>(bytes, bytes + 4 * bitmap.width() * bitmap.height()));
        heights.insert(height);
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(Content::kSkinCount)) << "no two skins look alike";
    EXPECT_GE(heights.size(), 4u) << "they are not all of one size";
}

TEST_F(RunTemplatesTest, ATrailHasBothExhaustsAndBothEngineSounds) {
    for (int n = 1; n <= Content::kTrailCount; ++n) {
        GameObject* go = Make("Prefabs/Trails/Trail_" + std::to_string(n));
        ASSERT_NE(go, nullptr) << n;
        auto* trail = go->GetComponent<Velorin::Trail>();
        ASSERT_TRUE(trail && trail->thrustPs && trail->forsagePs) << n;
        // The exact size is asserted first because the next lines index both sources.
        ASSERT_EQ(trail->audioSources.size(), 2u);
        EXPECT_TRUE(trail->audioSources[0]->clip && trail->audioSources[0]->loop);
        EXPECT_TRUE(trail->audioSources[1]->clip && trail->audioSources[1]->loop);
        // Only the first flag is on, and ten frames, about 0.17 s, give the exhaust time to emit.
        // The second exhaust must stay at zero over the same frames, which shows that the flags
        // drive the two separately.
        trail->ShowThrust(true, false);
        world.Step(1.0 / 60, 10);
        EXPECT_GT(trail->thrustPs->particleCount(), 0);
        EXPECT_EQ(trail->forsagePs->particleCount(), 0);
    }
}

TEST_F(RunTemplatesTest, TheRunsPoolHoldsWhatTheRunAndTheRainsTakeAndItsEffectsEndByThemselves) {
    GameObject* go = world.CreateObject("Core", nullptr, false);
    // The core is put together while its object is switched off and is activated only once whole.
    // The rocket test below keeps the same order.
    Content::BuildCore(*go);
    go->SetActive(true);
    auto* core = go->GetComponent<Velorin::Core>();
    ASSERT_NE(core, nullptr);
    Framework::Pool* pool = core->GetPool();
    ASSERT_NE(pool, nullptr);
    const char* taken[] = {"RocketExplosion", "SilentExplosion", "PlasmaEarned", "PlasmaEarnedWithoutWave",
                           "AsteroidExplosion", "MeteorExplosion", "LightningExplosion", "MineExplosion",
                           "MineExplosionAnnihilation", "UltaShieldAnnihilation", "GreenBodyExplosion",
                           "LaserBodyExplosion", "UfoBulletShoot", "Paralysed", "UfoParalysed", "Lightning",
                           "UltaSlowMotionEnded", "PlasmaBunch", "SyringeBunch", "UfoBullet"};
    // Looking the names up takes nothing from the pool, and EXPECT lets one run report every
    // missing family.
    for (const char* name : taken) EXPECT_TRUE(pool->familyByName.count(name)) << name;
    EXPECT_TRUE(core->rocket && core->ufo && core->GetMission() && core->GetActionCamera());
    for (Velorin::MeteorRain* rain : {core->lightningRain, core->meteorRain, core->cometRain, core->bulletKitRain,
                                      core->shieldKitRain, core->shockWaveKitRain, core->forsageKitRain,
                                      core->slowMotionKitRain, core->medKitRain}) {
        ASSERT_NE(rain, nullptr);
        EXPECT_EQ(rain->pool.Get(), pool) << "the rains' objects show their effects from the run's pool";
    }

    std::vector<std::string> heard;
    // The listener is attached before any frame is stepped, so no report of the explosion can be
    // missed.
    auto* death = pool->Get<Framework::Effect>("RocketExplosion");
    death->Happened.Subscribe([&](const std::string& name) { heard.push_back(name); });
    // Taken at the same moment as the explosion, so the waits below time all five effects
    // together.
    for (const char* name : {"PlasmaEarned", "AsteroidExplosion", "Paralysed", "Lightning"}) pool->Get(name);
    Testing::StepSeconds(world, 0.8, 1.0 / 60);
    EXPECT_TRUE(heard.empty()) << "the hull breaks up first";
    // This brings the total to about 1.4 s, so the report has to come between 0.8 s and 1.4 s.
    // Comparing the whole list also proves that it came once and that nothing else was reported.
    Testing::StepSeconds(world, 0.6, 1.0 / 60);
    EXPECT_EQ(heard, std::vector<std::string>{"YouLose"});
    Testing::StepSeconds(world, 3, 1.0 / 60);
    // About 4.4 s have passed and the test has put nothing back itself, so an effect still marked
    // as taken would be one that never ended.
    for (const char* name : {"RocketExplosion", "PlasmaEarned", "AsteroidExplosion", "Paralysed", "Lightning"})
        EXPECT_FALSE(pool->IsGot(name)) << name << " has ended by itself";
}

TEST_F(RunTemplatesTest, TheRocketWearsEverySkinAndTrail) {
    GameObject* go = world.CreateObject("Rocket", nullptr, false);
    Velorin::Rocket* rocket = Content::BuildRocket(*go);
    go->SetActive(true);
    // Try takes offer ids, not template numbers: 1 to 4 put on trails under the same number, while
    // 21 to 28 below put on Skin_1 to Skin_8. The name of the worn object shows which template it
    // came from.
    for (int id : {1, 2, 3, 4}) {
        rocket->Try(id);
        ASSERT_NE(rocket->GetTrail(), nullptr) << id;
        EXPECT_EQ(rocket->GetTrail()->gameObject().name(), "Trail_" + std::to_string(id));
    }
    for (int id = 21; id <= 28; ++id) {
        rocket->Try(id);
        ASSERT_NE(rocket->GetSkin(), nullptr) << id;
        EXPECT_EQ(rocket->GetSkin()->gameObject().name(), "Skin_" + std::to_string(id - 20));
    }
    EXPECT_NE(rocket->smokePs, nullptr);
    EXPECT_NE(rocket->sparclesPs, nullptr);
    // Checked after every skin and trail has been tried, so none of those changes may leave the
    // glow switched on.
    EXPECT_FALSE(rocket->glowGo->activeSelf());
}

}  // namespace

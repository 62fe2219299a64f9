// The rocket and what it wears: skins and their contacts, trails and their exhaust, the parameter bars and
// the skin orderer.
#include <functional>

#include "core_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/run/param.h"
#include "game/run/rocket_badges.h"
#include "game/run/skin_orderer.h"
#include "game/world/bullet.h"
#include "game/world/meteor.h"
#include "game/world/mine_explosion_effect.h"

namespace {

using namespace RunTest;
using Engine::PhysicsLayer;
using Velorin::MeteorKind;
using Velorin::Skin;

// Badges that remember what they were asked.
struct Badges : Engine::Component, Velorin::RocketBadges {
    // Kept in call order. The tests compare the whole list, so an extra or misplaced call fails as
    // much as a missing one.
    std::vector<std::string> calls;
    void SetSprite(const Engine::SpriteRenderer&) override { calls.push_back("SetSprite"); }
    void Present() override { calls.push_back("Present"); }
    void Hide() override { calls.push_back("Hide"); }
    void Paralyze() override { calls.push_back("Paralyze"); }
    void Unparalyze() override { calls.push_back("Unparalyze"); }
};

class RocketTest : public CoreFixture {
protected:
    // The run is started here because the tests need a rocket that already wears a skin and a
    // trail. At rest it stays where things are placed on it.
    void SetUp() override {
        core->initialSpeed = 0;
        Start();
    }
    // Looks the skin up anew each time. Try may put on another one, so a reference taken earlier
    // can mean a skin the rocket no longer wears.
    Skin& TheSkin() { return *rocket->GetSkin(); }
    // An object with a circle trigger on the layer, at the rocket, built with its components by `dress`.
    Engine::GameObject* Touch(PhysicsLayer layer, const std::function<void(Engine::GameObject&)>& dress = {},
                              Engine::Vector2 offset = {}) {
        // Created inactive and switched on only after its components are in place, so that nothing
        // starts on a half-built object.
        Engine::GameObject* go = world.CreateObject("Thing", nullptr, false);
        go->transform().SetPosition(RocketAt() + Engine::Vector3(offset));
        go->AddComponent<Engine::CircleCollider>(0.3f)->SetLayer(layer);
        // An empty function tests false, so a thing without a dress is just the collider.
        if (dress) dress(*go);
        go->SetActive(true);
        go->GetComponent<Engine::CircleCollider>()->SetLayer(layer);  // over what its parts chose
        // The world owns the object. A caller that wants it gone before the test ends must destroy
        // it through the world.
        return go;
    }
};

TEST_F(RocketTest, EachLayerTheSkinMeetsRaisesItsOwnEvent) {
    std::vector<std::string> heard;
    Skin& s = TheSkin();
    // The returned handler accepts whatever arguments an event passes and records only the name,
    // so one helper serves events of different signatures. It refers to the list, which therefore
    // has to outlive the subscriptions' use.
    auto note = [&](const char* name) { return [&heard, name](auto&&...) { heard.push_back(name); }; };
    s.Crashed.Subscribe(note("Crashed"));
    s.PlasmaEarned.Subscribe(note("PlasmaEarned"));
    s.SyringeEarned.Subscribe(note("SyringeEarned"));
    s.AsteroidCollided.Subscribe(note("AsteroidCollided"));
    s.CrashedUfo.Subscribe(note("CrashedUfo"));
    s.MeteorCollided.Subscribe(note("MeteorCollided"));
    s.CometCollided.Subscribe(note("CometCollided"));
    s.LightningCollided.Subscribe(note("LightningCollided"));
    s.MineCollided.Subscribe(note("MineCollided"));
    s.MedKitCollided.Subscribe(note("MedKitCollided"));
    s.ShieldKitCollided.Subscribe(note("ShieldKitCollided"));
    s.ShockWaveKitCollided.Subscribe(note("ShockWaveKitCollided"));
    s.BulletKitCollided.Subscribe(note("BulletKitCollided"));
    s.SlowMotionKitCollided.Subscribe(note("SlowMotionKitCollided"));
    s.ForsageKitCollided.Subscribe(note("ForsageKitCollided"));
    s.MineExplosionCollided.Subscribe(note("MineExplosionCollided"));
    s.UfoBullet.Subscribe(note("UfoBullet"));
    // Must drop only the rocket's own subscriptions: the ones made above have to keep hearing.
    rocket->UnbindSkinEvents();  // the run's rules would change the scene between cases

    // Gives back a dress that adds a meteor and sets its kind. On these layers the kind decides
    // which event is raised.
    auto meteor = [](MeteorKind kind) {
        return [kind](Engine::GameObject& go) { go.AddComponent<Velorin::Meteor>()->kind = kind; };
    };
    // The rows near the end show that layer and kind must agree: a med kit on the meteors' layer
    // or a meteor on the kits' layer raises nothing.
    struct Case {
        const char* name;
        PhysicsLayer layer;
        std::function<void(Engine::GameObject&)> dress;
        const char* event;  // "" when nothing is raised
    } cases[] = {
        {"plasma", PhysicsLayer::Plasma, [](auto& go) { go.template AddComponent<Velorin::PlasmaParticle>(); },
         "PlasmaEarned"},
        {"syringe", PhysicsLayer::Syringe, [](auto& go) { go.template AddComponent<Velorin::SyringeParticle>(); },
         "SyringeEarned"},
        {"asteroid", PhysicsLayer::Asteroid, [](auto& go) { go.template AddComponent<Velorin::AsteroidParticle>(); },
         "AsteroidCollided"},
        {"ufo", PhysicsLayer::Ufo, {}, "CrashedUfo"},
        {"meteor", PhysicsLayer::Meteor, meteor(MeteorKind::Meteor), "MeteorCollided"},
        {"comet", PhysicsLayer::Meteor, meteor(MeteorKind::Comet), "CometCollided"},
        {"lightning", PhysicsLayer::Meteor, meteor(MeteorKind::Lightning), "LightningCollided"},
        {"mine", PhysicsLayer::Meteor, meteor(MeteorKind::Mine), "MineCollided"},
        {"med kit", PhysicsLayer::Kit, meteor(MeteorKind::MedKit), "MedKitCollided"},
        {"shield kit", PhysicsLayer::Kit, meteor(MeteorKind::ShieldKit), "ShieldKitCollided"},
        {"shock-wave kit", PhysicsLayer::Kit, meteor(MeteorKind::ShockWaveKit), "ShockWaveKitCollided"},
        {"bullet kit", PhysicsLayer::Kit, meteor(MeteorKind::BulletKit), "BulletKitCollided"},
        {"slow-motion kit", PhysicsLayer::Kit, meteor(MeteorKind::SlowMotionKit), "SlowMotionKitCollided"},
        {"forsage kit", PhysicsLayer::Kit, meteor(MeteorKind::ForsageKit), "ForsageKitCollided"},
        {"mine blast", PhysicsLayer::MineExplosion,
         [](auto& go) { go.template AddComponent<Velorin::MineExplosionEffect>(); }, "MineExplosionCollided"},
        {"ufo bullet", PhysicsLayer::UfoBullet, [](auto& go) { go.template AddComponent<Velorin::Bullet>(); },
         "UfoBullet"},
        {"planet", PhysicsLayer::Body, {}, "Crashed"},
        {"a kit on the meteors' layer", PhysicsLayer::Meteor, meteor(MeteorKind::MedKit), ""},
        {"a meteor on the kits' layer", PhysicsLayer::Kit, meteor(MeteorKind::Meteor), ""},
        {"a rocket bullet", PhysicsLayer::Bullet, {}, ""},
    };
    for (const Case& c : cases) {
        heard.clear();
        Engine::GameObject* thing = Touch(c.layer, c.dress);
        // Two frames of overlap, while the list may hold one entry at most. A contact is thus
        // reported when it begins, not again in each frame.
        Frames(2);
        std::vector<std::string> expected;
        if (*c.event) expected.push_back(c.event);
        EXPECT_EQ(heard, expected) << c.name;
        // The thing is removed and a frame passes before the next case, so that no two things
        // touch the rocket together and mix their events.
        world.Destroy(thing);
        Frames();
    }
}

TEST_F(RocketTest, AProximityRingIsReportedOnTheWayInAndOutWhileTheSkinLives) {
    std::vector<bool> heard;
    TheSkin().Proximitied.Subscribe([&](bool in) { heard.push_back(in); });
    Engine::GameObject* ring = Touch(PhysicsLayer::Proximity);
    Frames(2);
    // Five units away, far beyond the ring's radius of 0.3, so the contact ends.
    ring->transform().SetPosition(RocketAt() + Engine::Vector3(5, 0, 0));
    Frames(2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(core->proximitied, false);

    ring->transform().SetPosition(RocketAt());
    Frames(2);
    EXPECT_TRUE(core->proximitied);
    // Killed while still inside the ring. Moving the ring away afterwards would otherwise add a
    // second false to the list.
    rocket->Kill();
    ring->transform().SetPosition(RocketAt() + Engine::Vector3(5, 0, 0));
    Frames(2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true})) << "a killed skin hears nothing";
}

TEST_F(RocketTest, AKilledSkinIgnoresEveryContact) {
    int hits = 0;
    TheSkin().AsteroidCollided.Subscribe([&](auto...) { ++hits; });
    rocket->Kill();
    EXPECT_FALSE(TheSkin().SpriteRenderer()->enabled());
    EXPECT_FALSE(TheSkin().Trigger()->enabled());
    // Placed after the kill, right on the rocket, and left there for the second half of the test.
    Touch(PhysicsLayer::Asteroid, [](auto& go) { go.template AddComponent<Velorin::AsteroidParticle>(); });
    Frames(2);
    EXPECT_EQ(hits, 0);
    // The asteroid hasn't moved. Reviving switches the trigger on again, and the overlap that
    // already exists then counts as a new contact.
    rocket->Revive();
    Frames(2);
    EXPECT_EQ(hits, 1) << "alive again, it meets what lies there";
}

TEST_F(RocketTest, TryingASkinKeepsTheRocketAliveOrDeadAsItWas) {
    rocket->Kill();
    // The new skin has to take over the killed state, hidden sprite and disabled trigger included;
    // a skin that came on alive would let a dead rocket collide.
    rocket->Try(22);
    Skin& dead = TheSkin();
    EXPECT_EQ(dead.gameObject().name(), "Skin_2");
    EXPECT_TRUE(dead.Killed());
    EXPECT_FALSE(dead.SpriteRenderer()->enabled());
    EXPECT_FALSE(dead.Trigger()->enabled());
    rocket->Revive();
    // Set on the old skin so that the swap must carry it over. A lost flag would read false on the
    // new one.
    TheSkin().collidedWithUfo = true;
    rocket->Try(21);
    EXPECT_EQ(TheSkin().gameObject().name(), "Skin_1");
    EXPECT_FALSE(TheSkin().Killed());
    EXPECT_TRUE(TheSkin().SpriteRenderer()->enabled());
    EXPECT_TRUE(TheSkin().CollidedWithUfo());
    EXPECT_FALSE(rocket->skins->IsGot("Skin_2")) << "the old skin went back";
}

TEST_F(RocketTest, ASkinSwappedDuringARunTakesOverTheContacts) {
    // The run bound its handlers to the skin worn at the start. If they didn't move to the new
    // one, the plasma below would leave the score at 0.
    rocket->Try(22);
    Touch(PhysicsLayer::Plasma, [](auto& go) { go.template AddComponent<Velorin::PlasmaParticle>(); });
    Frames(2);
    EXPECT_EQ(Task().score, 1) << "the new skin's contact reaches the run";
}

TEST_F(RocketTest, TheTrailSitsAtTheSkinsAnchorScaledByTheSkinsScaleFactor) {
    struct Case {
        int tryId;
        const char* skin;
        // A skin 3.8 high gives 1, and one of 1.9 gives 0.5.
        float scale;  // the skin's height / 3.8
    } cases[] = {{22, "Skin_2", 1}, {21, "Skin_1", 0.5f}, {2, "Skin_1", 0.5f}, {20, "Skin_1", 0.5f}, {60, "Skin_1", 0.5f}};
    for (const Case& c : cases) {
        // Moved away before each Try, so the match with the anchor shows that Try puts the trail
        // in place, even when the same skin is chosen again.
        rocket->GetTrail()->transform().SetPosition({50, 50, 0});  // knocked off its place
        rocket->Try(c.tryId);
        EXPECT_EQ(TheSkin().gameObject().name(), c.skin) << c.tryId;
        EXPECT_FLOAT_EQ(TheSkin().GetScaleFactor(), c.scale) << c.tryId;
        // The trail is fetched again after Try, which may have replaced it, and compared in world
        // positions because the anchor belongs to the skin.
        EXPECT_NEAR(Engine::Vector3::Distance(rocket->GetTrail()->transform().position(),
                                              TheSkin().TrailAnchor().position()),
                    0, 1e-5f)
            << c.tryId;
        EXPECT_FLOAT_EQ(rocket->GetTrail()->transform().localScale().x, c.scale) << c.tryId;
        EXPECT_FLOAT_EQ(rocket->smokePs->transform().localScale().x, c.scale) << c.tryId;
    }
    EXPECT_EQ(rocket->GetTrail()->gameObject().name(), "Trail_2");
    // Trail first, skin second must still hold after five swaps, so a new part can't simply be
    // added at the end.
    EXPECT_EQ(rocket->GetTrail()->transform().GetSiblingIndex(), 0) << "the trail is the rocket's first child";
    EXPECT_EQ(TheSkin().transform().GetSiblingIndex(), 1) << "the skin its second";
}

TEST_F(RocketTest, TheBadgesWearEachNewSkinAndShowTheParalyses) {
    auto* badges = world.CreateObject("Badges")->AddComponent<Badges>();
    // Attached after the start, so the list holds only what the swap itself asks for: hide, take
    // the new sprite, show again.
    rocket->worldRocketHUD = badges;
    rocket->Try(22);
    EXPECT_EQ(badges->calls, (std::vector<std::string>{"Hide", "SetSprite", "Present"}));
    badges->calls.clear();
    core->Rocket_LightningCollided(nullptr, {});
    // Long enough for the one paralysis to run out, so both its start and its end are in the list.
    Seconds(2.2);
    EXPECT_EQ(badges->calls, (std::vector<std::string>{"Paralyze", "Unparalyze"}));
}

TEST_F(RocketTest, ATrailsExhaustFollowsThrustAndForsageExceptInItsShowcase) {
    Velorin::Trail& trail = *rocket->GetTrail();
    struct Case {
        bool on, forsage;
        // Forsage replaces the thrust particles but not the engine's sound: with both on, only the
        // forsage particles emit while both sources play. Forsage without thrust gives its
        // particles and the roar, with no engine.
        bool thrustPs, forsagePs, engine, roar;
    } cases[] = {{false, false, false, false, false, false},
                 {true, false, true, false, true, false},
                 {true, true, false, true, true, true},
                 {false, true, false, true, false, true}};
    for (const Case& c : cases) {
        // All rows use the same trail, so each also checks that what the row before switched on
        // goes off again. The third row, for instance, must stop the thrust particles of the
        // second.
        trail.ShowThrust(c.on, c.forsage);
        EXPECT_EQ(trail.thrustPs->isEmitting(), c.thrustPs) << c.on << c.forsage;
        EXPECT_EQ(trail.forsagePs->isEmitting(), c.forsagePs) << c.on << c.forsage;
        EXPECT_EQ(trail.audioSources[0]->isPlaying(), c.engine) << c.on << c.forsage;
        EXPECT_EQ(trail.audioSources[1]->isPlaying(), c.roar) << c.on << c.forsage;
    }
    // Everything is off first, so the emission checked next can only come from Present.
    trail.ShowThrust(false, false);
    trail.Present();
    EXPECT_TRUE(trail.thrustPs->isEmitting());
    // Unscaled time keeps the showcase moving even when the game's time is slowed or stopped.
    EXPECT_TRUE(trail.thrustPs->useUnscaledTime);
    trail.ShowThrust(true, true);
    EXPECT_FALSE(trail.forsagePs->isEmitting()) << "presented, it ignores the flight";
    // From here on the trail is fetched anew, since the reference above may belong to the one
    // taken off.
    rocket->Try(2);
    EXPECT_TRUE(rocket->GetTrail()->IsPresented()) << "a trail put on during the showcase is presented too";
    // Ends the showcase on the new trail and undoes both of its effects, the emission and the
    // unscaled time.
    rocket->GetTrail()->Unpresent();
    EXPECT_FALSE(rocket->GetTrail()->thrustPs->isEmitting());
    EXPECT_FALSE(rocket->GetTrail()->thrustPs->useUnscaledTime);
}

TEST(ParamTest, TheBarsCompareTheCurrentAndTheTriedMultiplier) {
    Engine::World world;
    Engine::GameObject* go = world.CreateObject("Param");
    auto* param = go->AddComponent<Velorin::Param>();
    param->colorImage = world.CreateObject("Color", &go->transform())->AddComponent<Engine::Image>();
    param->whiteImage = world.CreateObject("White", &go->transform())->AddComponent<Engine::Image>();
    // Bars show half the multiplier, so 2 fills them. The colour bar takes the larger of the two
    // values and the white bar the smaller: 1.2 against 1.6 gives 0.8 and 0.6, 1.2 against 0.8
    // gives 0.6 and 0.4. Equal values get the colour for worse.
    struct Case {
        float current, possible;
        float color, white;
        bool better;
    } cases[] = {{1.2f, 1.6f, 0.8f, 0.6f, true}, {1.2f, 0.8f, 0.6f, 0.4f, false}, {1, 1, 0.5f, 0.5f, false}};
    for (const Case& c : cases) {
        param->SetCurrent(c.current);
        // Until a tried value is set, the colour bar aims at the current one alone: 1.2 gives 0.6.
        EXPECT_FLOAT_EQ(param->colorTarget, c.current / 2);
        param->SetPossible(c.possible);
        EXPECT_FLOAT_EQ(param->colorTarget, c.color);
        EXPECT_FLOAT_EQ(param->whiteTarget, c.white);
        EXPECT_EQ(param->colorImage->color, c.better ? param->better : param->worse);
        // Jumps the fills to their targets, so they can be checked without stepping the world.
        param->Flush();
        EXPECT_FLOAT_EQ(param->colorImage->fillAmount, c.color);
        EXPECT_FLOAT_EQ(param->whiteImage->fillAmount, c.white);
    }
    // The last case left the fill at 0.5 and the target is now 1. Three frames must land strictly
    // between the two, and two more seconds must arrive.
    param->SetCurrent(2);
    world.Step(1.0 / 60, 3);
    EXPECT_GT(param->colorImage->fillAmount, 0.5f);
    EXPECT_LT(param->colorImage->fillAmount, 1.0f) << "it glides";
    world.Step(1.0 / 60, 120);
    EXPECT_NEAR(param->colorImage->fillAmount, 1.0f, 1e-5f);
}

TEST(SkinOrdererTest, NamesAndLinesUpTheSkinsAroundItsOrigin) {
    Engine::World world;
    Engine::GameObject* go = world.CreateObject("Skins");
    for (const char* name : {"a", "b", "c"}) world.CreateObject(name, &go->transform());
    // Called directly, so names and places are right without a frame having run.
    go->AddComponent<Velorin::SkinOrderer>()->Order();
    // Neighbours stand 4 apart and the row is centred: with three skins the middle one is at 0.
    const float xs[] = {-4, 0, 4};
    for (size_t i = 0; i < 3; ++i) {
        Engine::Transform* child = go->transform().GetChild(i);
        // Names count from 1 in child order and replace the old ones, so a, b and c become Skin_1
        // to Skin_3.
        EXPECT_EQ(child->gameObject().name(), "Skin_" + std::to_string(i + 1));
        EXPECT_EQ(child->localPosition(), Engine::Vector3(xs[i], 0, 0));
    }
}

}  // namespace

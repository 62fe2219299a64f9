/*
 * Checks how long an effect lives: until its particles, animators and timed events are done, or
 * until its maximum life time cuts it off. A recipe describes the effect, Make builds a pool whose
 * template follows that recipe, Get takes an instance and listens to it, and Advance runs the
 * frames. The listeners note the events raised and the real time until the effect came back, which
 * the tests compare with hand-calculated times. Two tests call Play directly, one of them on an
 * effect without a pool.
 */
#include "framework/effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"
#include "framework/pool.h"

using Framework::Effect;
using Framework::Pool;

namespace {

// How an effect template is made: its timed events, life limits and what plays below it.
struct Recipe {
    std::vector<Effect::Event> events;
    // Far above the few seconds a test runs, so the limit plays no part unless a recipe lowers it.
    float maxLifeTime = 1000;
    bool unscaled = false;
    bool particles = false;      // a burst whose particles are gone after about 0.5 s
    // Keeps the effect alive with no natural end, so that only the life limit can finish it.
    bool loopingAnimator = false;
};

// A pool "Effects" with one family "Fx" of two instances made from a recipe; frames of 1/60 s.
struct EffectScene {
    // The recipe is stored before the pool exists, because the template's function reads it
    // whenever an instance is made. That function holds a pointer to this scene, and the pool's
    // configuration points at the template member, so the scene must not be moved or copied after
    // this call.
    void Make(Recipe r) {
        recipe = std::move(r);
        fxTemplate = Engine::Template{"Fx", false, [this](Engine::GameObject& go) {
                                          auto* fx = go.AddComponent<Effect>();
                                          fx->events = recipe.events;
                                          fx->maxLifeTime = recipe.maxLifeTime;
                                          fx->unscaledDeltaTime = recipe.unscaled;
                                          if (recipe.particles) {
                                              auto* ps = world.CreateObject("Sparks", &go.transform())
                                                             ->AddComponent<Engine::ParticleSystem>();
                                              // The system must not start by itself; the effect
                                              // that collected it is to play it.
                                              ps->playOnAwake = false;
                                              ps->looping = false;
                                              // Emitting for 0.02 s at 500 per second gives about
                                              // 10 particles. Each lives 0.5 s, so the last is
                                              // gone after about 0.52 s.
                                              ps->duration = 0.02f;
                                              ps->rateOverTime = 500;
                                              ps->startLifetime = 0.5f;
                                          }
                                          if (recipe.loopingAnimator) {
                                              auto clip = std::make_shared<Engine::AnimationClip>();
                                              clip->loop = true;
                                              go.AddComponent<Engine::Animator>()->AddState("Play", clip);
                                          }
                                      }};
        // Inactive until its configuration is complete, so the pool wakes with the family already
        // listed.
        poolGo = world.CreateObject("Effects", nullptr, false);
        pool = poolGo->AddComponent<Pool>();
        pool->objectsConfigs.push_back({"Fx", &fxTemplate, 2, false, "Self", false});
        poolGo->SetActive(true);
    }
    // Gets an effect and notes when it comes back and what it raised.
    Effect* Get() {
        // The listeners are added on each call. One test gets the same instance twice and still
        // expects a single "X", so it relies on the listeners of the earlier use being gone by
        // then.
        Effect* fx = pool->Get<Effect>("Fx");
        gotAt = world.time().time;
        returnedAfter.reset();
        // The start time is read when the effect returns, not here, so it may be set further down.
        // Real time is used because some tests stop the scaled clock.
        fx->Returned.Subscribe([this](Framework::Poolable*) { returnedAfter = world.time().unscaledTime - gotAtReal; });
        fx->Happened.Subscribe([this](const std::string& name) { happened.push_back(name); });
        gotAtReal = world.time().unscaledTime;
        return fx;
    }
    // Adding a half rounds to the nearest whole frame, so a product just below a whole number does
    // not lose one: 0.45 s gives 27 frames.
    void Advance(double seconds) { world.Step(1.0 / 60, static_cast<int>(seconds * 60 + 0.5)); }

    Engine::World world;
    Recipe recipe;
    Engine::Template fxTemplate;
    Engine::GameObject* poolGo = nullptr;
    Pool* pool = nullptr;
    double gotAt = 0, gotAtReal = 0;
    std::optional<double> returnedAfter;
    std::vector<std::string> happened;
};
// The scene is a separate base so that a test can also make fresh ones of its own, as the
// paused-clock test does for each case.
struct EffectTest : ::testing::Test, EffectScene {};

TEST_F(EffectTest, AnEffectEndsWhenItsParticlesDieHavingRaisedItsEvent) {
    Make({{{"X", 0.3f}}, 1000, false, true, false});
    Effect* fx = Get();
    EXPECT_EQ(fx->ParticleSystems().size(), 1u) << "collected at creation, inactive ones included";
    // 0.45 s lies between the event at 0.3 s and the end of the particles near 0.52 s: the event
    // has fired, but the effect is still out. The next 0.3 s take it past the end.
    Advance(0.45);
    EXPECT_EQ(happened, (std::vector<std::string>{"X"}));
    EXPECT_GT(fx->ParticleSystems()[0]->particleCount(), 0);
    EXPECT_FALSE(returnedAfter);
    Advance(0.3);
    ASSERT_TRUE(returnedAfter);
    EXPECT_NEAR(*returnedAfter, 0.55, 0.05);
    EXPECT_TRUE(fx->FullLife());
    EXPECT_FALSE(fx->gameObject().activeSelf()) << "back in its pool";
    EXPECT_EQ(happened.size(), 1u);
}

TEST_F(EffectTest, ALateEventKeepsAQuietEffectUntilItHasFired) {
    // The particles are gone near 0.52 s and the event is due at 0.9 s, so at 0.8 s the pending
    // event alone holds the effect. It returns just after firing.
    Make({{{"Boom", 0.9f}}, 1000, false, true, false});
    Get();
    Advance(0.8);
    EXPECT_FALSE(returnedAfter) << "nothing is alive, but the event is pending";
    EXPECT_TRUE(happened.empty());
    Advance(0.2);
    EXPECT_EQ(happened, (std::vector<std::string>{"Boom"}));
    ASSERT_TRUE(returnedAfter);
    EXPECT_NEAR(*returnedAfter, 0.92, 0.04);
}

TEST_F(EffectTest, MaxLifeTimeCutsALoopingEffectAndItsPendingEvent) {
    // The animator loops and the event is due at 5 s, so the limit of 2 s ends the effect at about
    // 2.03 s. The event is dropped, and the cut still counts as a full life.
    Make({{{"Never", 5}}, 2, false, false, true});
    Effect* fx = Get();
    Advance(1.9);
    EXPECT_FALSE(returnedAfter);
    Advance(0.2);
    ASSERT_TRUE(returnedAfter);
    EXPECT_NEAR(*returnedAfter, 2.03, 0.04);
    EXPECT_TRUE(happened.empty());
    EXPECT_TRUE(fx->FullLife());
}

TEST_F(EffectTest, TheUnscaledClockRunsWhilePausedButTimedEventsWait) {
    struct Case {
        bool unscaled;
        bool clockRuns;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        EffectScene t;
        t.Make({{{"X", 0.1f}}, 1000, c.unscaled, false, false});
        Effect* fx = t.Get();
        t.world.time().timeScale = 0;
        // One real second passes at time scale zero. The unscaled life clock moves on, yet the
        // event due at 0.1 s stays pending in both cases, because events wait on scaled time, and
        // a pending event keeps the effect out.
        t.Advance(1);
        EXPECT_EQ(fx->LifeClock() > 0.2f, c.clockRuns) << "unscaled " << c.unscaled;
        EXPECT_TRUE(t.happened.empty());
        EXPECT_FALSE(t.returnedAfter);
        EXPECT_EQ(fx->RestEvents(), 1);
        t.world.time().timeScale = 1;
        // The unscaled effect already has a second of life behind it and needs little more than
        // the event's 0.1 s. The scaled one starts from a clock that stood still and gets longer.
        t.Advance(c.unscaled ? 0.15 : 0.3);
        EXPECT_EQ(t.happened, (std::vector<std::string>{"X"})) << "unscaled " << c.unscaled;
        EXPECT_TRUE(t.returnedAfter) << "unscaled " << c.unscaled;
    }
}

TEST_F(EffectTest, AnEffectGivenBackEarlyStartsAfreshOnTheNextGet) {
    Make({{{"X", 1}}, 1000, false, false, false});
    Effect* fx = Get();
    // Halfway to the event at 1 s. After the give-back another full second passes, which would
    // have fired it had its routine gone on.
    Advance(0.5);
    ASSERT_EQ(fx->RestEvents(), 1);
    fx->Return();
    EXPECT_FALSE(fx->FullLife()) << "an interruption, not a natural end";
    EXPECT_TRUE(returnedAfter);
    Advance(1);
    EXPECT_TRUE(happened.empty()) << "the event routine stopped with the give-back";

    Effect* again = Get();
    ASSERT_EQ(again, fx) << "the first free instance";
    EXPECT_EQ(fx->LifeClock(), 0);
    // A count of 2 would mean that the interrupted play's event had been carried over.
    EXPECT_EQ(fx->RestEvents(), 1) << "only this play's event";
    EXPECT_FALSE(fx->FullLife());
    Advance(1.1);
    EXPECT_EQ(happened, (std::vector<std::string>{"X"}));
    ASSERT_TRUE(returnedAfter);
    EXPECT_TRUE(fx->FullLife());
}

TEST_F(EffectTest, AnEffectOutsideAPoolCompletesAndStays) {
    Engine::GameObject* go = world.CreateObject("Logo", nullptr, false);
    auto* fx = go->AddComponent<Effect>();
    // The later event, at 0.4 s, decides the end: the effect is not complete at 0.3 s but is at
    // 0.5 s. Without a pool to go back to, its object stays active.
    fx->events = {{"Shine", 0.1f}, {"Fade", 0.4f}};
    go->SetActive(true);
    int completed = 0;
    fx->Play([&] { ++completed; });
    Advance(0.3);
    EXPECT_EQ(completed, 0);
    Advance(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(fx->FullLife());
    EXPECT_TRUE(go->activeSelf()) << "its give-back does nothing";
    EXPECT_TRUE(fx->HasTimeEvent("Fade"));
    EXPECT_FALSE(fx->HasTimeEvent("Glow"));
    Advance(1);
    EXPECT_EQ(completed, 1) << "called once";
}

TEST_F(EffectTest, ACallbackThatPlaysAgainKeepsTheEffectOut) {
    Make({});
    Effect* fx = Get();
    int completions = 0;
    fx->Play([&] {
        // The first completion starts a second play with a callback that only counts, so the chain
        // ends at two. The effect must check for a replay after calling back; giving it back at
        // once would cut the new play short.
        if (++completions == 1) fx->Play([&] { ++completions; });
    });
    Advance(0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fx->gameObject().activeSelf()) << "replayed, not given back";
    Advance(0.3);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(fx->gameObject().activeSelf());
}

}  // namespace

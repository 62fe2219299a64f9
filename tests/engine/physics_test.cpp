/*
 * Places circles and capsules in a small world, steps it, and compares the trigger hooks that were
 * heard with the expected lines of text. Probes on the objects append to a shared log; Heard
 * empties that log and returns it sorted, so an expectation covers what happened since the
 * previous call. A test therefore has to step before it looks for new contacts, and has to drain
 * the log before it starts a new phase. The other checks read the service directly: contact,
 * collider and step counts, overlap queries, the layer matrix, and what happens when the service
 * comes later than the colliders or goes before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

using namespace Engine;

namespace {

// Serves as both the frame length and the fixed physics step, so at normal speed one frame amounts
// to one step.
constexpr double kFrame = 1.0 / 60;

// Writes "<own name> enter|exit <other's object name>" for every trigger hook it hears.
struct Probe : Component {
    // The log is kept by reference, so the vector has to outlive the probe.
    Probe(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
    std::vector<std::string>& log;
    std::string name;
    std::function<void(Collider&)> onEnter, onExit;
    void OnTriggerEnter(Collider& other) override {
        // The line is written before the callback runs, so a callback that destroys or disables
        // something can't keep this hook out of the log.
        log.push_back(name + " enter " + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back(name + " exit " + other.gameObject().name());
        if (onExit) onExit(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { world.time().fixedDeltaTime = static_cast<float>(kFrame); }

    // An object at the point with a circle on the layer and a probe named as the object.
    GameObject* Circle(const std::string& name, Vector2 at, float radius,
                       PhysicsLayer layer = PhysicsLayer::Meteor, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        go->transform().SetLocalPosition(Vector3(at));
        // Meteor is the default layer because meteors meet each other under the game's matrix,
        // while two Default colliders would pass through in silence.
        go->AddComponent<CircleCollider>(radius)->SetLayer(layer);
        go->AddComponent<Probe>(events, name);
        return go;
    }
    static Collider* ColliderOf(GameObject* go) { return go->GetComponent<Collider>(); }
    static Probe* ProbeOf(GameObject* go) { return go->GetComponent<Probe>(); }
    // The position is local, so for an object under a parent it is an offset from that parent and
    // not a point in the world.
    static void Place(GameObject* go, Vector2 at) { go->transform().SetLocalPosition(Vector3(at)); }

    void Frames(int n = 1) { world.Step(kFrame, n); }
    // The hooks heard since the last call, sorted.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        // Swapping empties the vector in place, so the references held by the probes stay valid
        // and the next call starts from nothing. Sorting frees the expectations from the order in
        // which the two sides hear a contact.
        out.swap(events);
        std::sort(out.begin(), out.end());
        return out;
    }
    using Lines = std::vector<std::string>;

    // The order of these three members matters. They are destroyed in reverse, so physics goes
    // before the world it was built on, and both go before the log that the probes refer to.
    std::vector<std::string> events;
    World world;
    Physics physics{world};
};

TEST_F(PhysicsTest, OneEnterAndOneExitWhenOneMovesPastARestingOneOrBothMove) {
    struct Case {
        const char* name;
        float bSpeed;  // per frame, towards A
    };
    for (Case c : {Case{"resting", 0.0f}, Case{"both moving", 0.05f}}) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p(w);
        w.time().fixedDeltaTime = static_cast<float>(kFrame);
        std::vector<std::string> log;
        auto make = [&](const char* n, float x) {
            GameObject* go = w.CreateObject(n);
            go->transform().SetLocalPosition({x, 0, 0});
            go->AddComponent<CircleCollider>(0.5f)->SetLayer(PhysicsLayer::Meteor);
            go->AddComponent<Probe>(log, n);
            return go;
        };
        // The odd 0.03 keeps the distance away from exactly 1, where rounding would decide. With B
        // at rest the gap is 1.03 after 50 moves and 0.93 after 51, so the enter belongs to frame
        // 50.
        GameObject* a = make("A", -4.03f);
        GameObject* b = make("B", 2);
        w.Step(kFrame, 60);  // a second at rest: Box2D puts both bodies to sleep
        std::vector<int> enterFrames, exitFrames;
        std::vector<int> overlapFrames;
        for (int frame = 0; frame < 200; ++frame) {
            float ax = a->transform().localPosition().x + 0.1f;
            float bx = b->transform().localPosition().x - c.bSpeed;
            a->transform().SetLocalPosition({ax, 0, 0});
            b->transform().SetLocalPosition({bx, 0, 0});
            // The test works out the overlap by itself: two radii of 0.5 touch below a distance of
            // 1. The frames gathered here are what the hooks are measured against.
            if (std::fabs(ax - bx) < 1.0f) overlapFrames.push_back(frame);
            // Clearing before the step leaves exactly one frame's hooks in the log, which ties
            // each enter or exit to its frame number.
            log.clear();
            w.Step(kFrame);
            std::sort(log.begin(), log.end());
            if (log == Lines{"A enter B", "B enter A"}) enterFrames.push_back(frame);
            else if (log == Lines{"A exit B", "B exit A"}) exitFrames.push_back(frame);
            else EXPECT_TRUE(log.empty()) << "frame " << frame << ": " << log.front();
        }
        ASSERT_FALSE(overlapFrames.empty());
        // Comparing whole vectors demands a single enter in the first overlapping frame; a late or
        // repeated one fails as well as a missing one.
        EXPECT_EQ(enterFrames, std::vector<int>{overlapFrames.front()});
        // The exit belongs to the first frame in which the circles are apart, one after the last
        // overlap.
        EXPECT_EQ(exitFrames, std::vector<int>{overlapFrames.back() + 1});
        EXPECT_EQ(p.contactCount(), 0);
    }
}

TEST_F(PhysicsTest, EveryActiveEnabledComponentOfBothObjectsHearsEachContactOnce) {
    GameObject* a = Circle("A", {0, 0}, 1);
    a->AddComponent<Probe>(events, "A2");
    // A disabled component stays silent even though its object is active and its neighbours on the
    // same object hear the contact.
    a->AddComponent<Probe>(events, "A-off")->SetEnabled(false);
    GameObject* b = Circle("B", {0.5f, 0}, 1);
    Frames(30);
    EXPECT_EQ(Heard(), (Lines{"A enter B", "A2 enter B", "B enter A"}));
    // The count goes by pairs of colliders, not by listeners: three probes heard this one contact.
    // The 30 frames also show that a lasting contact doesn't repeat its enter.
    EXPECT_EQ(physics.contactCount(), 1);
    Place(b, {5, 0});
    Frames(30);
    EXPECT_EQ(Heard(), (Lines{"A exit B", "A2 exit B", "B exit A"}));
}

TEST_F(PhysicsTest, LeavingDuringAContactEndsItAndComingBackBeginsItAgain) {
    struct Case {
        const char* name;
        std::function<void(GameObject* b)> leave, back;
        bool atOnce;  // the exit comes when leaving, not at the end of the frame
        Lines exits;
    };
    // Who hears the end depends on what was taken away. When just B's collider is disabled or
    // destroyed, B's probe is still active and hears its own exit. When B or its parent is
    // deactivated, or B is destroyed, B's probe is out as well and A alone hears.
    const std::vector<Case> cases = {
        {"collider disabled", [](GameObject* b) { ColliderOf(b)->SetEnabled(false); },
         [](GameObject* b) { ColliderOf(b)->SetEnabled(true); }, true, {"A exit B", "B exit A"}},
        {"object deactivated", [](GameObject* b) { b->SetActive(false); }, [](GameObject* b) { b->SetActive(true); },
         true, {"A exit B"}},
        {"parent deactivated", [](GameObject* b) { b->transform().parent()->gameObject().SetActive(false); },
         [](GameObject* b) { b->transform().parent()->gameObject().SetActive(true); }, true, {"A exit B"}},
        {"object destroyed", [this](GameObject* b) { world.Destroy(b); }, nullptr, false, {"A exit B"}},
        {"collider destroyed", [this](GameObject* b) { world.Destroy(ColliderOf(b)); }, nullptr, false,
         {"A exit B", "B exit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = world.CreateObject("Parent");
        GameObject* a = Circle("A", {0, 0}, 1);
        GameObject* b = Circle("B", {1, 0}, 1, PhysicsLayer::Meteor, &parent->transform());
        Frames();
        ASSERT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
        c.leave(b);
        // Destroy takes effect during a step, so the log must still be empty here and hold the
        // exits one frame later. Disabling and deactivating must have reported already, without a
        // step.
        if (!c.atOnce) {
            EXPECT_TRUE(Heard().empty());
            Frames();
        }
        EXPECT_EQ(Heard(), c.exits);
        EXPECT_EQ(physics.contactCount(), 0);
        Frames(5);
        EXPECT_TRUE(Heard().empty()) << "nothing while gone";
        // The destroy cases have no way back, which their null function marks.
        if (c.back) {
            c.back(b);
            // Returning reports nothing by itself; the overlap is found by the next step.
            EXPECT_TRUE(Heard().empty());
            Frames();
            EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
        }
        world.Destroy(a);
        // The parent is destroyed instead of B because one case has already destroyed B, and the
        // pointer may be stale by now.
        world.Destroy(parent);
        Frames();
        events.clear();
    }
}

TEST_F(PhysicsTest, HandlersThatDisableOrDestroyAreAppliedAfterTheHooksWithTheirExitsInTheSameFrame) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* a, GameObject* b)> onAEnter;
        Lines heard;  // in the frame of the contact
    };
    // The lines are in sorted order, not in the order of hearing. Destroying or deactivating B
    // silences B's probe before its turn, so its lines are missing, while a disabled collider
    // leaves the probe active and B still hears both the enter and the exit.
    const std::vector<Case> cases = {
        {"destroys the other", [](World& w, GameObject*, GameObject* b) { w.Destroy(b); },
         {"A enter B", "A exit B"}},
        // A, tracked first, hears first; B is told of the contact all the same, then of its end.
        {"destroys itself", [](World& w, GameObject* a, GameObject*) { w.Destroy(a); },
         {"A enter B", "B enter A", "B exit A"}},
        {"disables the other's collider",
         [](World&, GameObject*, GameObject* b) { ColliderOf(b)->SetEnabled(false); },
         {"A enter B", "A exit B", "B enter A", "B exit A"}},
        {"deactivates the other", [](World&, GameObject*, GameObject* b) { b->SetActive(false); },
         {"A enter B", "A exit B"}},
        {"disables its own collider", [](World&, GameObject* a, GameObject*) { ColliderOf(a)->SetEnabled(false); },
         {"A enter B", "A exit B", "B enter A", "B exit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Circle("A", {0, 0}, 1);
        GameObject* b = Circle("B", {5, 0}, 1);
        // The circles start 5 apart with radii adding up to 2, so this frame is silent and the
        // handlers can be set before the first contact.
        Frames();
        // The handles tell later whether an object still exists, which the raw pointers can't do
        // once a case has destroyed one of them.
        Handle<GameObject> ha(a), hb(b);
        bool locked = false;
        ProbeOf(a)->onEnter = [&](Collider& other) {
            // The lock has to be sampled inside the hook, since it is released again by the time
            // the frame returns.
            locked = physics.IsLocked();
            c.onAEnter(world, a, b);
            // This runs after the case's removal, so it proves that the removal waits: the
            // collider passed in can still be read for the rest of the hook.
            EXPECT_EQ(other.gameObject().name(), "B") << "the other is still whole";
        };
        // Whoever hears an exit can still read the collider it is given.
        for (GameObject* go : {a, b})
            ProbeOf(go)->onExit = [](Collider& other) { EXPECT_EQ(other.radius(), 1.0f); };
        Place(b, {1, 0});
        Frames();
        EXPECT_TRUE(locked);
        EXPECT_FALSE(physics.IsLocked());
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(physics.contactCount(), 0);
        Frames(3);
        EXPECT_TRUE(Heard().empty());
        for (auto* h : {&ha, &hb})
            if (GameObject* go = h->Get()) world.Destroy(go);
        // The step carries out the destroys while a, b and locked are in scope; A's handler refers
        // to them and must not outlive this round.
        Frames();
        events.clear();
    }
}

TEST_F(PhysicsTest, AContactSkippedBecauseAHandlerRemovedItsColliderNeverExits) {
    // A lands on B and C in one step; whichever contact is heard first takes both B and C away.
    GameObject* a = Circle("A", {10, 0}, 1);
    // B and C are 1.2 apart with radii adding up to 1, so they don't touch each other. A at the
    // origin reaches both, since 0.6 is less than 1.5.
    GameObject* b = Circle("B", {-0.6f, 0}, 0.5f);
    GameObject* c = Circle("C", {0.6f, 0}, 0.5f);
    Frames();
    ASSERT_TRUE(Heard().empty());
    ProbeOf(a)->onEnter = [&](Collider&) {
        b->SetActive(false);
        c->SetActive(false);
    };
    Place(a, {0, 0});
    Frames();
    Lines heard = Heard();
    // Two lines mean one contact with its end. The other contact was never announced, so it owes
    // no exit either. Which of the two comes first is left open, hence the two accepted answers.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard == (Lines{"A enter B", "A exit B"}) || heard == (Lines{"A enter C", "A exit C"}))
        << heard[0] << ", " << heard[1];
    EXPECT_EQ(physics.contactCount(), 0);
    // The handler must go before B and C return, or the first enter would switch them off again.
    ProbeOf(a)->onEnter = nullptr;
    b->SetActive(true);
    c->SetActive(true);
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A enter B", "A enter C", "B enter A", "C enter A"}));
}

// Notes when its object stops being active.
struct DisableNote : Component {
    explicit DisableNote(std::vector<std::string>& l) : log(l) {}
    std::vector<std::string>& log;
    // Writes into the same log as the probes, so the place of this hook among the contact lines
    // can be read from it.
    void OnDisable() override { log.push_back(gameObject().name() + " off"); }
};

TEST_F(PhysicsTest, TheWorldIsLockedWhileContactsAreHeardSoSwitchedOffObjectsGetTheirHooksAfter) {
    GameObject* a = Circle("A", {10, 0}, 1);
    GameObject* b = Circle("B", {-0.6f, 0}, 0.5f);
    GameObject* c = Circle("C", {0.6f, 0}, 0.5f);
    for (GameObject* go : {b, c}) go->AddComponent<DisableNote>(events);
    Frames();
    bool worldLocked = false;
    ProbeOf(a)->onEnter = [&](Collider& other) {
        worldLocked = world.IsLocked();
        // Switches off just the object that was met, so the second contact still has both its
        // colliders and is heard too, unlike in the test above.
        other.gameObject().SetActive(false);
    };
    Place(a, {0, 0});
    Frames();
    EXPECT_TRUE(worldLocked);
    EXPECT_FALSE(world.IsLocked());
    // Both contacts of the step are heard before either object's hooks run; then both leave.
    ASSERT_EQ(events.size(), 6u) << ::testing::PrintToString(events);
    // Sorts within a pair of lines and keeps the pairs apart: the order of the three phases is
    // fixed, the order of B and C inside a phase is not. It reads two lines from the given start,
    // which is why the size is asserted first.
    auto sorted = [&](size_t from) {
        Lines part(events.begin() + from, events.begin() + from + 2);
        std::sort(part.begin(), part.end());
        return part;
    };
    EXPECT_EQ(sorted(0), (Lines{"A enter B", "A enter C"}));
    EXPECT_EQ(sorted(2), (Lines{"B off", "C off"}));
    EXPECT_EQ(sorted(4), (Lines{"A exit B", "A exit C"}));
    EXPECT_EQ(physics.contactCount(), 0);
}

TEST_F(PhysicsTest, AColliderEnabledByAnExitHookJoinsAtTheNextStep) {
    GameObject* a = Circle("A", {0, 0}, 1);
    GameObject* b = Circle("B", {1, 0}, 1);
    Frames();
    // Called just to drop the first enters from the log.
    Heard();
    // The hook switches the collider on again while the call that switched it off is still
    // running.
    ProbeOf(a)->onExit = [&](Collider&) { ColliderOf(b)->SetEnabled(true); };
    // At a distance of 1.5 the circles, with radii adding up to 2, still overlap, so the contact
    // can begin anew without another move.
    Place(b, {1.5f, 0});
    ColliderOf(b)->SetEnabled(false);  // exits at once; the hook enables it again
    // No enter appears although the collider is enabled again by now, because it rejoins at the
    // next step.
    EXPECT_EQ(Heard(), (Lines{"A exit B", "B exit A"}));
    ProbeOf(a)->onExit = nullptr;
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(PhysicsTest, GrowingOrShrinkingAResterByRadiusOrScaleBeginsAndEndsContacts) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, float)> size;  // makes A's radius the value
    };
    // The centres stay 3 apart and B keeps its radius of 1. A's radius of 1 leaves a gap, 2.5
    // makes them overlap (3.5 in all), and 1.5 parts them again (2.5 in all).
    for (const Case& c : {Case{"radius", [](GameObject* go, float r) { ColliderOf(go)->SetRadius(r); }},
                          Case{"scale", [](GameObject* go, float r) {
                                   // The collider's own radius stays 1, so the scale is equal to
                                   // the radius in the world.
                                   go->transform().SetLocalScale({r, r, 1});
                               }}}) {
        SCOPED_TRACE(c.name);
        GameObject* a = Circle("A", {0, 0}, 1);
        GameObject* b = Circle("B", {3, 0}, 1);
        // Neither circle has moved for a second, so the change of size alone has to bring about
        // the contact.
        Frames(60);  // both asleep
        c.size(a, 2.5f);
        Frames();
        EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
        Frames(60);
        c.size(a, 1.5f);
        Frames();
        EXPECT_EQ(Heard(), (Lines{"A exit B", "B exit A"}));
        world.Destroy(a);
        world.Destroy(b);
        Frames();
    }
}

TEST_F(PhysicsTest, TeleportingOntoAndAwayFromAResterEntersAndExits) {
    GameObject* holder = world.CreateObject("Holder");
    GameObject* a = Circle("A", {50, 50}, 0.5f, PhysicsLayer::Meteor, &holder->transform());
    Circle("B", {0, 0}, 0.5f);
    Frames(60);
    // The child's offset of (50, 50) puts it at (0, 0.5), half a unit from B, where radii adding
    // up to 1 overlap. Its own local position doesn't change, so the move has to be noticed
    // through the parent.
    holder->transform().SetLocalPosition({-50, -49.5f, 0});  // the child lands on B through its parent
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
    Frames(60);
    // Local again: with the holder at (-50, -49.5) the circle ends up at (-550, -49.5), far from
    // B.
    Place(a, {-500, 0});
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A exit B", "B exit A"}));
}

TEST_F(PhysicsTest, TheGameMatrixLetsOnlyTheLayersThatReactMeet) {
    using L = PhysicsLayer;
    struct Case {
        L a, b;
        bool meet;
    };
    const Case cases[] = {
        {L::Rocket, L::Body, true},        {L::Rocket, L::Proximity, true}, {L::Body, L::Proximity, false},
        {L::Rocket, L::Default, true},     {L::Default, L::Default, false}, {L::Asteroid, L::Asteroid, false},
        {L::Meteor, L::Meteor, true},      {L::Plasma, L::Shield, false},   {L::Bullet, L::UfoBullet, true},
        {L::Bullet, L::Bullet, false},     {L::Ufo, L::MineExplosion, false}, {L::Kit, L::MineExplosion, true},
        {L::Shield, L::Rocket, false},     {L::UfoBullet, L::Ufo, false},   {L::Ufo, L::Bullet, true},
        {L::Reaper, L::Plasma, true},      {L::Reaper, L::Syringe, true},   {L::Reaper, L::Asteroid, false},
        {L::Reaper, L::Meteor, false},     {L::Reaper, L::Default, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LayerName(c.a)) + " with " + std::string(LayerName(c.b)));
        GameObject* a = Circle("A", {0, 0}, 1, c.a);
        // At 0.5 apart with radii adding up to 2 the shapes overlap in every case, so silence can
        // come from the matrix alone.
        GameObject* b = Circle("B", {0.5f, 0}, 1, c.b);
        Frames();
        EXPECT_EQ(Heard(), c.meet ? (Lines{"A enter B", "B enter A"}) : Lines{});
        world.Destroy(a);
        world.Destroy(b);
        Frames();
        events.clear();
    }
}

TEST_F(PhysicsTest, ChangingTheMatrixOrALayerDuringAContactEndsOrBeginsIt) {
    GameObject* a = Circle("A", {0, 0}, 1, PhysicsLayer::Rocket);
    Circle("B", {0.5f, 0}, 1, PhysicsLayer::Meteor);
    Frames(60);
    EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));

    LayerMatrix m = LayerMatrix::Game();
    // Names the pair the other way round from A and B, so the setting has to count in both
    // directions.
    m.Set(PhysicsLayer::Meteor, PhysicsLayer::Rocket, false);
    physics.SetLayerMatrix(m);
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A exit B", "B exit A"}));
    // A long rest before the matrix is restored: the enter must come without either object moving.
    Frames(60);
    physics.SetLayerMatrix(LayerMatrix::Game());
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));

    ColliderOf(a)->SetLayer(PhysicsLayer::Proximity);  // proximity rings meet only the rocket
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A exit B", "B exit A"}));
}

TEST_F(PhysicsTest, LayerNamesAreTheGamesAndReadBack) {
    // The order has to match the numeric values of the layers, since the loop below casts the
    // index to a layer.
    const char* names[] = {"Default", "Rocket",   "Ufo",    "Body", "Proximity", "Plasma",   "Syringe",
                           "Asteroid", "Meteor", "Kit",    "Shield", "MineExplosion", "Bullet", "UfoBullet", "Reaper"};
    // Asserted before the loop so that names[i] stays within the table when a layer is added.
    ASSERT_EQ(std::size(names), static_cast<size_t>(kPhysicsLayerCount));
    for (int i = 0; i < kPhysicsLayerCount; ++i) {
        auto layer = static_cast<PhysicsLayer>(i);
        EXPECT_EQ(LayerName(layer), names[i]);
        EXPECT_EQ(LayerFromName(names[i]), layer);
    }
    // Lookup is sensitive to case, and an unknown name gives no value instead of falling back to a
    // layer.
    EXPECT_EQ(LayerFromName("meteor"), std::nullopt);
    EXPECT_EQ(LayerFromName(""), std::nullopt);
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    GameObject* hidden = Circle("Hidden", {0, 0}, 1);
    hidden->SetActive(false);
    // Hidden and Off are 2.2 apart with radii adding up to 2, so they don't meet even when both
    // are on. B touches each of them, at 0.5 and at 1.7.
    GameObject* off = Circle("Off", {2.2f, 0}, 1);
    ColliderOf(off)->SetEnabled(false);
    Circle("B", {0.5f, 0}, 1);
    Frames(10);
    EXPECT_TRUE(Heard().empty());
    // Counts the colliders that take part, not those that exist: B alone out of three.
    EXPECT_EQ(physics.colliderCount(), 1);
    hidden->SetActive(true);
    ColliderOf(off)->SetEnabled(true);
    Frames();
    EXPECT_EQ(Heard(), (Lines{"B enter Hidden", "B enter Off", "Hidden enter B", "Off enter B"}));
}

TEST_F(PhysicsTest, StepsFollowGameTime) {
    struct Case {
        const char* name;
        float timeScale, fixedDelta;
        double frame;
        int frames;
        int steps;
    };
    // Steps are game time divided by the step size. One second at 0.0111 gives 90, and at half
    // speed the second holds 0.5 s of game time, or 30 steps of 1/60. The long frame has room for
    // 33 steps of 0.01 but may run about 16, so a slow frame can't pile up unlimited work.
    const Case cases[] = {
        {"normal", 1, 1.0f / 60, kFrame, 60, 60},
        {"slow motion: fewer steps of the same size", 0.5f, 1.0f / 60, kFrame, 60, 30},
        {"paused", 0, 1.0f / 60, kFrame, 60, 0},
        {"calibrated step", 1, 0.0111f, kFrame, 60, 90},
        {"a long frame catches up only so far", 1, 0.01f, 1.0 / 3, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p(w);
        w.time().timeScale = c.timeScale;
        w.time().fixedDeltaTime = c.fixedDelta;
        w.Step(c.frame, c.frames);
        // Rounding can leave the last step just short of due at the end of the run, so one step
        // either way is accepted.
        EXPECT_NEAR(static_cast<double>(p.stepCount()), c.steps, 1.0);
        // The paused case makes no steps and would divide by zero.
        if (p.stepCount() > 0) EXPECT_NEAR(p.simulatedTime() / p.stepCount(), c.fixedDelta, 1e-6);
    }
}

TEST_F(PhysicsTest, NothingHappensWhilePaused) {
    GameObject* a = Circle("A", {5, 0}, 1);
    Circle("B", {0, 0}, 1);
    Frames();
    world.time().timeScale = 0;
    Place(a, {0.5f, 0});
    Frames(30);
    EXPECT_TRUE(Heard().empty());
    // The single step dates from before the pause; the 30 paused frames add none.
    EXPECT_EQ(physics.stepCount(), 1);
    world.time().timeScale = 1;
    // The move made during the pause isn't lost: the first step after it finds the overlap.
    Frames();
    EXPECT_EQ(Heard(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(PhysicsTest, CapsuleTouchesExactlyWhatItsShapeCovers) {
    // A capsule of radius 1 and length 4 at the origin; a dot of radius 0.01 placed around it.
    struct Case {
        const char* name;
        CapsuleDirection direction;
        float angle, scale;
        Vector2 dot;
        bool touches;
    };
    using D = CapsuleDirection;
    // The length includes the round ends, so the tip is 2 from the centre and the end circles are
    // centred 1 from it. A dot at 1.98 reaches in to 1.97 and touches; one at 2.03 reaches in to
    // 2.02 and misses. At scale 2 the tip lies at 4, hence 3.96 and 4.06.
    const Case cases[] = {
        {"below the tip", D::Vertical, 0, 1, {0, 1.98f}, true},
        {"past the tip", D::Vertical, 0, 1, {0, 2.03f}, false},
        {"at the side", D::Vertical, 0, 1, {0.98f, 0}, true},
        {"off the side", D::Vertical, 0, 1, {1.03f, 0}, false},
        {"side of the round end", D::Vertical, 0, 1, {0.6f, 1.75f}, true},   // 0.96 from the end's centre
        {"corner the end leaves out", D::Vertical, 0, 1, {0.8f, 1.8f}, false},  // 1.13 from it
        {"horizontal", D::Horizontal, 0, 1, {1.98f, 0}, true},
        {"horizontal, not up", D::Horizontal, 0, 1, {0, 1.03f}, false},
        {"turned a quarter", D::Vertical, 90, 1, {-1.98f, 0}, true},
        {"turned a quarter, not up", D::Vertical, 90, 1, {0, 1.5f}, false},
        {"scaled twice", D::Vertical, 0, 2, {0, 3.96f}, true},
        {"scaled twice, past the tip", D::Vertical, 0, 2, {0, 4.06f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* cap = world.CreateObject("Capsule");
        cap->AddComponent<CapsuleCollider>(1.0f, 4.0f, c.direction)->SetLayer(PhysicsLayer::Meteor);
        cap->transform().SetLocalAngle(c.angle);
        cap->transform().SetLocalScale({c.scale, c.scale, 1});
        GameObject* dot = Circle("Dot", c.dot, 0.01f);
        Frames();
        EXPECT_EQ(physics.contactCount(), c.touches ? 1 : 0);
        // The query finds the dot itself as well, so a miss still gives one. It checks the same
        // shape by a second way, apart from the contacts of the step.
        EXPECT_EQ(physics.OverlapCircle(c.dot, 0.01f).size(), c.touches ? 2u : 1u);
        world.Destroy(cap);
        world.Destroy(dot);
        Frames();
        events.clear();
    }
}

TEST_F(PhysicsTest, OverlapCircleFindsTrackedCollidersOnTheMaskedLayers) {
    GameObject* near = Circle("Near", {1, 0}, 0.5f, PhysicsLayer::Asteroid);
    Circle("NearKit", {0, 1}, 0.5f, PhysicsLayer::Kit);
    Circle("Far", {3, 0}, 0.5f, PhysicsLayer::Asteroid);
    GameObject* off = Circle("Off", {0, 0}, 0.5f, PhysicsLayer::Asteroid);
    Frames();
    // Disabled after a step, so it was taking part and has to drop out of the query at once. It
    // sits in the middle of the searched circle and would be found otherwise.
    ColliderOf(off)->SetEnabled(false);
    auto names = [](const std::vector<Collider*>& found) {
        Lines out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Touching is enough, the centre needn't be inside: Near is 1 away and 1 + 0.5 reaches it,
    // while Far at 3 is out of reach.
    EXPECT_EQ(names(physics.OverlapCircle({0, 0}, 1)), (Lines{"Near", "NearKit"}));
    EXPECT_EQ(names(physics.OverlapCircle({0, 0}, 1, MaskOf(PhysicsLayer::Asteroid))), Lines{"Near"});
    EXPECT_EQ(names(physics.OverlapCircle({0, 0}, 1, MaskOf({PhysicsLayer::Kit, PhysicsLayer::Body}))),
              Lines{"NearKit"});
    // 0.4 + 0.5 = 0.9 falls short of the distance of 1.
    EXPECT_EQ(names(physics.OverlapCircle({0, 0}, 0.4f)), Lines{});
    EXPECT_EQ(ColliderOf(near)->worldCenter(), (Vector2{1, 0}));
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverMeetButAChildMeetsItsParent) {
    GameObject* a = Circle("A", {0, 0}, 1);
    // Lies exactly over the first collider on a layer that meets itself, so the silence comes from
    // their sharing one object.
    a->AddComponent<CircleCollider>(1.0f)->SetLayer(PhysicsLayer::Meteor);
    Frames();
    EXPECT_TRUE(Heard().empty());
    Circle("Child", {0.5f, 0}, 1, PhysicsLayer::Meteor, &a->transform());
    Frames();
    // Each of A's two colliders meets the child: two contacts, each heard by both sides.
    EXPECT_EQ(Heard(), (Lines{"A enter Child", "A enter Child", "Child enter A", "Child enter A"}));
}

TEST(PhysicsService, AdoptsCollidersAlreadyEnabledAndLeavesThemInertWhenGone) {
    World world;
    world.time().fixedDeltaTime = static_cast<float>(kFrame);
    std::vector<std::string> log;
    // Both colliders are enabled before a physics service exists, so the service has to pick them
    // up when it is created.
    for (float x : {0.0f, 0.5f}) {
        GameObject* go = world.CreateObject(x == 0 ? "A" : "B");
        go->transform().SetLocalPosition({x, 0, 0});
        go->AddComponent<CircleCollider>(1.0f)->SetLayer(PhysicsLayer::Meteor);
        go->AddComponent<Probe>(log, go->name());
    }
    world.Step(kFrame);  // no physics yet: nothing
    EXPECT_TRUE(log.empty());
    {
        Physics physics(world);
        EXPECT_EQ(Physics::Of(world), &physics);
        world.Step(kFrame);
        EXPECT_EQ(log.size(), 2u);
        EXPECT_TRUE(world.Find("A")->GetComponent<Collider>()->IsTracked());
    }
    // The block's end has destroyed the service, which must clear its entry for the world and
    // release the colliders it tracked.
    EXPECT_EQ(Physics::Of(world), nullptr);
    EXPECT_FALSE(world.Find("A")->GetComponent<Collider>()->IsTracked());
    world.Find("A")->SetActive(false);  // no physics to tell
    world.Step(kFrame);
    // Still the two enters: neither the end of the service nor the deactivation sends an exit.
    EXPECT_EQ(log.size(), 2u);
}

TEST(PhysicsService, WorldsSideBySideKeepTheirOwn) {
    World first, second;
    Physics a(first), b(second);
    EXPECT_EQ(Physics::Of(first), &a);
    EXPECT_EQ(Physics::Of(second), &b);
    second.CreateObject("X")->AddComponent<CircleCollider>();
    // The collider joins the service of its own world as soon as it is added, without a step, and
    // leaves the other's count alone.
    EXPECT_EQ(a.colliderCount(), 0);
    EXPECT_EQ(b.colliderCount(), 1);
}

}  // namespace

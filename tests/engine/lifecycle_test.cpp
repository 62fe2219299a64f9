/*
 * Checks when component hooks run and when objects really die. A recording component appends its
 * id and the hook's name to a list that the fixture owns, reached through a global pointer; tests
 * act on the world, step it and compare the whole list, so extra or misplaced calls fail as well.
 * Several tests define small components of their own for behaviour that the recorder does not
 * have.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

using namespace Engine;

namespace {

// Points at the running fixture's list, or is null outside a test. It does not own the list.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // This runs before the fixture's members are destroyed, so hooks that fire while the world
    // goes away record nothing.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    World world;
};

TEST_F(Lifecycle, HooksRunInOrderOverFrames) {
    // Awake and OnEnable run inside AddComponent on an active object, while Start waits for the
    // next step and runs once, before the first Update.
    GameObject* go = world.CreateObject("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
    calls.clear();
    world.Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    world.Step(1.0 / 60);
    // The object still gets its updates in the frame in which it dies; OnDisable and OnDestroy
    // follow at the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndParentsGoFirst) {
    GameObject* parent = world.CreateObject("P", nullptr, false);
    parent->AddComponent<Recorder>("p");
    GameObject* child = world.CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>("c");
    // This one is inactive itself, so activating the parent must not wake it: no "h" entry may
    // show up below.
    GameObject* hidden = world.CreateObject("H", &parent->transform(), false);
    hidden->AddComponent<Recorder>("h");
    world.Step(0.1);
    EXPECT_TRUE(calls.empty());
    // The child's own flag is on, but an inactive parent makes it inactive in the hierarchy.
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"})) << "Awake only once";
}

TEST_F(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    GameObject* go = world.CreateObject("A", nullptr, false);
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    go->SetActive(true);
    world.Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
    calls.clear();
    r->SetEnabled(true);
    world.Step(0.1);
    // Start was held back along with OnEnable, since it waits until the component is first
    // enabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, HandlesReadNullOnlyAfterDestructionCompletes) {
    GameObject* go = world.CreateObject("A");
    auto* r = go->AddComponent<Recorder>("a");
    Handle<GameObject> h(go);
    Handle<Recorder> hr(r);
    world.Destroy(go);
    // Destroy only marks the object, so the handle still resolves until the step below finishes
    // the work.
    EXPECT_TRUE(h);
    EXPECT_TRUE(go->IsDestroying());
    world.Step(0.1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    // A new object reusing the slot is not reachable through the old handle.
    GameObject* other = world.CreateObject("B");
    EXPECT_FALSE(h);
    EXPECT_EQ(Handle<GameObject>(other).Get(), other);
    // Collects the assertion raised by the dead handle so that the test can look at it.
    AssertCapture misuse;
    // The operator is called by name because writing h-> would go on to dereference the null it
    // returns.
    EXPECT_EQ(h.operator->(), nullptr);
    EXPECT_TRUE(misuse.Contains("[Handle] Used after")) << "going through a dead handle is a programmer error";
}

TEST_F(Lifecycle, ObjectsAreMadeAndDestroyedOnTheMainThreadOnly) {
    world.CreateObject("Main");  // the table belongs to the thread that made the first object
    AssertCapture misuse;
    std::thread([] {
        // This world lives and dies on the other thread. Creating the object gives the first
        // message, and the world's end at the closing brace, which takes the object with it, gives
        // the second.
        World elsewhere;
        elsewhere.CreateObject("Stray");
    }).join();
    EXPECT_EQ(misuse.messages(), (std::vector<std::string>{"[Handle] Objects are made on the main thread",
                                                           "[Handle] Objects go on the main thread"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesTheChildrenAndDestroyFromOnDestroyIsHonoured) {
    struct Chain : Component {
        Handle<GameObject> next;
        void OnDestroy() override {
            // This asks for another destruction while destructions are being carried out. It must
            // be completed in the same step, as the test steps only once before it reads both
            // handles.
            if (next) world().Destroy(next.Get());
        }
    };
    GameObject* a = world.CreateObject("A");
    GameObject* child = world.CreateObject("Child", &a->transform());
    GameObject* b = world.CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    Handle<GameObject> hc(child), hb(b);
    world.Destroy(a);
    world.Step(0.1);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hb);
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(Lifecycle, ObjectsEnabledDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Without this flag a new object would be spawned in every frame and the second list
            // would hold its hooks too.
            if (spawned) return;
            spawned = true;
            world().CreateObject("New")->AddComponent<Recorder>("n");
        }
    };
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"})) << "no late update before Start";
    calls.clear();
    world.Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(Lifecycle, InstantiateBuildsInactiveThenActivates) {
    // The function receives the root while it is still inactive. That is why adding recorders here
    // fires no hooks, and why they all come afterwards, parent before child.
    Template t{"Thing", true, [](GameObject& root) {
                   root.AddComponent<Recorder>("root");
                   GameObject* c = root.world().CreateObject("Part", &root.transform());
                   c->AddComponent<Recorder>("part");
                   EXPECT_TRUE(g_calls->empty()) << "no hooks while the template builds";
               }};
    GameObject* go = world.Instantiate(t);
    EXPECT_EQ(go->name(), "Thing");
    EXPECT_EQ(calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "part.Awake", "part.OnEnable"}));
    t.active = false;
    // The builder runs again for the second instance and expects an empty list, so the first
    // instance's entries have to go.
    calls.clear();
    GameObject* off = world.Instantiate(t);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(off->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The argument says whether inactive objects count; with false, an inactive root yields
    // nothing.
    EXPECT_EQ(off->GetComponentsInChildren<Recorder>(false).size(), 0u);
}

TEST_F(Lifecycle, TimeScaleAndFixedSteps) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = world.CreateObject("F")->AddComponent<Fixed>();
    world.time().fixedDeltaTime = 0.02f;
    world.Step(0.1);
    // 0.1 s holds five fixed steps of 0.02 s.
    EXPECT_EQ(f->steps, 5);
    world.time().timeScale = 0.5f;
    world.Step(0.1);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(f->steps, 7) << "2.5 steps of scaled time, the half carried over";
    world.time().timeScale = 0;
    world.Step(0.1);
    // A scale of zero adds no scaled time, so the half step left over, 0.01 s, stays below a full
    // one.
    EXPECT_EQ(f->steps, 7);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 0.3, 1e-9);
    // Scaled time is 0.1 + 0.05 + 0 = 0.15, while real time has grown by 0.1 in each of the three
    // steps.
    EXPECT_NEAR(world.time().time, 0.15, 1e-6);
}

}  // namespace

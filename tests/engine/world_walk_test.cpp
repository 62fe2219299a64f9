// What handlers may do to the tree and the systems while the world or a system walks them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace Engine;
using Calls = std::vector<std::string>;

namespace {

// Appends each hook call to a shared list as "id.Hook", so tests can compare whole sequences.
// Without a list it stays silent.
struct Recorder : Component {
    Calls* calls = nullptr;
    std::string id;
    std::function<void()> onUpdate;
    void Note(const char* what) {
        if (calls) calls->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The call is noted before the handler runs, so whatever the handler causes comes after it
        // in the list.
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class WorldWalk : public ::testing::Test {
protected:
    // The list is set only after AddComponent returns. On an active object in an unlocked world
    // Awake and OnEnable have run by then and go unrecorded; on an inactive object, or under a
    // lock, they come later and are recorded.
    Recorder* Add(GameObject* go, std::string id) {
        auto* r = go->AddComponent<Recorder>();
        r->calls = &calls;
        r->id = std::move(id);
        return r;
    }
    GameObject* Make(const char* name, Transform* parent = nullptr, bool active = true) {
        GameObject* go = world.CreateObject(name, parent, active);
        Add(go, name);
        return go;
    }
    void Frame() { world.Step(1.0 / 60); }

    // Declared before world and so destroyed after it, because hooks that run while the world is
    // torn down still write here.
    Calls calls;
    World world;
};

// --- systems ---

struct Probe : System {
    std::string id;
    Calls* calls;
    std::function<void(const char*)> during;
    Probe(std::string i, Calls* c) : id(std::move(i)), calls(c) {}
    // Logs first and acts second, so a system's own entry stands before the effects of its
    // handler.
    void Note(const char* phase) {
        calls->push_back(id + "." + phase);
        if (during) during(phase);
    }
    void BeginFrame() override { Note("Begin"); }
    void FixedStep(float) override { Note("Fixed"); }
    void EndFrame() override { Note("End"); }
};

TEST_F(WorldWalk, ASystemDestroyedByAnotherDuringAWalkIsNeverCalledAgain) {
    // In one phase of the first frame, the first system deletes the second one (which leaves the world as
    // it goes) and adds a third, which takes part from the next walk on.
    struct Case {
        const char* phase;
        Calls firstFrame;
    };
    // In the "Begin" case the second system dies before its turn and the third misses the walk
    // already under way, so only first.Begin is logged. The third then appears in the Fixed and
    // End walks of the same frame.
    const Case cases[] = {
        {"Begin", {"first.Begin", "first.Fixed", "third.Fixed", "first.End", "third.End"}},
        {"Fixed", {"first.Begin", "second.Begin", "first.Fixed", "first.End", "third.End"}},
        {"End", {"first.Begin", "second.Begin", "first.Fixed", "second.Fixed", "first.End"}},
    };
    // The same for all three cases: whichever phase made the change, by the next frame the second
    // system is gone and the third takes part in every phase.
    const Calls secondFrame{"first.Begin", "third.Begin", "first.Fixed",
                            "third.Fixed", "first.End",   "third.End"};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.phase);
        World w;
        // A fixed step as long as the frame gives one Fixed call in each frame.
        w.time().fixedDeltaTime = 1.0f / 60;
        Calls log;
        Probe first("first", &log);
        auto second = std::make_unique<Probe>("second", &log);
        Probe third("third", &log);
        w.AddSystem(&first);
        w.AddSystem(second.get());
        first.during = [&](const char* now) {
            // Once second is null the handler does nothing, so the third system is added a single
            // time even though this phase comes round again.
            if (std::string(now) != test.phase || !second) return;
            second.reset();
            w.AddSystem(&third);
        };
        w.Step(1.0 / 60);
        EXPECT_EQ(log, test.firstFrame);
        log.clear();
        w.Step(1.0 / 60);
        EXPECT_EQ(log, secondFrame);
    }
}

TEST_F(WorldWalk, SystemMisuseIsAnAssertionAndChangesNothing) {
    Calls log;
    Probe probe("p", &log);
    Probe stranger("s", &log);
    World other;
    world.time().fixedDeltaTime = 1.0f / 60;
    // Collects the assertions raised from here on, so that the test can count them.
    AssertCapture misuse;
    world.AddSystem(&probe);
    // The first misuse of three: the same system added twice. Next come adding it to another world
    // while it belongs to this one, and removing a system that was never added.
    world.AddSystem(&probe);
    other.AddSystem(&probe);
    world.RemoveSystem(&stranger);
    EXPECT_EQ(misuse.messages().size(), 3u);
    Frame();
    // Stepping the other world must log nothing, since its AddSystem call was refused.
    other.Step(1.0 / 60);
    EXPECT_EQ(log, (Calls{"p.Begin", "p.Fixed", "p.End"})) << "in one world, once";
}

TEST_F(WorldWalk, ASystemOutlivedByItsWorldIsForgottenAndOneOutlivingItsWorldLeavesIt) {
    Calls log;
    auto early = std::make_unique<Probe>("early", &log);
    world.AddSystem(early.get());
    // The system is deleted while still registered; the frame after it would call a dead object if
    // the world kept the pointer.
    early.reset();
    Frame();
    EXPECT_TRUE(log.empty());
    auto w = std::make_unique<World>();
    Probe late("late", &log);
    w->AddSystem(&late);
    // Here the world goes first, and the system must no longer count as belonging to it, or the
    // next AddSystem would assert.
    w.reset();
    world.AddSystem(&late);  // free again: no assertion
    Frame();
    EXPECT_EQ(log.front(), "late.Begin");
}

// --- destruction is final ---

TEST_F(WorldWalk, ADyingObjectCannotLeaveItsTreeOrComeBack) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& child, GameObject& elsewhere)> misuse;
    };
    const Case cases[] = {
        {"to the top level", [](GameObject&, GameObject& c, GameObject&) { c.transform().SetParent({}); }},
        {"under a living object",
         [](GameObject&, GameObject& c, GameObject& e) { c.transform().SetParent(&e.transform()); }},
        {"reactivated", [](GameObject&, GameObject& c, GameObject&) {
             // Switching off a dying object is accepted; only switching it back on counts, which
             // is why one message is expected and not two.
             c.SetActive(false);
             c.SetActive(true);
         }},
        {"parent reactivated", [](GameObject& p, GameObject& c, GameObject&) {
             p.SetActive(false);
             p.SetActive(true);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        calls.clear();
        GameObject* parent = Make("P");
        GameObject* child = Make("C", &parent->transform());
        GameObject* elsewhere = Make("E");
        Handle<GameObject> hp(parent), hc(child);
        // Marks the tree as dying at once, but the objects stay usable until the end of the frame,
        // so the references passed to misuse below are still valid.
        world.Destroy(parent);
        EXPECT_TRUE(child->IsDestroying()) << "the whole tree is dying at once";
        // Cleared again so that the count of OnEnable calls covers only what happens after
        // Destroy.
        calls.clear();
        AssertCapture misuse;
        LogCapture log;
        test.misuse(*parent, *child, *elsewhere);
        EXPECT_EQ(misuse.messages().size(), 1u);
        EXPECT_EQ(log.Lines().size(), 1u) << "one error line, also without assertions";
        // Whatever was tried, the child still hangs under its dying parent and so goes with it.
        EXPECT_EQ(child->transform().parent(), &parent->transform());
        Frame();
        EXPECT_FALSE(hp);
        EXPECT_FALSE(hc) << "every destruction completes";
        int enables = 0;
        for (auto& c : calls) enables += c.ends_with(".OnEnable") ? 1 : 0;
        EXPECT_EQ(enables, 0) << "a dying object is never enabled again";
        // Removes the one survivor, so the next case starts with an empty world.
        world.Destroy(elsewhere);
        Frame();
    }
}

TEST_F(WorldWalk, WhatJoinsADyingTreeDiesWithIt) {
    GameObject* dying = Make("Dying");
    GameObject* other = Make("OtherDying");
    GameObject* living = Make("Living");
    GameObject* grandchild = Make("Grandchild", &living->transform());
    Handle<GameObject> moved(living), below(grandchild), born, bornTemplate;
    world.Destroy(dying);
    world.Destroy(other);
    AssertCapture misuse;
    // Moving a living object into a dying tree is allowed, and the state spreads to its children
    // at once, as the grandchild shows.
    living->transform().SetParent(&dying->transform());
    EXPECT_TRUE(grandchild->IsDestroying()) << "moved under a dying parent, it is dying at once";
    living->transform().SetParent(&other->transform());  // from one dying tree to another is allowed
    born = world.CreateObject("Born", &dying->transform());
    // The template's builder adds a component while the object already belongs to a dying tree, so
    // that component must never become enabled.
    Template t{"FromTemplate", true, [](GameObject& root) { root.AddComponent<Recorder>(); }};
    bornTemplate = world.Instantiate(t, &dying->transform());
    EXPECT_TRUE(born->IsDestroying());
    EXPECT_FALSE(bornTemplate->GetComponent<Recorder>()->isActiveAndEnabled()) << "built to die";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(misuse.messages().empty()) << misuse.messages().front();
    Frame();
    EXPECT_FALSE(moved);
    EXPECT_FALSE(below);
    EXPECT_FALSE(born);
    EXPECT_FALSE(bornTemplate);
    // One frame clears both dying trees together with everything moved or created under them.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldWalk, ADyingObjectDeactivatedEarlyIsDisabledOnce) {
    GameObject* go = Make("A");
    world.Destroy(go);
    calls.clear();
    // Delivers OnDisable right away; the destruction at the end of the frame must then not deliver
    // it a second time.
    go->SetActive(false);
    {
        // The refused reactivation raises an assertion, which this scope catches.
        AssertCapture misuse;
        go->SetActive(true);
    }
    Frame();
    EXPECT_EQ(calls, (Calls{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(WorldWalk, DestroyAllTakesWhatItsHooksMakeToo) {
    // Creates a new object in the middle of the teardown. DestroyAll has to notice it and go on
    // until the world is empty.
    struct Leaver : Component {
        void OnDestroy() override { world().CreateObject("LeftBehind"); }
    };
    Make("A")->AddComponent<Leaver>();
    Handle<GameObject> child = Make("Child", &world.Find("A")->transform());
    world.DestroyAll();
    EXPECT_FALSE(child);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // The whole tree is disabled before any of it is destroyed, parents first in both passes.
    // LeftBehind has no Recorder and so leaves no entry.
    EXPECT_EQ(calls, (Calls{"A.OnDisable", "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
}

// --- the world's own walks ---

TEST_F(WorldWalk, HandlersChangingTheTreeDuringUpdate) {
    // A updates first and does something to B, which comes after it in the update list.
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& b, GameObject& holder)> act;
        Calls thisFrame;  // B's calls from A's update on, in this frame
        Calls nextFrame;
    };
    // Deactivating or re-parenting takes B out of the update walk at once, while Destroy waits for
    // the end of the frame, so B still updates. A toggled B is enabled again but misses the rest
    // of this walk, and updates in the next frame without a second Start.
    const Case cases[] = {
        {"deactivates", [](World&, GameObject& b, GameObject&) { b.SetActive(false); }, {"B.OnDisable"}, {}},
        {"re-parents under an inactive object",
         [](World&, GameObject& b, GameObject& h) { b.transform().SetParent(&h.transform()); },
         {"B.OnDisable"},
         {}},
        {"destroys",
         [](World& w, GameObject& b, GameObject&) { w.Destroy(&b); },
         {"B.Update", "B.OnDisable", "B.OnDestroy"},
         {}},
        {"toggles", [](World&, GameObject& b, GameObject&) {
             b.SetActive(false);
             b.SetActive(true);
         },
         {"B.OnDisable", "B.OnEnable"},
         {"B.Update"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Calls log;  // outlives the world: its teardown still reports
        World w;
        // Like the fixture's Make, but for this case's own world and log.
        auto make = [&](const char* name, Transform* parent = nullptr, bool active = true) {
            GameObject* go = w.CreateObject(name, parent, active);
            auto* r = go->AddComponent<Recorder>();
            r->calls = &log;
            r->id = name;
            return go;
        };
        GameObject* a = make("A");
        GameObject* b = make("B");
        GameObject* holder = w.CreateObject("Holder", nullptr, false);
        // Gets the Start calls out of the way, so the next frame shows only what the change
        // causes.
        w.Step(1.0 / 60);
        bool done = false;
        a->GetComponent<Recorder>()->onUpdate = [&] {
            // Acts in one frame only; otherwise the next step would clear the log and change B
            // again.
            if (done) return;
            done = true;
            // Clearing in the middle of A's update leaves just the calls that follow the change.
            log.clear();
            test.act(w, *b, *holder);
        };
        w.Step(1.0 / 60);
        Calls mine;
        for (auto& c : log)
            if (c.starts_with("B.")) mine.push_back(c);
        EXPECT_EQ(mine, test.thisFrame);
        log.clear();
        w.Step(1.0 / 60);
        mine.clear();
        for (auto& c : log)
            if (c.starts_with("B.")) mine.push_back(c);
        EXPECT_EQ(mine, test.nextFrame);
    }
}

TEST_F(WorldWalk, AnObjectActivatedDuringUpdateStartsAtTheNextFrame) {
    GameObject* a = Make("A");
    // Created inactive, so its Awake has not run yet and will be recorded when it is switched on.
    GameObject* b = Make("B", nullptr, false);
    Frame();
    a->GetComponent<Recorder>()->onUpdate = [&] { b->SetActive(true); };
    calls.clear();
    Frame();
    // Awake and OnEnable run inside SetActive itself, while Start and the first Update wait for
    // the next frame.
    EXPECT_EQ(calls, (Calls{"A.Update", "B.Awake", "B.OnEnable"}));
    a->GetComponent<Recorder>()->onUpdate = nullptr;
    calls.clear();
    Frame();
    // The pending Start runs before any update of the frame, even that of A, which comes earlier
    // in the list.
    EXPECT_EQ(calls, (Calls{"B.Start", "A.Update", "B.Update"}));
}

TEST_F(WorldWalk, AFrameInsideAFrameIsRefused) {
    GameObject* a = Make("A");
    // Neither 0 nor 1, so the check below also proves that the handler ran.
    int64_t inner = -1;
    a->GetComponent<Recorder>()->onUpdate = [&] {
        AssertCapture misuse;
        world.Step(1.0 / 60);
        // Still 0 during the first frame, because the count has not yet gone up when updates run.
        // A nested frame that ran would have raised it.
        inner = world.time().frameCount;
        EXPECT_EQ(misuse.messages().size(), 1u);
    };
    Frame();
    EXPECT_EQ(inner, 0) << "the nested frame did not run";
    EXPECT_EQ(world.time().frameCount, 1);
}

// --- a locked world ---

TEST_F(WorldWalk, WhileLockedHooksWaitForTheLastLockAndRunForTheNetChange) {
    GameObject* off = Make("Off");
    GameObject* toggled = Make("Toggled");
    GameObject* parent = Make("Parent", nullptr, false);
    GameObject* child = Make("Child", &parent->transform(), false);
    GameObject* moved = Make("Moved");
    GameObject* hidden = world.CreateObject("Hidden", nullptr, false);
    GameObject* host = Make("Host");
    GameObject* disabled = Make("Disabled");
    // Lets the active objects start before recording begins, so no Start call mixes with the hooks
    // under test.
    Frame();
    calls.clear();
    EXPECT_FALSE(world.IsLocked());
    {
        World::Lock lock(world);
        EXPECT_TRUE(world.IsLocked());
        off->SetActive(false);
        // Off and on again leaves no net change, so neither OnDisable nor OnEnable may be
        // delivered for it.
        toggled->SetActive(false);
        toggled->SetActive(true);
        child->SetActive(true);  // asked before its parent: still enabled after it
        parent->SetActive(true);
        // Hidden is inactive, so the move switches Moved off without touching its own flag.
        moved->transform().SetParent(&hidden->transform());
        Add(host, "Added");
        disabled->GetComponent<Recorder>()->SetEnabled(false);
        // Host's own hooks are absent from the list checked after the lock, because its
        // destruction waits for the end of the next frame.
        world.Destroy(host);
        {
            // Locks nest: the end of the inner one must not release the waiting hooks while the
            // outer one still holds.
            World::Lock inner(world);
        }
        EXPECT_TRUE(calls.empty()) << "nothing runs under a lock, not even when an inner one goes";
        EXPECT_FALSE(off->activeSelf()) << "the flags change at once";
        EXPECT_FALSE(moved->activeInHierarchy());
        EXPECT_TRUE(off->GetComponent<Recorder>()->isActiveAndEnabled()) << "the delivered state waits";
    }
    EXPECT_FALSE(world.IsLocked());
    // Parents first, then in the order asked; a toggle that ends where it began runs nothing.
    EXPECT_EQ(calls, (Calls{"Off.OnDisable", "Parent.Awake", "Parent.OnEnable", "Child.Awake",
                            "Child.OnEnable", "Added.Awake", "Added.OnEnable", "Disabled.OnDisable",
                            "Moved.OnDisable"}));
    calls.clear();
    // Although Host was marked for destruction under the lock, it still exists until a frame ends,
    // so a handle can be made from it here.
    Handle<GameObject> dying(host);
    Frame();
    EXPECT_FALSE(dying) << "a destruction asked under a lock completes at the end of the frame";
}

// A stand-in for a physics step: it locks the world while it reports contacts to components.
struct ContactSystem : System {
    World& world;
    // Handles and not pointers, so a listener that no longer exists reads as null and is skipped.
    std::vector<Handle<Component>> listeners;
    std::function<void(Component&)> report;
    std::vector<bool> lockedWhileReporting;
    explicit ContactSystem(World& w) : world(w) {}
    void FixedStep(float) override {
        // Held until FixedStep returns, so changes made by the reports reach the hooks only after
        // the loop has finished.
        World::Lock lock(world);
        for (auto& h : listeners)
            if (Component* c = h.Get()) {
                lockedWhileReporting.push_back(world.IsLocked());
                report(*c);
            }
    }
};

TEST_F(WorldWalk, ASystemThatLocksTheWorldFinishesItsWalkBeforeAnyHookRuns) {
    world.time().fixedDeltaTime = 1.0f / 60;
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    // Runs before the contact system is added, so both objects have started and this frame reports
    // no contact.
    Frame();
    ContactSystem contacts(world);
    world.AddSystem(&contacts);
    contacts.listeners = {a->GetComponent<Recorder>(), b->GetComponent<Recorder>()};
    // Each listener switches the other one's object off, as a handler of a contact might.
    contacts.report = [&](Component& c) {
        // The cast holds because only Recorders are put into listeners.
        calls.push_back(static_cast<Recorder&>(c).id + ".Contact");
        GameObject* other = &c.gameObject() == a ? b : a;
        other->SetActive(false);
    };
    calls.clear();
    world.Step(1.0 / 60);
    EXPECT_EQ(contacts.lockedWhileReporting, (std::vector<bool>{true, true}));
    // A reports first and switches B off, then B switches A off, hence B.OnDisable before
    // A.OnDisable. Without the lock, B's hook would run before B's contact was reported. Fixed
    // steps come before updates, so both objects are inactive by the time Update would be called.
    EXPECT_EQ(calls, (Calls{"A.Contact", "B.Contact", "B.OnDisable", "A.OnDisable"}))
        << "both contacts are reported; the hooks follow, in the order asked, and no update runs after";
}

}  // namespace

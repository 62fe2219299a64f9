/*
 * Checks how a pool produces, hands out, takes back, adopts and forgets instances, and in what
 * order its hooks and events run. The fixture keeps the pool's object inactive while a test queues
 * configurations with Family; Create then activates it, and that is when the configured instances
 * are made. Part reports its hooks to the fixture through g_hooks, and failures are checked
 * through captured log messages. One test mirrors the pool in a plain list and compares the two
 * after each of many random changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/engine.h"
#include "framework/pool.h"

using Framework::Pool;
using Framework::Poolable;

namespace {

// Parts are made by a template callback without access to the fixture, so they find its hook list
// here; null means nobody is listening.
std::vector<std::string>* g_hooks = nullptr;

// Each override passes the call on to Poolable before noting it, so listening in does not cut off
// the base class's own handling.
struct Part : Poolable {
    void OnRegister(Pool* p) override {
        Poolable::OnRegister(p);
        Note("OnRegister");
    }
    void OnProduce(Pool* p) override {
        Poolable::OnProduce(p);
        Note("OnProduce");
    }
    void OnGet() override {
        Poolable::OnGet();
        Note("OnGet");
    }
    void OnReturning() override {
        Poolable::OnReturning();
        Note("OnReturning");
    }
    void OnReturn() override {
        Poolable::OnReturn();
        Note("OnReturn");
    }
    void Note(const char* hook) {
        if (g_hooks) g_hooks->push_back(hook);
    }
};

// A component that the part template does not add, for asking the pool for a type its instance
// lacks.
struct Other : Engine::Component {};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        g_hooks = &hooks;
        root = world.CreateObject("Root");
        world.CreateObject("Slot", &root->transform());
        poolGo = world.CreateObject("Effects", &root->transform(), false);
        pool = poolGo->AddComponent<Pool>();
    }
    // Destroying world may still run hooks on instances. The hooks vector, declared after world,
    // is gone by then, so the pointer is cleared first.
    ~PoolTest() override { g_hooks = nullptr; }
    // Must come before the pool's object is activated, since the configured instances are produced
    // at that moment.
    void Family(const std::string& name, int count, bool growth, std::string parent = "Self", bool group = false) {
        pool->objectsConfigs.push_back({name, &part, count, growth, std::move(parent), group});
    }
    void Create() { poolGo->SetActive(true); }

    Engine::World world;
    Engine::Template part{"Part", true, [](Engine::GameObject& go) { go.AddComponent<Part>(); }};
    Engine::GameObject* root;
    Engine::GameObject* poolGo;
    Pool* pool;
    std::vector<std::string> hooks;
};

TEST_F(PoolTest, AFamilyWithoutGrowthRunsOutAndTheReturnedInstanceComesBackFirst) {
    Family("Spark", 3, false);
    Create();
    EXPECT_EQ(pool->GetProducedCount("Spark"), 3);
    auto* a = pool->Get("Spark");
    auto* b = pool->Get("Spark");
    auto* c = pool->Get("Spark");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->activeSelf());
    Engine::LogCapture log;
    // Without growth an exhausted family answers null and logs an error; it does not make a fourth
    // instance.
    EXPECT_EQ(pool->Get("Spark"), nullptr);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] Not enough instances: \"Spark\""));
    pool->Return(b);
    EXPECT_FALSE(b->activeSelf());
    // b is the only inactive instance, so the pool must find it between two busy ones.
    EXPECT_EQ(pool->Get("Spark"), b);
    EXPECT_TRUE(pool->IsGot("Spark"));
    pool->ReturnAll();
    EXPECT_FALSE(pool->IsGotAny());
}

TEST_F(PoolTest, GrowthAddsOneInstancePerMissingOneAndKeepsThem) {
    Family("Spark", 1, true);
    Create();
    std::vector<Engine::GameObject*> got;
    // The first get takes the instance made on activation; the other three find nothing free and
    // add one each.
    for (int i = 0; i < 4; ++i) got.push_back(pool->Get("Spark"));
    EXPECT_EQ(pool->GetProducedCount("Spark"), 4);
    pool->ReturnAll("Spark");
    // After a full return the gets follow the order in which the instances joined the family, and
    // nothing new is produced.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pool->Get("Spark"), got[i]) << "family order";
    EXPECT_EQ(pool->GetProducedCount("Spark"), 4);
}

TEST_F(PoolTest, HooksAndEventsRunInOrderAndReturnedSubscriptionsLastOneUse) {
    Family("Spark", 1, false);
    std::vector<std::string> events;
    // Subscribed before Create because activation itself raises these events.
    pool->Registered.Subscribe([&](Poolable* p) { events.push_back(p ? "Registered" : "Registered(none)"); });
    pool->Produced.Subscribe([&](Poolable*) { events.push_back("Produced"); });
    Create();
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnRegister", "OnProduce"}));
    EXPECT_EQ(events, (std::vector<std::string>{"Registered", "Produced"}));
    hooks.clear();
    auto* go = pool->Get("Spark");
    auto* p = go->GetComponent<Part>();
    EXPECT_EQ(p->pool.Get(), pool);
    int heard = 0;
    p->Returned.Subscribe([&](Poolable*) { ++heard; });
    // Returning through the instance has the same effect as pool->Return(go), since it knows its
    // pool.
    p->Return();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnGet", "OnReturning", "OnReturn"}));
    // A second use of the same instance: its return must not reach the subscriber from the first
    // use.
    pool->Get("Spark");
    pool->Return(go);
    EXPECT_EQ(heard, 1) << "the subscription ended with its use";
    hooks.clear();
    pool->Return(go);
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnReturning", "OnReturn"})) << "hooks run for a free instance too";
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PoolTest, GetWithReturnPreviousHandsOutTheSameInstanceAndTempParentIsUndone) {
    Family("Spark", 2, false);
    Create();
    Engine::Transform* slot = root->transform().Find("Slot");
    auto* first = pool->Get("Spark", false, slot);
    EXPECT_EQ(first->transform().parent(), slot);
    // The recorded place in the pool, read while the instance is away under Slot, to compare with
    // where it ends up.
    int index = pool->FindInstance(first)->siblingIndex;
    // A second instance is free, so a plain get would hand that one out. With the flag the earlier
    // one is returned first and is then again the first free in family order.
    EXPECT_EQ(pool->Get("Spark", true), first);
    // This get names no parent, so the return's move back under the pool's object stands.
    EXPECT_EQ(first->transform().parent(), &poolGo->transform());
    EXPECT_EQ(first->transform().GetSiblingIndex(), index);
}

TEST_F(PoolTest, TheDestroyingMarkerKeepsPlaceParentAndFlag) {
    Family("Spark", 1, false);
    Create();
    Engine::Transform* slot = root->transform().Find("Slot");
    auto* go = pool->Get("Spark", false, slot);
    // This name is the marker. Return gives the object its family name back and runs both hooks,
    // but neither moves nor deactivates it.
    go->SetName("d");
    hooks.clear();
    pool->Return(go);
    EXPECT_EQ(go->name(), "Spark");
    EXPECT_EQ(go->transform().parent(), slot);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnReturning", "OnReturn"}));
}

TEST_F(PoolTest, ParentsGroupsAndExistingChildren) {
    // Paths start at the pool's own object, so "../Slot" goes up to Root and down to Slot. The
    // path that leads nowhere is logged and does not stop the other families.
    pool->parentsConfigs = {{"Slot", "../Slot"}, {"Lost", "../Missing"}};
    // A quoted parent names an entry of parentsConfigs, while Self and None below are written
    // without quotes.
    Family("InSlot", 1, false, "\"Slot\"");
    Family("Grouped", 2, false, "Self", true);
    Family("Stray", 1, false, "\"Unconfigured\"");
    Family("Top", 1, false, "None");
    // Present before activation, so the pool adopts it and has to produce only one more for a
    // family of two.
    world.CreateObject("Existing", &poolGo->transform())->AddComponent<Part>();
    Family("Existing", 2, false);
    Engine::LogCapture log;
    Create();
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No parent at path: \"../Missing\""));
    EXPECT_TRUE(log.Contains("[Pool \"Effects\"] Register childs: \"InSlot\""));
    EXPECT_EQ(pool->Get("InSlot")->transform().parent()->gameObject().name(), "Slot");
    // With grouping on, the family gets its own node under the pool, named after the family with
    // "(s)" added, and both instances sit there.
    Engine::Transform* group = poolGo->transform().Find("Grouped(s)");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->childCount(), 2u);
    // Index 2 is Stray, the third family added; the pool rewrites the configuration itself.
    EXPECT_EQ(pool->objectsConfigs[2].parent, "Self") << "an unconfigured attachment becomes Self";
    EXPECT_EQ(pool->Get("Top")->transform().parent(), nullptr);
    EXPECT_EQ(pool->GetProducedCount("Existing"), 2) << "the existing child counts toward the family";
}

TEST_F(PoolTest, FailuresAreLoggedAndLeaveThePoolConsistent) {
    Family("Spark", 1, false);
    pool->objectsConfigs.push_back({"Empty", nullptr, 1, true, "Self", false});
    Engine::LogCapture log;
    Create();
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No prefab specified: \"Empty\""));
    EXPECT_EQ(pool->Get("Nope"), nullptr);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No such family: \"Nope\""));
    // The instance is taken out before the component is looked up, so a failed lookup returns null
    // but leaves it busy.
    EXPECT_EQ(pool->Get<Other>("Spark"), nullptr);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No such component \"Other\" on gameobject \"Spark\""));
    EXPECT_TRUE(pool->IsGot("Spark")) << "the instance stays taken";
    auto* stranger = world.CreateObject("Stranger");
    pool->Return(stranger);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No such instance: \"Stranger\""));
    auto* mine = poolGo->transform().Find("Spark");
    ASSERT_NE(mine, nullptr);
    // Registering an instance a second time gives null and an error, and the family keeps its
    // single entry.
    EXPECT_EQ(pool->Register(&mine->gameObject()), nullptr);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] The gameObject is already registered: \"Spark\""));
    EXPECT_TRUE(pool->Unregister(&mine->gameObject()));
    EXPECT_FALSE(mine->gameObject().activeSelf()) << "given back before it is forgotten";
    // The object still exists, as the line above shows, but it no longer counts as produced by the
    // family.
    EXPECT_EQ(pool->GetProducedCount("Spark"), 0);
    EXPECT_FALSE(pool->IsGot("Spark"));
}

TEST_F(PoolTest, DestroyingThePoolGivesBackBusyInstancesWhichGoWithIt) {
    Family("Spark", 1, false);
    Create();
    // Handed out under Root, outside the pool's own subtree, so only being given back can tie its
    // fate to the pool's.
    auto* go = pool->Get("Spark", false, &root->transform());
    // The raw pointer cannot tell whether the object still lives; the handle can be asked after
    // the destruction.
    Engine::Handle<Engine::GameObject> h(go);
    hooks.clear();
    world.Destroy(poolGo);
    world.Step(0.1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnReturning", "OnReturn"}));
    EXPECT_FALSE(h) << "given back under the pool's node, it is destroyed with it";
    // Only Slot remains: the pool's object and the instance are both gone.
    EXPECT_EQ(root->transform().childCount(), 1u);

    // poolGo no longer points to a live object, so this half goes through pool->gameObject(). The
    // new object starts inactive so that the flag and the family are set before it wakes.
    pool = world.CreateObject("Kept", nullptr, false)->AddComponent<Pool>();
    pool->dontReturnOnDestroy = true;
    Family("Spark", 1, false);
    pool->gameObject().SetActive(true);
    Engine::Handle<Engine::GameObject> kept(pool->Get("Spark", false, &root->transform()));
    world.Destroy(&pool->gameObject());
    world.Step(0.1);
    // With the flag set, the busy instance stays under Root, still active, when its pool goes.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->activeSelf());
}

// Whatever order instances come back in, and whoever else moves or shows them meanwhile, a get hands out
// the first inactive instance in registration order (growing when there is none) and a return puts the
// instance back at its recorded place.
TEST_F(PoolTest, GetsFollowFamilyOrderAndReturnsRestorePlacesOverRandomUse) {
    Family("Spark", 6, true);
    Create();
    Engine::Transform* slot = root->transform().Find("Slot");
    struct Known {
        Engine::Handle<Engine::GameObject> go;
        // The sibling index under the pool's object when the instance joined, which a return
        // should restore.
        int place;
    };
    std::vector<Known> family;  // registration order, as the pool should keep it
    for (Engine::Transform* child : poolGo->transform().children())
        family.push_back({&child->gameObject(), child->GetSiblingIndex()});
    std::mt19937 random(11);
    auto any = [&] { return family[random() % family.size()].go.Get(); };
    auto atPlace = [&](const Known& k) {
        // Instances away under Slot shorten the child list, so a recorded place can lie past its
        // end. With place 5 and four children, counting the one just returned, it must be at index
        // 3.
        int last = static_cast<int>(poolGo->transform().childCount()) - 1;
        return k.go->transform().parent() == &poolGo->transform() &&
               k.go->transform().GetSiblingIndex() == std::clamp(k.place, 0, last);
    };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                // Worked out before the get, which activates the instance and would hide the
                // answer.
                auto first = std::find_if(family.begin(), family.end(),
                                          [](const Known& k) { return !k.go->activeSelf(); });
                Engine::GameObject* expected = first == family.end() ? nullptr : first->go.Get();
                // Read before the get: growth appends the new instance here and records that
                // place, even if it is then handed out under Slot.
                int end = static_cast<int>(poolGo->transform().childCount());  // where a new instance goes
                Engine::GameObject* got = pool->Get("Spark", false, random() % 4 == 0 ? slot : nullptr);
                ASSERT_NE(got, nullptr);
                if (expected) {
                    ASSERT_EQ(got, expected);
                } else {
                    // Nothing was free, so the result must be a new object and not one already in
                    // use.
                    ASSERT_TRUE(std::none_of(family.begin(), family.end(),
                                             [&](const Known& k) { return k.go.Get() == got; }));
                    family.push_back({got, end});
                }
                ASSERT_TRUE(got->activeSelf());
                break;
            }
            case 3:
            case 4: {
                // May pick an instance that is already free; returning it must still leave it
                // inactive and at its place.
                Engine::GameObject* go = any();
                pool->Return(go);
                ASSERT_FALSE(go->activeSelf());
                ASSERT_TRUE(atPlace(*std::find_if(family.begin(), family.end(),
                                                  [&](const Known& k) { return k.go.Get() == go; })));
                break;
            }
            // Activation by others makes an instance busy in the pool's eyes, and a busy one moved
            // away must still return to its recorded place.
            case 5:  // someone else shows a free one, or brings a busy one to the front
                if (Engine::GameObject* go = any(); go->activeSelf())
                    go->transform().SetAsFirstSibling();
                else
                    go->SetActive(true);
                break;
            case 6:
                // At least three stay in the family, so any() never divides by zero and front() at
                // the end has an element.
                if (family.size() > 3) {
                    size_t at = random() % family.size();
                    ASSERT_TRUE(pool->Unregister(family[at].go.Get()));
                    family.erase(family.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            default: {
                // Adopted under the family's name as the last child, active about half the time,
                // so it may join the family already busy.
                Engine::GameObject* adopted =
                    world.CreateObject("Spark", &poolGo->transform(), random() % 2 == 0);
                family.push_back({adopted, adopted->transform().GetSiblingIndex()});
                ASSERT_NE(pool->Register(adopted), nullptr);
            }
        }
        // Compares the pool's own list, entry by entry, so a wrong order shows at the step that
        // caused it and not at some later get.
        const auto& list = pool->familyByName.at("Spark").list;
        ASSERT_EQ(list.size(), family.size());
        for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i]->go, family[i].go) << i;
        // Busy means that some member is active, whoever activated it.
        bool busy =
            std::any_of(family.begin(), family.end(), [](const Known& k) { return k.go->activeSelf(); });
        ASSERT_EQ(pool->IsGot("Spark"), busy);
    }
    pool->ReturnAll();
    EXPECT_FALSE(pool->IsGotAny());
    EXPECT_EQ(pool->Get("Spark"), family.front().go.Get());
}

TEST_F(PoolTest, AnInstanceDeactivatedByItsUserIsStillFoundWhenNothingElseIsFree) {
    Family("Spark", 2, false);
    Create();
    auto* a = pool->Get("Spark");
    auto* b = pool->Get("Spark");
    // Switched off without Return, so the pool is not told and has to notice the inactive state on
    // its own.
    b->SetActive(false);
    EXPECT_EQ(pool->Get("Spark"), b) << "inactive means free";
    a->SetActive(false);
    EXPECT_EQ(pool->Get("Spark"), a);
    // Both are active again through the gets above, and the family may not grow.
    EXPECT_EQ(pool->Get("Spark"), nullptr);
}

// An address can be taken again once its object is gone; the pool tells the newcomer from its instance.
TEST_F(PoolTest, ANewObjectAtADestroyedInstancesAddressIsAStranger) {
    Family("Spark", 2, false);
    Create();
    Engine::GameObject* lost = pool->Get("Spark");
    // Kept only for comparison; the object behind it is destroyed below and must not be reached
    // through it.
    const void* address = lost;
    world.Destroy(lost);
    world.Step(0.1);
    Engine::GameObject* twin = nullptr;
    // Reuse of the memory is up to the allocator, so several objects are tried. Those that miss
    // stay under the pool unregistered and are not part of the family.
    for (int i = 0; i < 64 && !twin; ++i) {
        Engine::GameObject* go = world.CreateObject("Spark", &poolGo->transform());
        if (static_cast<const void*>(go) == address) twin = go;
    }
    if (!twin) GTEST_SKIP() << "the allocator gave the destroyed object's memory to nobody";
    // The address equals that of a registered instance, so a match by address alone would wrongly
    // succeed here.
    EXPECT_EQ(pool->FindInstance(twin), nullptr);
    Engine::LogCapture log;
    pool->Return(twin);
    EXPECT_TRUE(log.ContainsError("[Pool \"Effects\"] No such instance: \"Spark\""));
    EXPECT_TRUE(twin->activeSelf()) << "a stranger is left alone";
    EXPECT_FALSE(pool->Unregister(twin));
    Engine::GameObject* other = pool->Get("Spark");
    // The family's second instance is still alive and free, so the loss of the first does not
    // block it.
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, twin);
    EXPECT_EQ(pool->Get("Spark"), nullptr) << "the destroyed instance is neither free nor the newcomer";
    ASSERT_NE(pool->Register(twin), nullptr) << "not taken for the destroyed instance";
    // Once registered, the newcomer can be returned like other instances. It is then the only free
    // one, since the other is still out.
    pool->Return(twin);
    EXPECT_FALSE(twin->activeSelf());
    EXPECT_EQ(pool->Get("Spark"), twin);
}

}  // namespace

// The world's lists of live components keep the order a walk of the whole tree gives, whatever happens
// to the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace Engine;

namespace {

// Signs up as a renderer in its constructor, without being one; the kind only selects which list
// the world keeps it in.
struct Listed : Component {
    Listed() { ListAsLive(LiveKind::Renderer); }
};
// Belongs to no list, so the world's list must not change when one is added or toggled.
struct Unlisted : Component {};

// What a walk of every top-level tree finds: the active and enabled ones, depth first.
std::vector<Component*> Walked(World& world) {
    // This is the slow reference, worked out afresh from the tree on each call and independent of
    // the list that the world maintains.
    std::vector<Component*> out;
    for (Transform* root : world.roots())
        for (Listed* c : root->gameObject().GetComponentsInChildren<Listed>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// Two listed components on one object give the same name twice, so their number is compared but
// not the order between them.
std::vector<std::string> Names(const std::vector<Component*>& list) {
    std::vector<std::string> out;
    for (Component* c : list) out.push_back(c->gameObject().name());
    return out;
}

}  // namespace

TEST(LiveComponents, FollowEnableDisableReparentAndSiblingOrder) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* a1 = world.CreateObject("A1", &a->transform());
    GameObject* a2 = world.CreateObject("A2", &a->transform());
    // The components are added from the back of the tree to the front, so a list kept in order of
    // insertion would fail the first comparison.
    b->AddComponent<Listed>();
    a2->AddComponent<Listed>();
    a2->AddComponent<Unlisted>();
    Listed* a1Listed = a1->AddComponent<Listed>();
    a->AddComponent<Listed>();
    using Order = std::vector<std::string>;
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"A", "A1", "A2", "B"}));
    EXPECT_TRUE(world.Live(LiveKind::Camera).empty());
    a2->transform().SetAsFirstSibling();
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"A", "A2", "A1", "B"}));
    // The whole subtree moves with A, so its entries must now follow those of B.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"B", "A", "A2", "A1"}));
    // One leaves by its own switch and the other through its object. On return they must take
    // their places in the tree again, not the end of the list.
    a1Listed->SetEnabled(false);
    a2->SetActive(false);
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"B", "A"}));
    a2->SetActive(true);
    a1Listed->SetEnabled(true);
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"B", "A", "A2", "A1"}));
    world.Destroy(a);
    // Destruction completes at the end of a frame, hence the step before the list is read.
    world.Step(1.0 / 60);
    EXPECT_EQ(Names(world.Live(LiveKind::Renderer)), (Order{"B"}));
}

// Random changes to a small tree, some while the world is locked: after each, the list is what a walk of
// the tree would find.
TEST(LiveComponents, AgreeWithAWalkOfTheTreeThroughRandomChanges) {
    World world;
    Random random;
    // A fixed seed makes the step number in a failure message enough to find the same change
    // again.
    random.Seed(5);
    std::vector<Handle<GameObject>> objects;
    // Drops handles of dead objects first, then picks one of the rest, or null if none is left. An
    // object marked for destruction can still be picked until a step completes it, and two calls
    // may return the same one.
    auto pick = [&]() -> GameObject* {
        std::erase_if(objects, [](const Handle<GameObject>& h) { return !h; });
        if (objects.empty()) return nullptr;
        return objects[random.Range(0, static_cast<int>(objects.size()))].Get();
    };
    for (int i = 0; i < 12; ++i) {
        GameObject* parent = pick();
        GameObject* go = world.CreateObject("O" + std::to_string(i), parent ? &parent->transform() : nullptr);
        go->AddComponent<Listed>();
        objects.emplace_back(go);
    }
    AssertCapture misuse;  // activating a dying object is refused: the walk then simply finds nothing new
    LogCapture quiet;
    int created = 12;
    for (int step = 0; step < 600; ++step) {
        bool locked = random.Range(0, 4) == 0;
        // Held through a pointer because only about one step in four locks the world, and because
        // the lock must end before the comparison.
        std::unique_ptr<World::Lock> lock;
        if (locked) lock = std::make_unique<World::Lock>(world);
        // Several changes pile up under one lock, so the list has to come out right after all of
        // them together.
        for (int n = locked ? 3 : 1; n > 0; --n) {
            GameObject* go = pick();
            GameObject* other = pick();
            if (!go || !other) break;
            switch (random.Range(0, 9)) {
                case 0: go->SetActive(!go->activeSelf()); break;
                case 1:
                    if (!go->components().empty()) {
                        Component* c = go->components()[random.Range(0, static_cast<int>(go->components().size()))].get();
                        c->SetEnabled(!c->enabled());
                    }
                    break;
                case 2:
                    // An object cannot hang below its own descendant, which would make a loop of
                    // parents.
                    if (!other->transform().IsChildOf(go->transform()) && !go->IsDestroying())
                        go->transform().SetParent(&other->transform(), random.Range(0, 2) == 1);
                    break;
                case 3:
                    if (!go->IsDestroying()) go->transform().SetParent(nullptr);
                    break;
                // The index may be larger than the number of siblings.
                case 4: go->transform().SetSiblingIndex(random.Range(0, 4)); break;
                case 5: go->AddComponent<Listed>(); break;
                case 6: go->AddComponent<Unlisted>(); break;
                case 7: {
                    // Numbering goes on from the first twelve, so names stay unique. One in three
                    // starts inactive and must stay out of the list.
                    GameObject* made = world.CreateObject("O" + std::to_string(created++), &go->transform(),
                                                          random.Range(0, 3) != 0);
                    made->AddComponent<Listed>();
                    objects.emplace_back(made);
                    break;
                }
                case 8:
                    // Together with the outer choice this is one change in 27, against one in 9
                    // that creates an object; each destruction also takes the subtree.
                    if (random.Range(0, 3) == 0) world.Destroy(go);
                    break;
            }
        }
        lock.reset();
        // Stepping only now and then leaves dying objects in the tree through further changes.
        if (random.Range(0, 5) == 0) world.Step(1.0 / 60);
        ASSERT_EQ(Names(world.Live(LiveKind::Renderer)), Names(Walked(world))) << "step " << step;
    }
}

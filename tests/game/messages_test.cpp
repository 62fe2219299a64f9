/*
 * Tests how on-screen messages queue, end and are reused. In the advanced column a new message
 * takes the slot nearest the origin and pushes the rest outwards: targets change at once, while
 * the objects glide there over later frames. Pooled messages leave the column through their
 * Returned event, which has to be subscribed to again for each use. The remaining tests cover a
 * message that its own animation freezes until it is released, and a simpler list that reorders
 * its children as they turn active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "framework/ribbon.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/stopable_message.h"

using Velorin::Message;
using Velorin::OrderedMessagesAdvanced;

namespace {

// A column at the origin (startIndent 10, space 8) and messages of chosen heights, not pooled.
struct ColumnTest : ::testing::Test {
    ColumnTest() {
        columnRt = Engine::RectTransform::Create(world, "Column", nullptr);
        column = columnRt->gameObject().AddComponent<OrderedMessagesAdvanced>();
    }
    Message* Make(const std::string& name, float height) {
        Engine::RectTransform* rt = Engine::RectTransform::Create(world, name, columnRt);
        rt->SetSizeDelta({200, height});
        return rt->gameObject().AddComponent<Message>();
    }
    // The slots by name with their targets; "-" for a gap.
    std::vector<std::string> Column() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < column->Messages().size(); ++i) {
            Engine::RectTransform* rt = column->Messages()[i].Get();
            // A slot whose message was removed holds a null reference and is printed as a gap. The
            // value is the target and not the current position, and the cast drops any fraction.
            out.push_back(rt ? rt->gameObject().name() + "@" + std::to_string(static_cast<int>(column->MessagesCfg()[i].y))
                             : "-");
        }
        return out;
    }
    float Y(Message* m) const { return m->GetComponent<Engine::RectTransform>()->anchoredPosition().y; }

    Engine::World world;
    Engine::RectTransform* columnRt = nullptr;
    OrderedMessagesAdvanced* column = nullptr;
};

using Slots = std::vector<std::string>;

TEST_F(ColumnTest, NewMessagesStackNearestTheOriginAndPushTheOthersAway) {
    Message* a = Make("A", 40);
    column->Add(a, false);
    EXPECT_EQ(Y(a), 30) << "placed at startIndent + half its height";
    EXPECT_EQ(Column(), (Slots{"A@30"}));
    column->Add(Make("B", 30), false);
    // B sits at 10 + 30 / 2 = 25. A follows at 25 + 15 + 8 + 20 = 68, which is its old 30 plus B's
    // 30 and the space of 8.
    EXPECT_EQ(Column(), (Slots{"B@25", "A@68"})) << "A moves away by B's height plus the space";
    column->Add(Make("C", 50), false);
    // C sits at 10 + 25 = 35, B at 35 + 25 + 8 + 15 = 83 and A at 83 + 15 + 8 + 20 = 126.
    EXPECT_EQ(Column(), (Slots{"C@35", "B@83", "A@126"}));

    world.Step(1.0 / 60, 120);
    EXPECT_NEAR(Y(a), 126, 0.01) << "each glides to its slot";
    EXPECT_EQ(a->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 0);
}

TEST_F(ColumnTest, APinnedMessageStaysFirstUntilItIsRemoved) {
    Message* pin = Make("Pin", 20);
    column->Add(pin, true);
    column->Add(Make("M", 20), true);
    EXPECT_EQ(column->PinnedFirst(), pin) << "a second pin does not replace the first";
    column->Add(Make("N", 20), false);
    // The pin keeps 10 + 10 = 20. N goes in right behind it at 20 + 10 + 8 + 10 = 48 and moves M
    // to 76. M was also added as pinned, but counts as an ordinary message because the place was
    // taken.
    EXPECT_EQ(Column(), (Slots{"Pin@20", "N@48", "M@76"}));
    column->Remove(pin);
    EXPECT_EQ(column->PinnedFirst(), nullptr);
    column->Add(Make("O", 20), false);
    // The gap still takes up the pin's height of 20: from O at 20 to N is 10 + 8 + 20 + 8 + 10 =
    // 56, which gives 76.
    EXPECT_EQ(Column(), (Slots{"O@20", "-", "N@76", "M@104"})) << "first again, and the pin's gap stays";
}

TEST_F(ColumnTest, ARemovedMiddleMessageLeavesAGapThatLaterAddsKeep) {
    Message* a = Make("A", 40);
    Message* b = Make("B", 30);
    Message* c = Make("C", 50);
    column->Add(a, false);
    column->Add(b, false);
    column->Add(c, false);
    column->Remove(b);
    EXPECT_EQ(Column(), (Slots{"C@35", "-", "A@126"})) << "no realignment on removal";
    column->Add(Make("D", 10), false);
    // D sits at 10 + 5 = 15, and the others move by its height plus the space, 18: C from 35 to 53
    // and A from 126 to 144. The gap keeps its place in the order.
    EXPECT_EQ(Column(), (Slots{"D@15", "C@53", "-", "A@144"}));
    // Between C and A: C's far half, space, B's 30, space, A's near half.
    EXPECT_EQ(144 - 53, 25 + 8 + 30 + 8 + 20);

    // Only A's own slot is dropped. The gap in front of it stays, although it is now the last
    // entry.
    column->Remove(a);
    EXPECT_EQ(Column(), (Slots{"D@15", "C@53", "-"})) << "the last slot goes with its message";
    world.Step(1.0 / 60, 120);
    EXPECT_NEAR(Y(c), 53, 0.01);
}

// A pool "Messages" with a family "Plasma" of messages that live 0.3 s, and a sender that follows the
// usual pattern: get, set the text, add, remove on the one-use Returned.
TEST(MessagesTest, ASenderMessageLeavesTheColumnWhenItsEffectEnds) {
    Engine::World world;
    Engine::RectTransform* columnRt = Engine::RectTransform::Create(world, "Column", nullptr);
    auto* column = columnRt->gameObject().AddComponent<OrderedMessagesAdvanced>();
    Engine::Template plasma{"Plasma", false, [&](Engine::GameObject& go) {
                                auto* rt = go.AddComponent<Engine::RectTransform>();
                                rt->SetSizeDelta({200, 40});
                                go.AddComponent<Engine::Label>();
                                go.AddComponent<Message>()->minLifeTime = 0.3f;
                            }};
    Engine::GameObject* poolGo = world.CreateObject("Messages", nullptr, false);
    auto* pool = poolGo->AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({"Plasma", &plasma, 2, false, "Self", false});
    poolGo->SetActive(true);

    // Returned drops its subscribers after one use, so each send subscribes again. The text is set
    // before Add, and the handler takes the message out of the column when the pool gets it back.
    auto send = [&](const std::string& text) {
        auto* m = pool->Get<Message>("Plasma", false, &columnRt->transform());
        m->SetText(text);
        column->Add(m, false);
        m->Returned.Subscribe([column](Framework::Poolable* p) { column->Remove(p); });
        return m;
    };
    Message* first = send("+5");
    EXPECT_EQ(first->Text(), "+5");
    world.Step(1.0 / 60, 10);
    send("+7");
    EXPECT_EQ(column->Messages().size(), 2u);
    // The first message is now 25 frames old, about 0.42 s, and past its 0.3 s. The second is 15
    // frames old, 0.25 s, and still alive. The next 15 frames end that one too.
    world.Step(1.0 / 60, 15);
    ASSERT_EQ(column->Messages().size(), 1u) << "the older one ended, and its slot was the last";
    EXPECT_EQ(column->Messages()[0]->GetComponent<Message>()->Text(), "+7");
    world.Step(1.0 / 60, 15);
    EXPECT_TRUE(column->Messages().empty());

    Message* again = send("+9");
    // Getting the same object back is what makes the next check count: a subscription left from
    // its first use would still be attached to it.
    EXPECT_EQ(again, first) << "back in its pool and got again";
    EXPECT_EQ(column->Messages().size(), 1u) << "the earlier use's subscription did not fire again";
}

TEST(MessagesTest, AFrozenStopableMessageStaysUntilItsSpeedIsRestored) {
    Engine::World world;
    Engine::GameObject* go = world.CreateObject("Drift", nullptr, false);
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->length = 1;
    Engine::AnimationEvent stop;
    stop.time = 0.5f;
    stop.functionName = "StopEvent";
    clip->events.push_back(stop);
    go->AddComponent<Engine::Animator>()->AddState("Play", clip);
    auto* message = go->AddComponent<Velorin::StopableMessage>();
    go->SetActive(true);
    int completed = 0;
    message->Play([&] { ++completed; });
    // The clip lasts one second and its event at 0.5 s calls StopEvent, so ten seconds would be
    // far more than enough to finish if the animation were not held.
    world.Step(1.0 / 60, 600);
    EXPECT_EQ(completed, 0) << "frozen half way for ten seconds";
    EXPECT_NEAR(go->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    message->RestoreSpeed();
    // Half a second of the clip is left. 25 frames are about 0.42 s, too few to finish it, and the
    // 10 after that bring it to about 0.58 s, past the end.
    world.Step(1.0 / 60, 25);
    EXPECT_EQ(completed, 0);
    world.Step(1.0 / 60, 10);
    EXPECT_EQ(completed, 1);
}

TEST(MessagesTest, OrderedMessagesMovesAChildThatTurnsActiveToTheEnd) {
    Engine::World world;
    Engine::RectTransform* root = Engine::RectTransform::Create(world, "List", nullptr, false);
    auto* ribbon = root->gameObject().AddComponent<Framework::Ribbon>();
    ribbon->followSiblingOrder = true;
    for (const char* name : {"A", "B", "C"}) {
        // A alone starts active, so the first look has one child to move and the inactive ones
        // keep their order in front.
        Engine::RectTransform* rt = Engine::RectTransform::Create(world, name, root, name[0] == 'A');
        rt->SetSizeDelta({100, 20});
    }
    root->gameObject().AddComponent<Velorin::OrderedMessages>()->ribbon = ribbon;
    root->gameObject().SetActive(true);
    // Reads the order of the children whether they are active or not, so B and C appear in it
    // before they are shown.
    auto order = [&] {
        std::string s;
        for (Engine::Transform* c : root->transform().children()) s += c->gameObject().name();
        return s;
    };
    world.Step(1.0 / 60);
    EXPECT_EQ(order(), "BCA") << "the first look finds A turned on";
    root->transform().Find("C")->gameObject().SetActive(true);
    world.Step(1.0 / 60);
    root->transform().Find("B")->gameObject().SetActive(true);
    world.Step(1.0 / 60);
    // From BCA, turning C on gives BAC, and turning B on then gives ACB. A stepped frame after
    // each change lets the list see them one at a time.
    EXPECT_EQ(order(), "ACB") << "in activation order";
    EXPECT_NEAR(root->rect().height, 10 + 20 + 8 + 20 + 8 + 20 + 10, 0.01) << "the ribbon fits the visible children";
    root->transform().Find("A")->gameObject().SetActive(false);
    // The list compares the active state from one frame to the next and does not hear about the
    // switches themselves. Had it noticed this one, A would have moved to the end and the order
    // would be CBA.
    root->transform().Find("A")->gameObject().SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(order(), "ACB") << "a change that is undone within a frame goes unseen";
}

}  // namespace

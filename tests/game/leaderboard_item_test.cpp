/*
 * Takes a leaderboard row from a pool, fills it from a leader parsed out of JSON and compares the
 * label texts. It then switches the row's alternate look and fires the button's click event. The
 * click has no visible result here, so the captured log is what shows that it reached the right
 * profile.
 */
#include "game/online/leaderboard_item.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/button.h"
#include "framework/pool.h"

namespace {

// A row of an older board, from a pool as a list takes it.
TEST(LeaderboardItemTest, ARowShowsItsLeaderAlternatesItsLookAndOpensTheProfile) {
    Engine::World world;
    Engine::Template row{"Row", true, [](Engine::GameObject& go) {
                             auto* rt = go.AddComponent<Engine::RectTransform>();
                             go.AddComponent<Framework::Button>();
                             auto* item = go.AddComponent<Velorin::LeaderboardItem>();
                             // The helper captures rt by reference, which holds because it is
                             // called only while the template is being built. Each label gets its
                             // own child object under the row.
                             auto label = [&](const char* name) {
                                 return Engine::RectTransform::Create(go.world(), name, rt)->gameObject().AddComponent<Engine::Label>();
                             };
                             item->placeLabel = label("Place");
                             item->nicknameLabel = label("Nickname");
                             item->scoreLabel = label("Score");
                             item->timeLabel = label("Time");
                         }};
    auto* poolGo = world.CreateObject("List", nullptr, false);
    auto* pool = poolGo->AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({"Row", &row, 1, false, "Self", false});
    poolGo->SetActive(true);
    auto* item = pool->Get<Velorin::LeaderboardItem>("Row");
    ASSERT_NE(item, nullptr);

    // The capture has to exist before the click at the end, as that is the message it must catch.
    Engine::LogCapture log;
    Velorin::Data::ReadReport report;
    auto leader = Velorin::Data::ReadLeaderData(R"({"pid": "p9", "co": "NO", "n": "Nova", "s": 420, "t": 62.5})", report);
    // Reading can fail and give no leader, so this stops the test before the result is
    // dereferenced.
    ASSERT_TRUE(leader);
    // The index counts from 0 and the place shown from 1, so 4 becomes "5". The time of 62.5 s is
    // one whole minute and 2.5 s, written as 1:02.50. The sprite tags in front of the score and
    // the time are part of the label text.
    item->Init(nullptr, 4, *leader);
    EXPECT_EQ(item->placeLabel->text, "5");
    EXPECT_EQ(item->nicknameLabel->text, "Nova");
    EXPECT_EQ(item->scoreLabel->text, "<sprite=\"Plasma\" index=0>420");
    EXPECT_EQ(item->timeLabel->text, "<sprite=\"Time\" index=0>1:02.50");
    EXPECT_FALSE(item->you) << "nobody is signed in";
    // The even look is an alternate style name on the button, so a reused row has to be told again
    // when its position changes.
    item->SetEven(true);
    EXPECT_EQ(item->button->Alt(), "Even");
    item->SetEven(false);
    EXPECT_EQ(item->button->Alt(), "");
    // Raising the event directly stands in for a press, without any pointer input. The log line
    // carries the leader's pid and not the nickname.
    item->button->Clicked.Invoke(item->button.Get());
    EXPECT_TRUE(log.Contains("[LeaderboardItem] Open profile of p9"));
}

}  // namespace

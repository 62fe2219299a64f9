// Platform readers of JSON from outside refuse documents nested deeper than the limit, as answers and
// error lines, never by running out of memory or stack.
#include <gtest/gtest.h>

#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/resources.h"
#include "platform/cloud/embedded_database.h"
#include "platform/localization.h"

namespace {

// The depth counts the arrays around the inner text: Nested(2) is [[1]].
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonNestingTest, TheDatabaseRefusesTooDeepValuesAndKeepsWhatItHad) {
    Engine::MainThreadQueue queue;
    Platform::EmbeddedDatabase db{queue};
    db.SetValue("players/p", R"({"n": "Nova"})");
    // The first two cases sit on either side of the limit. The third is a million brackets that
    // never close: no reader could accept it, but one that went a level deeper for each bracket
    // could run out of stack.
    struct Case {
        std::string json;
        bool accepted;
    } cases[] = {{Nested(Engine::kJsonMaxDepth), true}, {Nested(Engine::kJsonMaxDepth + 1), false},
                 {std::string(1000000, '['), false}};
    for (const Case& c : cases) {
        // Made anew for each case, so a callback that never ran leaves an empty optional, which
        // equals neither status.
        std::optional<Platform::TaskStatus> set, transaction;
        db.SetValue("players/deep", c.json, [&](const auto& a) { set = a.status; });
        // The transaction ignores the old value and returns the same text, so both ways of writing
        // are held to one limit.
        db.RunTransaction("players/other", [&](const std::string&) { return std::optional<std::string>(c.json); },
                          [&](const auto& a) { transaction = a.status; });
        queue.Drain();
        auto expected = c.accepted ? Platform::TaskStatus::Succeeded : Platform::TaskStatus::Faulted;
        EXPECT_EQ(set, expected) << c.json.size();
        EXPECT_EQ(transaction, expected) << c.json.size();
    }
    // Written before the refused values and still whole after them.
    EXPECT_EQ(db.Dump("players/p"), R"({"n":"Nova"})");
}

TEST(JsonNestingTest, ALanguageTableNestedTooDeepIsReportedNotRead) {
    Engine::Resources resources;
    // A usable entry lies at the bottom, so only the depth stands between it and the reader.
    resources.RegisterText("localization/languages.json", Nested(100000, R"({"code":"en"})"));
    resources.RegisterText("localization/en.json", "{\"Play\": " + Nested(1000) + "}");
    Platform::Localization localization(resources);
    Engine::LogCapture log;
    EXPECT_FALSE(localization.Load());
    EXPECT_TRUE(log.ContainsError("[Localization] No languages in \"localization/languages.json\""));
    EXPECT_TRUE(log.ContainsError("[Localization] The table of \"en\" is not a JSON object"));
}

}  // namespace

/*
 * Checks how Localization loads its list of languages and their tables, switches between them and
 * looks up terms. Most tests register small tables as text in a Resources object, call Load, which
 * starts in English, and then switch with SetCurrentLanguage. A lookup tries the current language,
 * then English, and at last gives back the term itself. A switch that fails leaves the language,
 * its texts and the event untouched, and the log captures show what is reported.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "platform/localization.h"

using Platform::Localization;

namespace {
// The two tables overlap only in part: T_2 is English only and T_3 French only. The language xx is
// listed with neither a name nor a table, so its code has to serve as its name and switching to it
// fails.
Engine::Resources Tables() {
    Engine::Resources r;
    r.RegisterText("localization/languages.json",
                   R"([{"code":"en","name":"English"},{"code":"fr","name":"Français"},{"code":"xx"}])");
    r.RegisterText("localization/en.json", R"({"Tips/T_1":"One","Tips/T_2":"Two","Play":"Play","Other/A":"a"})");
    r.RegisterText("localization/fr.json", R"({"Tips/T_1":"Un","Tips/T_3":"Trois","Play":"Jouer"})");
    return r;
}
}  // namespace

TEST(LocalizationTest, TermsFallBackToEnglishAndCategoriesUniteBothTables) {
    Engine::Resources resources = Tables();
    Localization l(resources);
    ASSERT_TRUE(l.Load());
    EXPECT_EQ(l.CurrentLanguageCode(), "en");
    EXPECT_EQ(l.Translate("Play"), "Play");
    int changed = 0;
    l.LanguageChanged.Subscribe([&] { ++changed; });
    ASSERT_TRUE(l.SetCurrentLanguage("fr"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(l.CurrentLanguage(), "Français");
    EXPECT_EQ(l.Translate("Play"), "Jouer");
    EXPECT_EQ(l.Translate("Tips/T_2"), "Two") << "English fills the gaps";
    EXPECT_EQ(l.Translate("Missing/Term"), "Missing/Term");
    // GetTranslation comes back empty where Translate shows the term, so a caller can tell a
    // missing text from a real one.
    EXPECT_FALSE(l.GetTranslation("Missing/Term"));
    // T_1 is in both tables but listed once; Other/A and Play are outside the category.
    EXPECT_EQ(l.GetTermsList("Tips"), (std::vector<std::string>{"Tips/T_1", "Tips/T_2", "Tips/T_3"}));
    EXPECT_EQ(l.LanguageName("xx"), "xx");
    Engine::LogCapture log;
    EXPECT_FALSE(l.SetCurrentLanguage("de"));
    EXPECT_TRUE(log.ContainsError("Unknown language \"de\""));
    EXPECT_FALSE(l.SetCurrentLanguage("xx")) << "listed but without a table";
    EXPECT_EQ(l.CurrentLanguageCode(), "fr");
}

TEST(LocalizationTest, TheShippedEnglishTableHasTips) {
    Engine::Resources resources;
    resources.SetAssetRoot(VELORIN_ASSETS_DIR);
    Localization l(resources);
    ASSERT_TRUE(l.Load());
    // Reads the real assets, so an edit to that table can break this test: it needs at least 4
    // tips and exactly 20 nicknames.
    EXPECT_GE(l.GetTermsList("Tips").size(), 4u);
    EXPECT_EQ(l.GetTermsList("Nicknames").size(), 20u);
}

namespace {
// The German table is passed as raw text and not as parsed values, so that a test can hand in a
// broken one.
Engine::Resources WithGerman(const std::string& german) {
    Engine::Resources r;
    r.RegisterText("localization/languages.json", R"([{"code":"en","name":"English"},{"code":"de","name":"German"}])");
    r.RegisterText("localization/en.json", R"({"Play":"Play","Pause/Title":"Pause","Only/English":"Only here"})");
    r.RegisterText("localization/de.json", german);
    return r;
}
}  // namespace

TEST(LocalizationTest, ATermTheLanguageLacksShowsItsEnglishTextAndIsNamedOnce) {
    Engine::Resources resources = WithGerman(R"({"Play":"Spielen","Pause/Title":"Pause"})");
    Localization l(resources);
    ASSERT_TRUE(l.Load());
    ASSERT_TRUE(l.SetCurrentLanguage("de"));
    // Starts after the switch, so only the lines that the lookups write are counted.
    Engine::LogCapture log;
    EXPECT_EQ(l.Translate("Only/English"), "Only here");
    EXPECT_EQ(l.Translate("Only/English"), "Only here");
    EXPECT_EQ(log.Count("No \"de\" text for the term \"Only/English\": the English one is shown"), 1);
    EXPECT_EQ(l.Translate("Nowhere/Term"), "Nowhere/Term");
    EXPECT_TRUE(log.ContainsError("[Localization] No text for the term \"Nowhere/Term\""));
    EXPECT_TRUE(l.HasTerm("Only/English"));
    EXPECT_FALSE(l.HasTerm("Nowhere/Term"));
    // The one line comes from Translate above; the HasTerm call for the same term adds none.
    EXPECT_EQ(log.Count("Nowhere/Term"), 1) << "asking quietly says nothing";
}

TEST(LocalizationTest, AnUnusableTableIsRefusedWithItsReasonAndTheLanguageInForceStays) {
    // An expected line that ends in a colon and a space belongs to a table that cannot be parsed,
    // where the reason follows. The array parses well but is no object, so its line has no such
    // ending.
    const struct {
        const char* what;
        // For "too large" the text alone fills kMaxTableBytes, and the 12 characters around it
        // push the table over the limit.
        std::string table;
        const char* line;
    } cases[] = {
        {"not JSON", "{\"Play\": \"Spie", "[Localization] The table of \"de\" is not a JSON object: "},
        {"an array", "[\"Spielen\"]", "[Localization] The table of \"de\" is not a JSON object"},
        {"invalid UTF-8", "{\"Play\": \"Spi\xff\xfe\"}", "[Localization] The table of \"de\" is not a JSON object: "},
        {"too large", "{\"Play\": \"" + std::string(Localization::kMaxTableBytes, 'x') + "\"}",
         "[Localization] The table of \"de\" is too large"},
        {"empty", "", "[Localization] The table of \"de\" is not a JSON object: "},
    };
    // Each case gets its own resources and Localization, so that no table or language carries over
    // from the one before.
    for (const auto& c : cases) {
        Engine::Resources resources = WithGerman(c.table);
        Localization l(resources);
        ASSERT_TRUE(l.Load());
        int changed = 0;
        l.LanguageChanged.Subscribe([&] { ++changed; });
        Engine::LogCapture log;
        EXPECT_FALSE(l.SetCurrentLanguage("de")) << c.what;
        EXPECT_TRUE(log.ContainsError(c.line)) << c.what;
        EXPECT_EQ(l.CurrentLanguageCode(), "en") << c.what;
        EXPECT_EQ(l.Translate("Play"), "Play") << c.what;
        EXPECT_EQ(changed, 0) << c.what;
    }
}

TEST(LocalizationTest, ValuesThatAreNotTextsAreSkippedAndTheRestOfTheTableIsUsed) {
    Engine::Resources resources = WithGerman(R"({"Play":"Spielen","Pause/Title":7,"Only/English":{"a":1}})");
    Localization l(resources);
    ASSERT_TRUE(l.Load());
    // Has to be in place before the switch, because the skipped terms are reported while the table
    // is taken in.
    Engine::LogCapture log;
    ASSERT_TRUE(l.SetCurrentLanguage("de"));
    EXPECT_TRUE(log.ContainsError("[Localization] The term \"Pause/Title\" of \"de\" is not a text: it is skipped"));
    EXPECT_TRUE(log.ContainsError("[Localization] The term \"Only/English\" of \"de\" is not a text: it is skipped"));
    EXPECT_EQ(l.Translate("Play"), "Spielen");
    // A skipped value counts as missing, so the lookup falls back as it does for a term the table
    // lacks.
    EXPECT_EQ(l.Translate("Pause/Title"), "Pause") << "English in its place";
}

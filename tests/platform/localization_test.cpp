#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "platform/localization.h"

using Platform::Localization;

namespace {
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
    EXPECT_FALSE(l.GetTranslation("Missing/Term"));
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
    EXPECT_GE(l.GetTermsList("Tips").size(), 4u);
    EXPECT_EQ(l.GetTermsList("Nicknames").size(), 20u);
}

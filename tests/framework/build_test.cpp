/*
 * Loads one good settings text into a Build component, then feeds the same component a series of
 * bad ones, so each failure is checked against values the good load left behind. The order
 * matters: without the first load there would be no 57 to find intact.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "framework/build.h"

TEST(BuildTest, SettingsFileFillsTheFieldsAndBadFilesLeaveThemAlone) {
    Engine::World world;
    auto* build = world.CreateObject("Build")->AddComponent<Build>();
    std::string error;
    ASSERT_TRUE(build->LoadSettings(R"({"appVersion":"1.4.2","buildNumber":57,"updateVersion":9000000000,
        "balanceIndex":3,"currentConfig":"Prod","extra":{"ignored":true},
        "online":{"webClientId":"client-7","devIdentityFolder":"dev","countryLookupUrl":"https://look.up/"},
        "configurations":[{"name":"Dev","editorDatabaseUrl":"http://dev"},{"name":"Prod","editorDatabaseUrl":"http://prod"}]})",
                                    error))
        << error;
    // 9000000000 does not fit in 32 bits, so the update version has to be held in a wider type to
    // print unchanged.
    EXPECT_EQ(build->FullVersion(), "v1.4.2 b57 u9000000000 bi3");
    EXPECT_EQ(build->webClientId, "client-7");
    EXPECT_EQ(build->devIdentityFolder, "dev");
    EXPECT_EQ(build->countryLookupUrl, "https://look.up/");
    ASSERT_NE(build->GetCurrentConfiguration(), nullptr);
    EXPECT_EQ(build->GetCurrentConfiguration()->editorDatabaseUrl, "http://prod");

    struct Case {
        const char* text;
        const char* reason;
    };
    // In the first case the parser takes the n as the start of a literal and gives up at the o,
    // the third character, hence column 3 and offset 2 counted from zero.
    for (const Case& c : {Case{"{not json", "not valid JSON: syntax error while parsing object key - invalid literal; last read: '{no'; "
                                            "expected string literal at line 1, column 3 (byte offset 2)"}, Case{"[1,2]", "not a JSON object"},
                          Case{R"({"buildNumber":"many"})", "\"buildNumber\" has the wrong type"},
                          Case{R"({"configurations":{}})", "\"configurations\" is not a list"},
                          Case{R"({"configurations":[3]})", "a configuration is not an object"},
                          Case{R"({"online":"yes"})", "\"online\" is not an object"},
                          Case{R"({"online":{"webClientId":5}})", "\"online.webClientId\" has the wrong type"}}) {
        error.clear();
        EXPECT_FALSE(build->LoadSettings(c.text, error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
        EXPECT_EQ(build->buildNumber, 57) << "fields untouched after " << c.text;
    }
    // A name that matches no loaded configuration gives null, so callers must check the result.
    build->currentConfig = "Missing";
    EXPECT_EQ(build->GetCurrentConfiguration(), nullptr);
}

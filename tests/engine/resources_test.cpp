/*
 * Checks the loading of registered templates and text files, and settings that are kept on disk.
 * Files are written below temporary folders, which a test that runs to its end removes again.
 * Refused paths and damaged files show up both in the returned values and as logged errors, so a
 * log capture is opened before the call that provokes them.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/engine.h"

using namespace Engine;

TEST(ResourcesTest, TemplateLoadsCompleteOnTheNextFrame) {
    World world;
    world.resources().Register("Prefabs/Box", Template{"Box", false, {}});
    auto found = world.resources().LoadAsync("Prefabs/Box");
    // An unknown name still completes, on the same step and with a null result, so isDone alone
    // does not mean that something was found.
    auto missing = world.resources().LoadAsync("Prefabs/Nothing");
    EXPECT_FALSE(found->isDone);
    world.Step(0.1);
    ASSERT_TRUE(found->isDone);
    ASSERT_NE(found->result, nullptr);
    EXPECT_EQ(found->result->name, "Box");
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->result, nullptr);
}

TEST(ResourcesTest, TextAssetsStayInsideTheirRoot) {
    auto root = Testing::TempDir("resources");
    std::filesystem::create_directories(root / "a");
    std::ofstream(root / "a" / "t.json") << "{}";
    Resources r;
    r.SetAssetRoot(root);
    EXPECT_EQ(r.LoadText("a/t.json").value_or("?"), "{}");
    LogCapture capture;
    // The third path enters a and then climbs two levels, so it ends above the root although it
    // starts inside it.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../../x", ""}) EXPECT_FALSE(r.LoadText(bad)) << bad;
    EXPECT_TRUE(capture.ContainsError("Refused asset path"));
    r.RegisterText("inline", "hi");
    EXPECT_EQ(*r.LoadText("inline"), "hi");
    std::filesystem::remove_all(root);
}

TEST(SettingsTest, SurviveASaveAndIgnoreADamagedFile) {
    auto file = Testing::TempDir("settings") / "settings_test.json";
    {
        Settings s(file);
        s.SetInt("lives", 5);
        s.SetFloat("volume", 0.25);
        s.SetString("name", "Nova");
        ASSERT_TRUE(s.Save());
    }
    // The first object is gone by now, so the values are read through a fresh one.
    Settings again(file);
    EXPECT_EQ(again.GetInt("lives"), 5);
    EXPECT_DOUBLE_EQ(again.GetFloat("volume"), 0.25);
    EXPECT_EQ(again.GetString("name"), "Nova");
    EXPECT_EQ(again.GetInt("name", -1), -1) << "a key of another kind reads as the fallback";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is opened again.
    std::ofstream(file) << "{not json";
    LogCapture capture;
    Settings damaged(file);
    EXPECT_FALSE(damaged.HasKey("lives"));
    EXPECT_TRUE(capture.ContainsError("damaged settings file"));
    std::filesystem::remove(file);
}

TEST(SettingsTest, TheSharedSettingsLiveInTheDataFolderInForce) {
    auto base = Testing::TempDir("shared_settings");
    Engine::SetPersistentDataPath(base / "first");
    Settings::Shared().SetInt("runs", 3);
    ASSERT_TRUE(Settings::Shared().Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "first" / "settings.json"));

    Engine::SetPersistentDataPath(base / "second");
    EXPECT_FALSE(Settings::Shared().HasKey("runs")) << "a new folder starts empty";
    Settings::Shared().SetString("name", "Nova");
    ASSERT_TRUE(Settings::Shared().Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "second" / "settings.json"));

    Engine::SetPersistentDataPath(base / "first");
    EXPECT_EQ(Settings::Shared().GetInt("runs"), 3) << "and the first one is read again";
    // The data path is shared by the whole process, so it is reset before the folders below it are
    // deleted.
    Engine::SetPersistentDataPath({});
    std::filesystem::remove_all(base);
}

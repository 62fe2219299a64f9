#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "data_support.h"
#include "engine/log.h"
#include "game/progress/crypto.h"
#include "game/progress/player_cache.h"

namespace {

using namespace Velorin;

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::UseTestKey(); }
    std::filesystem::path File() const { return dir.path() / "Player_Main"; }
    void WriteFile(const std::string& text) const { Testing::WriteAll(File(), text); }
    // The file's JSON, deciphered the way a save writes it.
    std::string SavedJson() const { return Crypto::AESDecryption_Unicode(Testing::ReadAll(File())).value_or("?"); }

    Testing::TempDataDir dir{"cache"};
};

const char* const kProfileJson =
    R"({"musicOn":false,"rateState":2,"rateShown":3,"saleTotalScore":123456789012,
        "playerData":{"n":"Nova","ts":9000000000,"tt":12.5,"g":40,"cm":{"m1":{"s":77,"t":31.25,"bfi":2}},
                      "b":"\u0001\u0015\u0016\u0019","e":"\u0001\u0015","dc":{"g":1,"s":2,"b":3,"up":"2026-01-02"}}})";

TEST_F(CacheTest, ThePlayerFileIsNamedAfterThePlayerAndLivesInTheDataFolder) {
    PlayerCache cache("Main");
    EXPECT_EQ(cache.Filename, "Player_Main");
    EXPECT_EQ(cache.DirectoryPath, dir.path().string());
    EXPECT_EQ(cache.Filepath, File().string());
    ASSERT_FALSE(cache.IsEmpty()) << "without a file the cache holds a default profile";
    EXPECT_TRUE(cache.Get()->musicOn);
    EXPECT_EQ(cache.Get()->playerData, nullptr);
    EXPECT_FALSE(std::filesystem::exists(File())) << "creating the default writes nothing";
}

TEST_F(CacheTest, EveryFormOfTheFileReads) {
    struct Case {
        const char* name;
        std::string fileText;
    } cases[] = {
        {"plain JSON", kProfileJson},
        {"UTF-8 form", *Crypto::AESEncryption_Unicode(kProfileJson)},
        {"ASCII form", *Crypto::AESEncryption(kProfileJson)},
    };
    for (const Case& c : cases) {
        WriteFile(c.fileText);
        PlayerCache cache("Main");
        auto p = cache.Get();
        ASSERT_TRUE(p && p->playerData) << c.name;
        EXPECT_FALSE(p->musicOn) << c.name;
        EXPECT_EQ(p->rateState, RateState::Later) << c.name;
        EXPECT_EQ(p->saleTotalScore, 123456789012) << c.name;
        EXPECT_EQ(p->playerData->totalScore, 9000000000) << c.name;
        EXPECT_EQ(p->playerData->completedMissions.at("m1").score, 77) << c.name;
        EXPECT_EQ(p->playerData->bought, (std::u16string{1, 21, 22, 25})) << c.name;
        EXPECT_EQ(p->playerData->dailyCups->updated, "2026-01-02") << c.name;
    }
}

TEST_F(CacheTest, OwnedOffersSurviveASaveAndALoad) {
    {
        PlayerCache cache("Main");
        cache.Get()->playerData = std::make_shared<Data::PlayerData>();
        cache.Get()->playerData->bought = std::u16string{1, 21, 22, 25};
        cache.Get()->playerData->equiped = std::u16string{1, 21};
        ASSERT_TRUE(cache.Save());
    }
    EXPECT_NE(SavedJson().find(R"("b":"\u0001\u0015\u0016\u0019")"), std::string::npos) << SavedJson();
    PlayerCache again("Main");
    EXPECT_EQ(again.Get()->playerData->bought, (std::u16string{1, 21, 22, 25}));
    EXPECT_EQ(again.Get()->playerData->equiped, (std::u16string{1, 21}));
}

TEST_F(CacheTest, ANullRecordIsLeftOutAndReadsBackAsNull) {
    PlayerCache cache("Main");
    cache.Get()->stickOn = false;
    ASSERT_TRUE(cache.Save());
    EXPECT_EQ(SavedJson().find("playerData"), std::string::npos) << SavedJson();
    PlayerCache again("Main");
    EXPECT_EQ(again.Get()->playerData, nullptr);
    EXPECT_FALSE(again.Get()->stickOn);
}

TEST_F(CacheTest, ARecordWithoutCupsReadsWithTheirDefault) {
    WriteFile(R"({"playerData":{"n":"Nova","g":5}})");
    PlayerCache cache("Main");
    EXPECT_FALSE(cache.Get()->playerData->dailyCups);
    EXPECT_EQ(cache.Get()->playerData->gems, 5);
    EXPECT_EQ(cache.Get()->playerData->facebook, std::nullopt);
}

TEST_F(CacheTest, AnOlderAsciiFileIsReadThroughItsFallbackAndWrittenBackInTheUtf8Form) {
    // Bytes that are not UTF-8 only read in the ASCII form, where they become '?'.
    WriteFile(*Crypto::AESEncryption_Unicode(R"({"playerData":{"n":"Ren)" "\xE9" R"("}})"));
    ASSERT_FALSE(Crypto::AESDecryption_Unicode(Testing::ReadAll(File())));
    PlayerCache cache("Main");
    EXPECT_EQ(cache.Get()->playerData->nickname, "Ren?");
    ASSERT_TRUE(cache.Save());
    EXPECT_NE(SavedJson().find(R"("n":"Ren?")"), std::string::npos) << "the UTF-8 form now reads it";
}

TEST_F(CacheTest, AnEmptyFileLoadsAsEmpty) {
    WriteFile("");
    Cache<PlayerProfile> cache("Player_Main");
    EXPECT_TRUE(cache.IsEmpty());
    cache.CreateDefault();
    EXPECT_FALSE(cache.Load());
    EXPECT_TRUE(cache.IsEmpty());
    PlayerCache player("Main");
    EXPECT_FALSE(player.IsEmpty());
}

TEST_F(CacheTest, SavingAnEmptyCacheWritesNothing) {
    WriteFile(kProfileJson);
    Cache<PlayerProfile> cache("Player_Main");
    cache.profile = nullptr;
    EXPECT_FALSE(cache.Save());
    EXPECT_EQ(Testing::ReadAll(File()), kProfileJson);
}

TEST_F(CacheTest, ClearDeletesTheFileAndEmptiesTheCache) {
    PlayerCache cache("Main");
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty()) << "without a file only the cache empties";
    cache.CreateDefault();
    ASSERT_TRUE(cache.Save());
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(CacheTest, AFileThatCannotBeReadIsKeptAsideAndTheCacheStartsEmpty) {
    std::string otherKey = *Crypto::AESEncryption_Unicode(kProfileJson);
    otherKey[5] = otherKey[5] == 'A' ? 'B' : 'A';  // a damaged block: wrong padding or not JSON
    const std::string cases[] = {
        "this is not a profile",
        otherKey,
        "[1,2,3]",
        R"({"musicOn":"yes"})",
        R"({"playerData":{"cm":{"m1":5}}})",
        "null",
        "   ",
    };
    for (const std::string& text : cases) {
        WriteFile(text);
        Engine::LogCapture log;
        Cache<PlayerProfile> cache("Player_Main");
        EXPECT_TRUE(cache.IsEmpty()) << text;
        EXPECT_FALSE(std::filesystem::exists(File())) << text;
        EXPECT_EQ(Testing::ReadAll(cache.AsidePath()), text) << "kept for support";
        EXPECT_EQ(log.TextsStartingWith("[Cache] \"" + File().string() + "\" cannot be read").size(), 1u) << text;
        EXPECT_TRUE(log.ContainsError("moved aside to")) << text;
        PlayerCache player("Main");
        EXPECT_FALSE(player.IsEmpty()) << "the start-up gets a fresh profile";
    }
}

TEST_F(CacheTest, ASaveCutShortLeavesThePreviousFileReadable) {
    {
        PlayerCache cache("Main");
        cache.Get()->rateShown = 1;
        ASSERT_TRUE(cache.Save());
    }
    std::string before = Testing::ReadAll(File());
    // A child process saves a much larger profile with a file-size limit, so its write is cut short.
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(before.size() + 64), static_cast<rlim_t>(before.size() + 64)};
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerCache cache("Main");
        cache.Get()->rateShown = 2;
        cache.Get()->playerData = std::make_shared<Data::PlayerData>();
        cache.Get()->playerData->nickname = std::string(100000, 'n');
        _exit(cache.Save() ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the child's save reports the failure";
    EXPECT_EQ(Testing::ReadAll(File()), before);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
    PlayerCache cache("Main");
    EXPECT_EQ(cache.Get()->rateShown, 1);
}

TEST_F(CacheTest, AFailedSaveKeepsTheOldFileAndTheNextSaveTriesAgain) {
    PlayerCache cache("Main");
    cache.Get()->rateShown = 1;
    ASSERT_TRUE(cache.Save());
    std::string before = Testing::ReadAll(File());
    std::filesystem::create_directory(File().string() + ".tmp");  // the temporary file cannot be made
    cache.Get()->rateShown = 2;
    Engine::LogCapture log;
    EXPECT_FALSE(cache.Save());
    EXPECT_TRUE(log.ContainsError("[Cache] Cannot write"));
    EXPECT_EQ(Testing::ReadAll(File()), before);
    EXPECT_EQ(cache.Get()->rateShown, 2) << "the profile in memory stays as it is";
    std::filesystem::remove(File().string() + ".tmp");
    EXPECT_TRUE(cache.Save());
    EXPECT_EQ(PlayerCache("Main").Get()->rateShown, 2);
}

TEST_F(CacheTest, ATemporaryFileLeftByACrashIsIgnored) {
    PlayerCache cache("Main");
    cache.Get()->rateShown = 4;
    ASSERT_TRUE(cache.Save());
    Testing::WriteAll(File().string() + ".tmp", "half a sav");
    EXPECT_EQ(PlayerCache("Main").Get()->rateShown, 4);
    EXPECT_TRUE(cache.Save());
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
}

}  // namespace

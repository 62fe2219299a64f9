/*
 * Runs the profile cache against real files: a test puts bytes at the player's path, builds a
 * cache, which loads in its constructor, and then looks at the profile in memory, the folder and
 * the log. A bare Cache stays empty when nothing can be loaded, while PlayerCache fills the gap
 * with a default profile. The fixture sets the persistent data folder first, because a cache takes
 * its path from there. Later tests limit file sizes and fork processes, so that saves are cut
 * short or collide.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>

#include "data_support.h"
#include "engine/log.h"
#include "game/progress/crypto.h"
#include "game/progress/player_cache.h"

namespace {

using namespace Velorin;

class CacheTest : public ::testing::Test {
protected:
    // PlayerCache adds the "Player_" prefix to "Main" itself; tests that build a bare Cache must
    // pass the whole "Player_Main" to reach this same file.
    std::filesystem::path File() const { return dir.path() / "Player_Main"; }
    void WriteFile(const std::string& text) const { Testing::WriteAll(File(), text); }
    // The file's JSON, deciphered the way a save writes it.
    std::string SavedJson() const { return crypto.AESDecryption_Unicode(Testing::ReadAll(File())).value_or("?"); }
    // Names in the data folder that start with the prefix, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        // rfind from position 0 can match at the very start alone, which makes it a prefix test;
        // "Player_Main" therefore also finds "Player_Main.tmp" and "Player_Main.damaged-2".
        for (auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Crypto crypto = Testing::TestCrypto();
    Testing::TempDataDir dir{"cache"};
};

// Writes past this many bytes fail with EFBIG while alive (the signal that would end the process is ignored).
class FileSizeLimit {
public:
    // Lowers the soft limit and keeps the hard one, so that the destructor may raise it again
    // without privileges. The limit covers the whole process, not one file, so keep the object's
    // scope tight around the save.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes first: with the old signal handling back while the limit still held, an
    // oversized write could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

const char* const kProfileJson =
    R"({"musicOn":false,"rateState":2,"rateShown":3,"saleTotalScore":123456789012,
        "playerData":{"n":"Nova","ts":9000000000,"tt":12.5,"g":40,"cm":{"m1":{"s":77,"t":31.25,"bfi":2}},
                      "b":"\u0001\u0015\u0016\u0019","e":"\u0001\u0015","dc":{"g":1,"s":2,"b":3,"up":"2026-01-02"}}})";

TEST_F(CacheTest, ThePlayerFileIsNamedAfterThePlayerAndLivesInTheDataFolder) {
    PlayerCache cache("Main", crypto);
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
        {"UTF-8 form", *crypto.AESEncryption_Unicode(kProfileJson)},
        {"ASCII form", *crypto.AESEncryption(kProfileJson)},
    };
    for (const Case& c : cases) {
        WriteFile(c.fileText);
        PlayerCache cache("Main", crypto);
        auto p = cache.Get();
        // A failed load would not leave p null, since PlayerCache would supply a default profile;
        // its null playerData is what gives the failure away.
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
        PlayerCache cache("Main", crypto);
        cache.Get()->playerData = std::make_shared<Data::PlayerData>();
        cache.Get()->playerData->bought = std::u16string{1, 21, 22, 25};
        cache.Get()->playerData->equiped = std::u16string{1, 21};
        ASSERT_TRUE(cache.Save());
    }
    EXPECT_NE(SavedJson().find(R"("b":"\u0001\u0015\u0016\u0019")"), std::string::npos) << SavedJson();
    PlayerCache again("Main", crypto);
    EXPECT_EQ(again.Get()->playerData->bought, (std::u16string{1, 21, 22, 25}));
    EXPECT_EQ(again.Get()->playerData->equiped, (std::u16string{1, 21}));
}

// A null pointer is written as no member at all rather than as null, and a missing member leaves
// the pointer null on reading, so the two agree.
TEST_F(CacheTest, ANullRecordIsLeftOutAndReadsBackAsNull) {
    PlayerCache cache("Main", crypto);
    cache.Get()->stickOn = false;
    ASSERT_TRUE(cache.Save());
    EXPECT_EQ(SavedJson().find("playerData"), std::string::npos) << SavedJson();
    PlayerCache again("Main", crypto);
    EXPECT_EQ(again.Get()->playerData, nullptr);
    EXPECT_FALSE(again.Get()->stickOn);
}

TEST_F(CacheTest, ARecordWithoutCupsReadsWithTheirDefault) {
    WriteFile(R"({"playerData":{"n":"Nova","g":5}})");
    PlayerCache cache("Main", crypto);
    EXPECT_FALSE(cache.Get()->playerData->dailyCups);
    EXPECT_EQ(cache.Get()->playerData->gems, 5);
    EXPECT_EQ(cache.Get()->playerData->facebook, std::nullopt);
}

// \xE9 opens a three-byte UTF-8 sequence, but a quote follows, so the UTF-8 reading refuses the
// text and the load goes on to the ASCII one. The replacement is permanent: the save stores a real
// '?', and the original byte is lost.
TEST_F(CacheTest, AnOlderAsciiFileIsReadThroughItsFallbackAndWrittenBackInTheUtf8Form) {
    // Bytes that are not UTF-8 only read in the ASCII form, where they become '?'.
    WriteFile(*crypto.AESEncryption_Unicode(R"({"playerData":{"n":"Ren)" "\xE9" R"("}})"));
    ASSERT_FALSE(crypto.AESDecryption_Unicode(Testing::ReadAll(File())));
    PlayerCache cache("Main", crypto);
    EXPECT_EQ(cache.Get()->playerData->nickname, "Ren?");
    ASSERT_TRUE(cache.Save());
    EXPECT_NE(SavedJson().find(R"("n":"Ren?")"), std::string::npos) << "the UTF-8 form now reads it";
}

TEST_F(CacheTest, AnEmptyFileLoadsAsEmpty) {
    WriteFile("");
    Cache<PlayerProfile> cache("Player_Main", crypto);
    EXPECT_TRUE(cache.IsEmpty());
    // Gives Load a profile to discard: on an empty file it returns false and leaves the cache
    // empty instead of keeping what it held before.
    cache.CreateDefault();
    EXPECT_FALSE(cache.Load());
    EXPECT_TRUE(cache.IsEmpty());
    PlayerCache player("Main", crypto);
    EXPECT_FALSE(player.IsEmpty());
}

TEST_F(CacheTest, SavingAnEmptyCacheWritesNothing) {
    WriteFile(kProfileJson);
    Cache<PlayerProfile> cache("Player_Main", crypto);
    // Without a profile Save must fail and leave the file as it is, or it would replace a good one
    // with nothing.
    cache.profile = nullptr;
    EXPECT_FALSE(cache.Save());
    EXPECT_EQ(Testing::ReadAll(File()), kProfileJson);
}

TEST_F(CacheTest, ClearDeletesTheFileAndEmptiesTheCache) {
    PlayerCache cache("Main", crypto);
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty()) << "without a file only the cache empties";
    cache.CreateDefault();
    ASSERT_TRUE(cache.Save());
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(CacheTest, ADamagedFileIsMovedAsideWithTheReasonAndTheCacheStartsEmpty) {
    std::string otherKey = *crypto.AESEncryption_Unicode(kProfileJson);
    // Character 5 carries bits of bytes 3 and 4, inside the first 16-byte block. Trading it for
    // another Base64 character keeps the length valid, so the damage shows no earlier than the
    // deciphering.
    otherKey[5] = otherKey[5] == 'A' ? 'B' : 'A';  // a damaged block: wrong padding or not JSON
    // Columns count from 1 and point at the last character of the refused token: in
    // {"playerData":{"g":1e400}} the number fills columns 20 to 24, hence column 24. In the
    // bracket text the 65th bracket is the first one beyond 64 levels, hence column 65.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"this is not a profile", "it is neither JSON nor enciphered with this build's key"},
        {otherKey, "e"},  // wrong padding, or a decipher that is not JSON: either reason will do
        {"[1,2,3]", "it does not read as a record: not a JSON object"},
        {R"({"musicOn":"yes"})", R"(it does not read as a record: "musicOn" is not true or false)"},
        {R"({"playerData":{"cm":{"m1":5}}})", R"("playerData.cm.m1" is not an object)"},
        {"null", "not a JSON object"},
        {"   ", "it is neither JSON nor enciphered"},
        {R"({"playerData":{"g":1e400}})", "it is not JSON: number overflow parsing '1e400' at line 1, column 24"},
        {"{\n \"musicOn\": tru }", "it is not JSON: syntax error while parsing value - invalid literal; last read: "
                                 "'\"musicOn\": tru ' at line 2, column 16"},
        {std::string(100000, '[') + std::string(100000, ']'), "it is not JSON: nested deeper than 64 levels at line 1, column 65"},
        {*crypto.AESEncryption_Unicode(R"({"g": 1e400})"), "its deciphered text is not JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        WriteFile(c.text);
        Engine::LogCapture log;
        Cache<PlayerProfile> cache("Player_Main", crypto);
        EXPECT_TRUE(cache.IsEmpty()) << c.text.substr(0, 80);
        EXPECT_FALSE(std::filesystem::exists(File())) << c.text.substr(0, 80);
        EXPECT_EQ(Testing::ReadAll(cache.AsidePath(1)), c.text) << "kept for support";
        auto lines = log.TextsStartingWith("[Cache] \"" + File().string() + "\" is damaged (");
        ASSERT_EQ(lines.size(), 1u) << c.text.substr(0, 80);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved aside to \"" + cache.AsidePath(1) + "\""), std::string::npos) << lines[0];
        EXPECT_FALSE(cache.SavesRefused());
        PlayerCache player("Main", crypto);
        EXPECT_FALSE(player.IsEmpty()) << "the start-up gets a fresh profile";
        // Frees the first aside name; otherwise the next case would be stored as "-2" and
        // AsidePath(1) would still hold this text.
        std::filesystem::remove(cache.AsidePath(1));
    }
}

TEST_F(CacheTest, EveryDamagedCopyIsKept) {
    std::vector<std::string> texts = {"first damaged", "second damaged", "third damaged"};
    for (const std::string& text : texts) {
        WriteFile(text);
        PlayerCache cache("Main", crypto);
        ASSERT_TRUE(cache.Save());  // the fresh profile takes the file's place
    }
    EXPECT_EQ(FilesStartingWith("Player_Main.damaged"),
              (std::vector<std::string>{"Player_Main.damaged", "Player_Main.damaged-2", "Player_Main.damaged-3"}));
    // Loads the healthy profile saved by the last round and serves here just to give the aside
    // paths. Number 1 has no suffix, so number 2 is "Player_Main.damaged-2" and matches texts[1].
    PlayerCache cache("Main", crypto);
    for (int number = 1; number <= 3; ++number) EXPECT_EQ(Testing::ReadAll(cache.AsidePath(number)), texts[number - 1]);
}

TEST_F(CacheTest, AFileFarLargerThanAnyProfileIsMovedAsideUnread) {
    // The comma operator creates the empty file first, as resize_file needs one that exists. One
    // byte over the limit is enough to be refused.
    std::filesystem::resize_file((WriteFile(""), File()), CacheFile::kMaxFileBytes + 1);  // sparse: costs no disk
    Engine::LogCapture log;
    PlayerCache cache("Main", crypto);
    EXPECT_TRUE(log.ContainsError("is damaged (it is larger than 1048576 bytes, far more than any profile)"));
    EXPECT_EQ(std::filesystem::file_size(cache.AsidePath(1)), CacheFile::kMaxFileBytes + 1);
    EXPECT_TRUE(cache.Save());
}

// A file there that cannot be read is not damage: it stays as it is, and this run never writes over it.
TEST_F(CacheTest, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
    // Each make leaves something at the path that exists but yields no bytes. /proc/self/mem
    // opens, yet reading from offset 0 fails with an I/O error because nothing is mapped at
    // address 0.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder in its place", [](const auto& p) { std::filesystem::create_directory(p); }, "(it is a folder)"},
        {"an I/O error", [](const auto& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
         "(it cannot be read: Input/output error)"},
    };
    for (const Case& c : cases) {
        c.make(File());
        Engine::LogCapture log;
        PlayerCache cache("Main", crypto);
        EXPECT_FALSE(cache.IsEmpty()) << "the run goes on with a fresh profile: " << c.name;
        EXPECT_TRUE(cache.SavesRefused()) << c.name;
        EXPECT_TRUE(log.ContainsError("[Cache] \"" + File().string() + "\" cannot be read " + c.reason +
                                      "; it is left where it is and not saved over while the game runs"))
            << c.name;
        EXPECT_TRUE(FilesStartingWith("Player_Main.damaged").empty()) << c.name;
        // Save fails and Clear deletes nothing: both honour the refusal, since what lies at the
        // path may be a good profile that just cannot be read now.
        EXPECT_FALSE(cache.Save()) << c.name;
        EXPECT_TRUE(log.ContainsError("[Cache] Not saving \"" + File().string() + "\"")) << c.name;
        cache.Clear();
        EXPECT_TRUE(log.ContainsError("[Cache] Not deleting")) << c.name;
        // symlink_status looks at the link itself, so this holds as long as Clear left the link in
        // place, whatever it points to.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(File()))) << c.name;
        EXPECT_EQ(FilesStartingWith("Player_Main"), std::vector<std::string>{"Player_Main"}) << "nothing written: " << c.name;

        // Once the file reads again, so do saves.
        std::filesystem::remove(File());
        WriteFile(kProfileJson);
        // The same cache object loads again, and the successful load lifts the refusal.
        EXPECT_TRUE(cache.Load()) << c.name;
        EXPECT_FALSE(cache.SavesRefused()) << c.name;
        EXPECT_TRUE(cache.Save()) << c.name;
        std::filesystem::remove(File());
    }
}

TEST_F(CacheTest, WithoutItsKeyAnEncipheredFileIsLeftAlone) {
    WriteFile(*crypto.AESEncryption_Unicode(kProfileJson));
    Engine::LogCapture log;
    // Crypto{} has no key or iv. Not being able to decipher is no proof of damage, so the file is
    // kept in place rather than moved aside.
    PlayerCache cache("Main", Crypto{});
    EXPECT_TRUE(cache.SavesRefused());
    EXPECT_TRUE(log.ContainsError("there are no crypto settings to decipher it"));
    // Enciphering the same text again gives identical output, because key and iv are fixed, so
    // this compares the untouched bytes.
    EXPECT_EQ(Testing::ReadAll(File()), *crypto.AESEncryption_Unicode(kProfileJson));
}

TEST_F(CacheTest, CachesWithDifferentKeysWorkSideBySide) {
    Crypto other = Testing::BuildCrypto();
    Cache<PlayerProfile> ours("Player_Ours", crypto), theirs("Player_Theirs", other);
    ours.CreateDefault()->rateShown = 1;
    theirs.CreateDefault()->rateShown = 2;
    ASSERT_TRUE(ours.Save() && theirs.Save());
    EXPECT_EQ(Cache<PlayerProfile>("Player_Ours", crypto).Get()->rateShown, 1);
    EXPECT_EQ(Cache<PlayerProfile>("Player_Theirs", other).Get()->rateShown, 2);
    EXPECT_TRUE(crypto.AESDecryption_Unicode(Testing::ReadAll(dir.path() / "Player_Ours")));
    EXPECT_FALSE(crypto.AESDecryption_Unicode(Testing::ReadAll(dir.path() / "Player_Theirs")));
}

TEST_F(CacheTest, ASaveCutShortLeavesThePreviousFileReadable) {
    {
        PlayerCache cache("Main", crypto);
        cache.Get()->rateShown = 1;
        ASSERT_TRUE(cache.Save());
    }
    std::string before = Testing::ReadAll(File());
    // A child process saves a much larger profile with a file-size limit, so its write is cut short.
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Leaves room for the old file's size plus 64 bytes, so the write runs out long before the
        // 100000-character nickname fits. The hard limit can drop too, as the child does not need
        // it back.
        rlimit limit{static_cast<rlim_t>(before.size() + 64), static_cast<rlim_t>(before.size() + 64)};
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerCache cache("Main", crypto);
        cache.Get()->rateShown = 2;
        cache.Get()->playerData = std::make_shared<Data::PlayerData>();
        cache.Get()->playerData->nickname = std::string(100000, 'n');
        // _exit runs no destructors, so the child's copy of dir does not delete the folder the
        // parent still needs. Code 3 means that Save returned false.
        _exit(cache.Save() ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the child's save reports the failure";
    EXPECT_EQ(Testing::ReadAll(File()), before);
    EXPECT_TRUE(FilesStartingWith("Player_Main.tmp").empty()) << "the failed save cleans up after itself";
    PlayerCache cache("Main", crypto);
    EXPECT_EQ(cache.Get()->rateShown, 1);
}

TEST_F(CacheTest, AFailedSaveKeepsTheOldFileAndTheNextSaveTriesAgain) {
    PlayerCache cache("Main", crypto);
    cache.Get()->rateShown = 1;
    ASSERT_TRUE(cache.Save());
    std::string before = Testing::ReadAll(File());
    cache.Get()->rateShown = 2;
    {
        // Even the shortest enciphered text takes 24 Base64 characters, so no save fits in 8
        // bytes. The inner scope lifts the limit before the retry below.
        FileSizeLimit full(8);  // as good as a full disk
        Engine::LogCapture log;
        EXPECT_FALSE(cache.Save());
        EXPECT_TRUE(log.ContainsError("[Cache] Cannot write"));
    }
    EXPECT_EQ(Testing::ReadAll(File()), before);
    EXPECT_EQ(cache.Get()->rateShown, 2) << "the profile in memory stays as it is";
    // A failed write does not set the lasting refusal that an unreadable file does: the same
    // object saves again once there is room.
    EXPECT_TRUE(cache.Save());
    EXPECT_EQ(PlayerCache("Main", crypto).Get()->rateShown, 2);
}

TEST_F(CacheTest, TemporaryFilesLeftByCrashesAreIgnoredAndOldOnesSwept) {
    PlayerCache cache("Main", crypto);
    cache.Get()->rateShown = 4;
    ASSERT_TRUE(cache.Save());
    for (const char* name : {"Player_Main.tmp", "Player_Main.tmp.old123", "Player_Main.tmp.new456"})
        Testing::WriteAll(dir.path() / name, "half a sav");
    // Backdates two of the three leftovers; the third keeps its current time. An hour counts as
    // old, a few moments do not.
    auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(dir.path() / "Player_Main.tmp", longAgo);
    std::filesystem::last_write_time(dir.path() / "Player_Main.tmp.old123", longAgo);
    // Building this cache does the sweep and still reads "Player_Main" itself, not a leftover.
    EXPECT_EQ(PlayerCache("Main", crypto).Get()->rateShown, 4);
    EXPECT_EQ(FilesStartingWith("Player_Main.tmp"), std::vector<std::string>{"Player_Main.tmp.new456"})
        << "a fresh one may be a save in flight";
    EXPECT_TRUE(cache.Save());
}

// Each save writes a temporary file of its own, so saves from two processes at once never leave a file
// that is empty or mixed: every reader in between sees one whole profile or the other.
TEST_F(CacheTest, TwoProcessesSavingAtOnceNeverLeaveABrokenFile) {
    {
        // The file must exist before the writers start, as the parent's first read may come before
        // either has saved.
        PlayerCache cache("Main", crypto);
        ASSERT_TRUE(cache.Save());
    }
    std::vector<pid_t> writers;
    for (int id = 1; id <= 2; ++id) {
        pid_t pid = fork();
        if (pid == 0) {
            Cache<PlayerProfile> cache("Player_Main", crypto);
            cache.CreateDefault()->rateShown = id;
            cache.Get()->playerData = std::make_shared<Data::PlayerData>();
            // Writer 1 stores 2000 times 'b', writer 2 stores 4000 times 'c', and rateShown holds
            // the same id, so a profile can be checked against itself.
            cache.Get()->playerData->nickname = std::string(2000 * id, 'a' + id);  // sizes differ: a mix shows
            bool ok = true;
            // Save stands before && so that it runs in all 150 rounds; with ok first, one failure
            // would skip the rest.
            for (int i = 0; i < 150; ++i) ok = cache.Save() && ok;
            _exit(ok ? 0 : 3);
        }
        writers.push_back(pid);
    }
    int reads = 0, broken = 0, finished = 0;
    std::vector<int> statuses(writers.size(), -1);
    // Collects finished writers without blocking, thanks to WNOHANG. A process can be reaped once,
    // so a status other than -1 keeps it from being asked for again; the result is true while at
    // least one writer is left.
    auto running = [&] {
        for (size_t i = 0; i < writers.size(); ++i) {
            int status = 0;
            if (statuses[i] == -1 && waitpid(writers[i], &status, WNOHANG) == writers[i]) statuses[i] = status, ++finished;
        }
        return finished < static_cast<int>(writers.size());
    };
    std::string why;
    // The do-while gives at least one read even if both writers finish at once. Reading goes
    // through the cipher and the mapper, so a text that is empty, cut or garbled counts as broken.
    do {
        std::string text = Testing::ReadAll(File());
        auto json = CacheFile::ReadableJson(text, crypto, why);
        PlayerProfile profile;
        std::string error;
        if (!json || !FromJson(*json, profile, error)) ++broken;
        ++reads;
    } while (running());
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save succeeded";
    EXPECT_EQ(broken, 0) << "of " << reads << " reads: " << why;
    EXPECT_TRUE(FilesStartingWith("Player_Main.tmp").empty());
    Cache<PlayerProfile> last("Player_Main", crypto);
    ASSERT_FALSE(last.IsEmpty());
    // Whichever save came last, both fields must be from it: 2000 characters with rateShown 1,
    // 4000 with 2.
    EXPECT_EQ(last.Get()->playerData->nickname.value_or("").size(), 2000u * last.Get()->rateShown);
}

}  // namespace

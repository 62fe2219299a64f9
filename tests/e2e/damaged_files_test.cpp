// The player's own files of the online side and the stores, damaged in every way a disk or a hand can
// damage them, under the built game: each is named in one line, kept aside (or, a folder, left alone and
// never written over), and the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Damage {
    const char* what;
    std::string bytes;  // empty with folder: a folder in the file's place
    bool folder = false;
};

TEST(DamagedFilesTest, TheStoresReceiptsTheRemindersAndTheSessionAreNamedKeptAsideAndTheGamePlaysOn) {
    const Damage damages[] = {
        {"a folder", "", true},
        {"not JSON", "{\"transactions\": [1, 2"},
        {"not UTF-8", "{\"a\": \"\xff\xfe\"}"},
        {"nested deep", std::string(100000, '[') + std::string(100000, ']')},
        {"huge", "{\"a\": \"" + std::string(3 << 20, 'x') + "\"}"},
        {"of the wrong types", "{\"transactions\": 5, \"reminders\": \"x\", \"refreshToken\": 7}"},
    };
    // The file, and how the game names it: a file it keeps aside, or one it only reads (the session).
    const struct {
        const char* file;
        const char* owner;
        bool keptAside;
    } files[] = {{"purchases.json", "[Store]", true}, {"notifications.json", "[Notifications]", true},
                 {"account", "[Cloud] The saved session", false}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        fs::path data = Testing::TempDir("damaged_files") / "data";
        fs::create_directories(data);
        for (const auto& f : files) {
            if (d.folder) fs::create_directories(data / f.file / "inner");
            else Testing::WriteAll(data / f.file, d.bytes);
        }
        auto r = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--frames", "600", "--autotap", "--data-dir", data.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
        EXPECT_NE(r.output.find("[Curtain] Closed"), std::string::npos) << "the run started";
        for (const auto& f : files) {
            SCOPED_TRACE(f.file);
            EXPECT_NE(r.output.find(std::string(f.owner) + " \"" + (data / f.file).string() + "\""), std::string::npos)
                << r.output.substr(0, 4000);
            if (d.folder) {
                EXPECT_TRUE(fs::is_directory(data / f.file / "inner")) << "left where it is";
            } else if (f.keptAside) {
                EXPECT_EQ(Testing::ReadAll(data / (std::string(f.file) + ".damaged")), d.bytes) << "kept as it was";
            }
        }
        fs::remove_all(data.parent_path());
    }
}

}  // namespace

// The programs against the online side: the game on its embedded backend and against velorin-server,
// a server that is not there, bad URLs, and maintenance calls from velorin-tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "run_program.h"
#include "tests/server/server_process.h"

namespace {

using Testing::RunProgram;
using Testing::TempDir;

// Runs the game, the server and the tool as separate processes and judges them by exit codes, log
// lines and the files left in temporary folders. In the last test one server answers the game
// first and the tool afterwards, and the key file named at its start is the one the tool must
// present. That test ends by pointing the tool at the player folder the game has used, without
// going through the server.
TEST(OnlineTest, TheGameKeepsItsBackendInTheDataFolderWithItsSecretsForTheOwnerOnly) {
    auto data = TempDir("online_embedded");
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "120", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[Cloud] The embedded backend"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[App] No server connection"), std::string::npos);
    for (const char* file : {"backend.db", "backend.db.secret", "dev_identity/dev_identity_key.pem"})
        EXPECT_TRUE(std::filesystem::exists(data / file)) << file;
    for (const char* secret : {"backend.db.secret", "dev_identity/dev_identity_key.pem"}) {
        // The word struct is needed here, because the function stat hides the type of the same
        // name.
        struct stat st {};
        ASSERT_EQ(::stat((data / secret).c_str(), &st), 0) << secret;
        // The mask covers the permission bits of group and others: mode 0600 leaves 0 and passes,
        // while 0644 leaves 044 and fails.
        EXPECT_EQ(st.st_mode & 077, 0u) << secret;
    }
    std::filesystem::remove_all(data);
}

TEST(OnlineTest, ABadServerUrlIsAUsageErrorAndAMissingServerTheConnectionPopup) {
    // One fault each: a scheme that is not HTTP, no scheme, no host, and a port above 65535.
    for (const char* url : {"ftp://127.0.0.1:1", "127.0.0.1:8080", "http://", "http://host:99999"}) {
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "1", "--server", url});
        EXPECT_EQ(r.exitCode, 2) << url << ": " << r.output;
        EXPECT_NE(r.output.find("--server takes the server's URL"), std::string::npos) << r.output;
    }
    auto data = TempDir("online_missing");
    // Port 1 on the local machine normally has no listener, so the connection fails quickly. The
    // exit code is still 0: a well-formed URL with nobody behind it does not end the game, which
    // runs its 8 seconds and reports the lost connection.
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--seconds", "8", "--data-dir", data.string(), "--server",
                                         "http://127.0.0.1:1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[Cloud] The backend does not answer: the server at http://127.0.0.1:1 cannot be reached"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("[App] No server connection"), std::string::npos) << r.output;
    std::filesystem::remove_all(data);
}

TEST(OnlineTest, TheGamePlaysAgainstAServerAndMaintenanceNeedsTheMaintainersKey) {
    auto folder = TempDir("online_server");
    Testing::ServerProcess server;
    std::string key = (folder / "maintainer.key").string();
    // Port 0 lets the system pick a free port, so parallel runs do not collide. Nothing in the
    // test writes the key file; the server has to leave it there for the tool calls below.
    ASSERT_TRUE(server.Start(VELORIN_SERVER, {"--db", (folder / "server.db").string(), "--listen", "127.0.0.1:0",
                                              "--maintainer-key", key}))
        << server.Output();
    // The chosen port is known only once the server has started, so the URL cannot be built
    // earlier.
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    auto game = RunProgram(VELORIN_BINARY, {"--headless", "--seconds", "8", "--autotap", "--data-dir",
                                            (folder / "player").string(), "--server", url});
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("[Cloud] Playing against the server at " + url), std::string::npos) << game.output;
    // (Headless, frames run faster than real time, so only the answer is checked, not how soon it came.)
    EXPECT_EQ(game.output.find("[Cloud] The backend does not answer"), std::string::npos) << game.output;
    EXPECT_NE(server.Output().find("[Http] GET /health 200"), std::string::npos);

    auto tool = [&](std::vector<std::string> args) { return RunProgram(VELORIN_TOOL, args); };
    auto counted = tool({"service", "service_GetPlayersNum", "--server", url, "--maintainer-key", key});
    EXPECT_EQ(counted.exitCode, 0) << counted.output;
    EXPECT_NE(counted.output.find("[Cloud] 'service_GetPlayersNum' completed"), std::string::npos) << counted.output;
    EXPECT_NE(counted.output.find("Players num: 0"), std::string::npos) << counted.output;

    // A missing key is a usage error, 2, while a wrong key or an unreadable key file makes the
    // call fail with 1.
    EXPECT_EQ(tool({"service", "service_GetPlayersNum", "--server", url}).exitCode, 2) << "no key, no call";
    std::string wrong = (folder / "wrong.key").string();
    // A run of 40 equal letters is easy to recognise, so the check below can tell whether the
    // output gives the key away.
    Testing::WriteAll(wrong, std::string(40, 'w'));
    auto refused = tool({"service", "service_GetPlayersNum", "--server", url, "--maintainer-key", wrong});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("[Cloud] 'service_GetPlayersNum' faulted"), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find(std::string(40, 'w')), std::string::npos) << "the key is never shown";
    // The key is the right one here, so the code 2 is owed to the unknown function name alone.
    auto unknown = tool({"service", "service_DropEverything", "--server", url, "--maintainer-key", key});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
    auto missing = tool({"service", "service_GetPlayersNum", "--server", url, "--maintainer-key",
                         (folder / "none.key").string()});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;

    // The data folder's own backend, while no game holds it.
    auto embedded = tool({"--data-dir", (folder / "player").string(), "service", "service_GetPlayersNum",
                          "--maintainer-key", key});
    EXPECT_EQ(embedded.exitCode, 0) << embedded.output;
    std::filesystem::remove_all(folder);
}

}  // namespace

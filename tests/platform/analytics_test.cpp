// The embedded analytics: one JSON line per event in the data folder, rotated at its limit; and the
// desktop's stand-in for Google sign-in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/analytics.h"
#include "platform/device_clock.h"
#include "platform/google_sign_in.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace Testing {
namespace {

// A line that is not whole JSON makes parse throw and fails the test, so reading the file back
// also proves that no event was split or cut.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(FileAnalyticsTest, EventsAreJsonLinesThatRotateAtTheLimit) {
    std::filesystem::path folder = TempDir("analytics");
    // The clock counts microseconds and the events carry milliseconds: 1700000000000000 here is
    // written as 1700000000000.
    Platform::ManualDeviceClock clock(1'700'000'000'000'000);
    Platform::FileAnalytics analytics(folder / "analytics.jsonl", clock, 400);
    analytics.LogEvent("earn_virtual_currency", {{"value", "5"}});
    // Set between the two events, so the first line has no user field and the second has one.
    analytics.SetUserId("uid-1");
    // The quote and the line break must be escaped in the file; a raw line break would make three
    // lines of the two expected.
    analytics.LogEvent("BuyOffer", {{"id", "22"}, {"quote\"d", "line\nbreak"}});
    auto lines = Lines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":1700000000000,"event":"earn_virtual_currency","parameters":{"value":"5"}})"));
    EXPECT_EQ(lines[1]["user"], "uid-1");
    EXPECT_EQ(lines[1]["parameters"]["quote\"d"], "line\nbreak");

    // A line of this event takes at least 48 bytes, so 40 of them make 1920 or more, several times
    // the limit of 400. The file therefore rotates repeatedly, and the check for a second older
    // file means something.
    for (int i = 0; i < 40; ++i) analytics.LogEvent("OpenRatingPopup", {});
    uintmax_t now = std::filesystem::file_size(folder / "analytics.jsonl");
    uintmax_t older = std::filesystem::file_size(folder / "analytics.jsonl.1");
    EXPECT_LE(now, 400u);
    EXPECT_LE(older, 400u);
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl.2"));
    EXPECT_EQ(Lines(folder / "analytics.jsonl").back()["event"], "OpenRatingPopup");

    // A folder where the file goes: one error line, and the game goes on.
    Engine::LogCapture log;
    Platform::FileAnalytics blocked(folder, clock);
    // Two events fail to be written, but the error is logged once, so a full session cannot flood
    // the log.
    blocked.LogEvent("a", {});
    blocked.LogEvent("b", {});
    EXPECT_EQ(log.Count("[Analytics] Events cannot be written"), 1);
    std::filesystem::remove_all(folder);
}

TEST(DevGoogleSignInTest, SignsATokenForTheNameGivenOrSaysWhyNot) {
    Engine::MainThreadQueue queue;
    Platform::DevGoogleSignIn signIn(queue, DevIdentityFolder());
    signIn.Configure({kWebClientId, true, true, false});
    // Dereferences what Await gives, so an answer has to arrive, be it an account, an error or a
    // cancel.
    auto ask = [&] {
        return *Await<Platform::Answer<Platform::GoogleAccount>>(queue, [&](auto done) { signIn.SignIn(done); });
    };
    // Asked before a prompt is set, so there is no one to give a name. This is a failure, unlike
    // the empty reply below, which counts as canceled.
    EXPECT_EQ(ask().error, "there is no way to ask for an account on this device");
    signIn.SetNamePrompt([](auto reply) { reply(std::nullopt); });
    EXPECT_TRUE(ask().IsCanceled());
    signIn.SetNamePrompt([](auto reply) { reply("alice"); });
    Platform::Answer<Platform::GoogleAccount> alice = ask();
    ASSERT_TRUE(alice.Succeeded()) << alice.error;
    EXPECT_EQ(alice.value.displayName, "alice");
    // A signed JWT has three parts joined by two dots.
    EXPECT_EQ(std::count(alice.value.idToken.begin(), alice.value.idToken.end(), '.'), 2) << "a signed JWT";
    EXPECT_FALSE(signIn.KeySet().empty());

    std::filesystem::path blocked = TempDir("dev_identity_blocked");
    // An unreadable key file gives an empty key set and an error line.
    WriteAll(blocked / "dev_identity_key.pem", "not a key");
    Platform::DevGoogleSignIn broken(queue, blocked);
    Engine::LogCapture log;
    EXPECT_TRUE(broken.KeySet().empty());
    EXPECT_TRUE(log.ContainsError("[Google] The development identity in"));
    std::filesystem::remove_all(blocked);
}

}  // namespace
}  // namespace Testing

/*
 * Exercises the embedded sign-in and remote-config services, which take a MainThreadQueue and
 * answer through it. A test starts a call, drains the queue and only then looks at what the
 * callback or the StateChanged event left in its local variables. The config test goes through the
 * sources of a value in order: nothing set, defaults, then service values, which count only after
 * a successful fetch.
 */
#include <gtest/gtest.h>

#include "engine/main_thread_queue.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_remote_config.h"

using namespace Platform;

TEST(EmbeddedAuthTest, SignInLinkAndSignOutRaiseStateEventsOnTheMainThread) {
    Engine::MainThreadQueue queue;
    int uids = 0;
    // The uid source counts up, so a second sign-in that made a new account would show as uid2.
    EmbeddedAuth auth(queue, [&] { return "uid" + std::to_string(++uids); });
    int changes = 0;
    auth.StateChanged.Subscribe([&] { ++changes; });
    EXPECT_FALSE(auth.CurrentUser());
    std::optional<User> signedIn;
    auth.SignInAnonymously([&](const Answer<User>& a) { signedIn = a.value; });
    EXPECT_EQ(changes, 0);
    queue.Drain();
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->uid, "uid1");
    EXPECT_TRUE(signedIn->isAnonymous);
    EXPECT_EQ(changes, 1);
    auth.SignInAnonymously({});
    queue.Drain();
    EXPECT_EQ(auth.CurrentUser()->uid, "uid1") << "already signed in";

    bool failed = false;
    // An empty token faults this call while the next one, with a token, links; a single Drain
    // delivers both.
    auth.LinkWithCredential({"google.com", ""}, [&](const Answer<User>& a) { failed = a.IsFaulted(); });
    auth.LinkWithCredential({"google.com", "token"}, {});
    queue.Drain();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(auth.CurrentUser()->isAnonymous);
    EXPECT_EQ(auth.CurrentUser()->uid, "uid1") << "linking keeps the account";
    auth.SignOut();
    queue.Drain();
    EXPECT_FALSE(auth.CurrentUser());
    // Sign-in, the successful link and sign-out make three; the repeated sign-in and the faulted
    // link raise nothing.
    EXPECT_EQ(changes, 3);
}

TEST(EmbeddedRemoteConfigTest, DefaultsThenFetchedValuesAndFailures) {
    Engine::MainThreadQueue queue;
    EmbeddedRemoteConfig config(queue);
    EXPECT_FALSE(config.GetBoolean("stick_enabled"));
    EXPECT_EQ(config.GetString("missing"), "");
    config.SetDefaults({{"stick_enabled", "true"}, {"rate", "2.5"}});
    EXPECT_TRUE(config.GetBoolean("stick_enabled"));
    EXPECT_DOUBLE_EQ(config.GetDouble("rate"), 2.5);
    config.SetServiceValues({{"stick_enabled", "false"}, {"level", "7"}});
    EXPECT_TRUE(config.GetBoolean("stick_enabled")) << "service values wait for a fetch";
    std::optional<Answer<bool>> answer;
    config.FetchAndActivate([&](const Answer<bool>& a) { answer = a; });
    queue.Drain();
    ASSERT_TRUE(answer && answer->Succeeded());
    EXPECT_TRUE(answer->value);
    EXPECT_FALSE(config.GetBoolean("stick_enabled"));
    EXPECT_EQ(config.GetLong("level"), 7);
    config.SetFetchFails(true);
    // The answer still holds the earlier success, so a fault in it proves that this callback ran.
    config.FetchAndActivate([&](const Answer<bool>& a) { answer = a; });
    queue.Drain();
    EXPECT_TRUE(answer->IsFaulted());
    EXPECT_EQ(config.GetLong("level"), 7) << "a failed fetch keeps the active values";
}

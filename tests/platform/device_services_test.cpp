// The device's region and clock, and web requests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/main_thread_queue.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/web_request.h"

namespace {

using Platform::Answer;

// Drains the queue until an answer came or a few seconds passed (web requests answer from a thread).
template <class T>
bool WaitFor(Engine::MainThreadQueue& queue, const std::optional<T>& answer, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The callback writes the answer inside Drain, on this thread, so the loop can read it without
    // a lock. An answer that is already there returns at once, without a drain.
    while (!answer && std::chrono::steady_clock::now() < until) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return answer.has_value();
}

// A region counts only as exactly two letters after the underscore, ending at a dot, an at sign or
// the end, and is returned in upper case. So en_us.utf8 gives US, while es_419 (digits), x_D1 (a
// digit) and fr_FRA (three letters) give an empty string.
TEST(DeviceRegionTest, TheRegionIsTheTwoLettersAfterTheLanguage) {
    struct Case {
        const char* locale;
        const char* region;
    } cases[] = {{"de_DE.UTF-8", "DE"}, {"pt_BR", "BR"}, {"sr_RS@latin", "RS"}, {"en_us.utf8", "US"},
                 {"C", ""},            {"POSIX", ""},    {"en", ""},           {"", ""},
                 {"es_419.UTF-8", ""}, {"x_D1", ""},     {"fr_FRA", ""}};
    for (const Case& c : cases) EXPECT_EQ(Platform::RegionOfLocale(c.locale), c.region) << c.locale;
}

TEST(DeviceRegionTest, TheFirstLocaleVariableThatIsSetDecides) {
    // The environment belongs to the whole process, so the test puts it back. An empty optional
    // records a variable that was not set, which differs from one set to an empty string.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    setenv("LANG", "de_DE.UTF-8", 1);
    // Cleared so that the result does not depend on the machine running the test.
    unsetenv("LC_MESSAGES");
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(Platform::DeviceRegion(), "DE") << "an empty variable is not set";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Platform::DeviceRegion(), "JP");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Platform::DeviceRegion(), "") << "a locale without a region hides the others, as for the C library";
    // The checks above are EXPECT rather than ASSERT, so a failed one still reaches this loop.
    for (Saved& s : saved) {
        if (s.value) setenv(s.name, s.value->c_str(), 1);
        else unsetenv(s.name);
    }
}

TEST(DeviceClockTest, TheLocalClockIsTheUtcClockMovedByTheZone) {
    Platform::SystemDeviceClock clock;
    // UTC is read first and cut to milliseconds, so the offset comes out slightly larger than the
    // zone's own. The one-second allowances below absorb that.
    int64_t utcMicros = clock.UtcNowMillis() * 1000;
    int64_t offset = clock.LocalNowMicros() - utcMicros;
    EXPECT_LE(std::abs(offset), 14LL * 3600 * 1000000 + 1000000) << "no zone is further than 14 hours";
    // Zones are whole quarter hours apart from UTC.
    int64_t quarter = 15LL * 60 * 1000000;
    // The remainder of a negative number is negative in C++, so a quarter is added and the
    // remainder taken again. Five hours west, read 2000 microseconds late, is -17,999,998,000,
    // which leaves -899,998,000 and then 2000.
    int64_t rest = ((offset % quarter) + quarter) % quarter;
    // An offset just under a whole quarter leaves a rest close to 900,000,000, so both ends of the
    // range are accepted.
    EXPECT_TRUE(rest < 1000000 || quarter - rest < 1000000) << offset;

    // The first argument is local time in microseconds, the second the zone in minutes east:
    // 3,600,000,000 microseconds is one hour, and taking off 60 minutes leaves 0.
    Platform::ManualDeviceClock manual(3'600'000'000LL, 60);
    EXPECT_EQ(manual.UtcNowMillis(), 0) << "an hour east of UTC";
    manual.AdvanceSeconds(1.5);
    EXPECT_EQ(manual.LocalNowMicros(), 3'601'500'000LL);
}

TEST(LocaleWebRequestTest, AnswersWithTheRegionOnTheMainThread) {
    Engine::MainThreadQueue queue;
    std::optional<Answer<std::string>> got, none;
    // Each requester is a temporary that is gone by the end of its statement, so the queued answer
    // must not depend on it.
    Platform::LocaleWebRequest(queue, "DE").Get("", [&](const Answer<std::string>& a) { got = a; });
    Platform::LocaleWebRequest(queue, "").Get("https://any.invalid/", [&](const Answer<std::string>& a) { none = a; });
    EXPECT_FALSE(got) << "not before the queue is drained";
    queue.Drain();
    ASSERT_TRUE(got && got->Succeeded());
    EXPECT_EQ(got->value, R"({"country":"DE"})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsFaulted());
}

// Runs a real HTTP server on a loopback port in its own thread, while the requests' answers come
// back through the queue that the test drains.
class HttpWebRequestTest : public ::testing::Test {
protected:
    HttpWebRequestTest() {
        server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"country":"NL"})", "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit is the smallest body that has to be refused.
            res.set_content(std::string(Platform::HttpWebRequest::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        // Binding before the thread starts means port is already known when a test asks for a Url.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The socket listens from the bind on; this only lets the accept loop start.
        for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpWebRequestTest() override {
        // Stopping makes listen_after_bind return; without it the join would wait forever.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::optional<Answer<std::string>> Get(Platform::HttpWebRequest& web, const std::string& url) {
        std::optional<Answer<std::string>> answer;
        web.Get(url, [&](const Answer<std::string>& a) { answer = a; });
        // ASSERT macros need a function that returns void, so a timeout is only recorded here and
        // comes back as an empty optional, which the tests check before using it.
        EXPECT_TRUE(WaitFor(queue, answer)) << url;
        return answer;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    Engine::MainThreadQueue queue;
};

TEST_F(HttpWebRequestTest, AnswersTheBodyOrSaysWhyNot) {
    // The fallback steps in only when the service cannot be reached or the URL is empty. A 404, an
    // oversized body or a URL of the wrong form is still a fault, even with the fallback present.
    auto fallback = std::make_shared<Platform::LocaleWebRequest>(queue, "DE");
    Platform::HttpWebRequest web(queue, fallback);
    struct Case {
        std::string url;
        bool ok;
        std::string body;  // or a fragment of the reason
    } cases[] = {
        {Url("/json"), true, R"({"country":"NL"})"},
        {Url("/missing"), false, "status 404"},
        {Url("/huge"), false, "longer than"},
        {"ftp://127.0.0.1/", false, "not an http or https URL"},
        {"http://", false, "not an http or https URL"},
        // Nothing listens on port 1: the service cannot be reached and the device's own answer stands in.
        {"http://127.0.0.1:1/json", true, R"({"country":"DE"})"},
        {"", true, R"({"country":"DE"})"},
    };
    for (const Case& c : cases) {
        auto answer = Get(web, c.url);
        ASSERT_TRUE(answer) << c.url;
        EXPECT_EQ(answer->Succeeded(), c.ok) << c.url << ": " << answer->error;
        if (c.ok) EXPECT_EQ(answer->value, c.body) << c.url;
        else EXPECT_NE(answer->error.find(c.body), std::string::npos) << c.url << ": " << answer->error;
    }
}

TEST_F(HttpWebRequestTest, WithoutAFallbackAnUnreachableServiceFaults) {
    Platform::HttpWebRequest web(queue);
    auto answer = Get(web, "http://127.0.0.1:1/json");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsFaulted());
    EXPECT_EQ(answer->error, "the service cannot be reached");
}

TEST_F(HttpWebRequestTest, ARequestUnderWayIsWaitedForAtTheEnd) {
    bool answered = false;
    {
        // The end of this block destroys web while its request may still be running. The
        // destructor has to wait until the answer is posted, which is why exactly one entry is
        // pending afterwards without any polling.
        Platform::HttpWebRequest web(queue);
        web.Get(Url("/json"), [&](const Answer<std::string>&) { answered = true; });
    }
    EXPECT_EQ(queue.Pending(), 1u) << "the answer was posted before the requester went";
    queue.Drain();
    EXPECT_TRUE(answered);
}

}  // namespace

// A headless game's frames against a backend that takes its time: the game's clock stays behind real
// time while a call is under way, so its waits of "real" seconds give the backend real seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/world.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/cloud_link.h"
#include "platform/cloud/cloud_pacer.h"
#include "platform/cloud/functions.h"

namespace Testing {
namespace {

// Answers every function call after a quarter of a second.
class SlowLink : public Platform::UnavailableLink {
public:
    SlowLink() : UnavailableLink("this backend only has functions") {}
    Server::Reply Call(const std::string&, const std::string&, const std::string&) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return Server::Reply::Json("1");
    }
};

TEST(CloudPacerTest, AFrameWaitsForTheCallUnderWayUpToItsOwnLength) {
    Engine::World world;  // on a stepped clock, as a headless game
    Platform::CloudClient client(std::make_unique<SlowLink>(), world.mainThread(), {});
    Platform::CloudPacer pacer(world, client);
    const double dt = 1.0 / 60;
    for (int round = 0; round < 2; ++round) {
        bool heard = false;
        const auto start = std::chrono::steady_clock::now();
        client.functions().Call("slow", "{}", [&](const Platform::Answer<std::string>& a) { heard = a.Succeeded(); });
        int frames = 0;
        // Unpaced, these frames would be over long before the answer comes.
        while (!heard && frames < 6000) {
            world.Step(dt);
            ++frames;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(heard) << "round " << round;
        // The frame the answer came in and the one that heard it may be the only ones ahead.
        EXPECT_LE(frames * dt, real + 2 * dt) << "round " << round << ": " << frames << " frames in " << real << " s";
    }
}

}  // namespace
}  // namespace Testing

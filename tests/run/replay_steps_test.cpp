// A person's run recorded with the window's uneven frame steps and the pauses of its screens plays back
// the same when its steps and pauses are played too, hand-overs of one frame in their order; played at
// the fixed step, or without its pauses, it diverges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/component.h"
#include "framework/director.h"
#include "game/run/replay_player.h"
#include "game/run/replay_recorder.h"
#include "game/run/run_controls.h"
#include "tests/run/core_fixture.h"

namespace {

using Velorin::ReplayPlayer;
using Velorin::RunControls;

// One game of its own, so that the recording and its playback run side by side from the same start.
struct Game : RunTest::CoreFixture {
    void TestBody() override {}
    using CoreFixture::core;
    using CoreFixture::director;
    using CoreFixture::Start;
    using CoreFixture::world;
};

// A key that pauses the run from its update, after the director has taken the frame's time.
struct PauseKey : Engine::Component {
    Framework::Director* director = nullptr;
    int frame = 0, pauseAt = 0, resumeAt = 0;
    void Update() override {
        ++frame;
        if (frame == pauseAt) director->Stop();
        if (frame == resumeAt) director->Play();
    }
};

constexpr int kFrames = 400;

// A window's frames: between a half and twice the fixed step, never the fixed step itself.
double WindowStep(int frame) { return (0.5 + 1.5 * (0.5 + 0.5 * std::sin(frame * 1.7))) * RunTest::kFrame + 1e-5; }

// What the person does before the frame: each entry is one hand-over, as the in-game screen makes them.
std::vector<RunControls> Hands(int frame, RunControls& held) {
    std::vector<RunControls> out;
    auto change = [&](auto edit) {
        edit(held);
        out.push_back(held);
    };
    if (frame == 10) change([](RunControls& c) { c.thrust = true; });
    if (frame == 40) {  // a quick tap: pressed and released within one frame
        change([](RunControls& c) { c.thrust = false; });
        change([](RunControls& c) { c.thrust = true; });
        change([](RunControls& c) { c.thrust = false; });
    }
    if (frame == 45) change([](RunControls& c) { c.thrust = true; });  // soon after the tap: forsage
    if (frame >= 90 && frame < 150) change([&](RunControls& c) { c.stickDelta = 1.5f * std::sin(frame * 0.3f); });
    if (frame == 150) change([](RunControls& c) { c.stickDelta = 0; });
    if (frame == 120 || frame == 170) {  // the slow-motion button's press and, held, its repeat
        const bool repeat = frame == 170;
        change([&](RunControls& c) { c.slowMotion = true, c.slowMotionRepeat = repeat; });
        change([](RunControls& c) { c.slowMotion = c.slowMotionRepeat = false; });
    }
    if (frame == 200) change([](RunControls& c) { c.left = true; });
    if (frame == 260) change([](RunControls& c) { c.left = false, c.thrust = false; });
    return out;
}

TEST(ReplayStepsTest, AWindowRunPlaysBackTheSameWithItsStepsAndDivergesWithoutThem) {
    std::vector<std::string> lines;
    Game recorded;
    recorded.Start();
    auto* recorder = recorded.core->gameObject().AddComponent<Velorin::ReplayRecorder>();
    recorder->stepsVary = true;
    recorder->sink = [&](const std::string& line) { lines.push_back(line); };
    recorder->Begin(*recorded.core, recorded.world.time().frameCount);
    auto* key = recorded.world.CreateObject("Key")->AddComponent<PauseKey>();
    key->director = recorded.director;
    key->pauseAt = 300;
    key->resumeAt = 330;
    RunControls held, handed;
    recorded.world.Step(RunTest::kFrame);  // the frame the run starts in takes the fixed step
    for (int f = 1; f <= kFrames; ++f) {
        // A tap on a pausing button: before the frame's updates.
        if (f == 150) recorded.director->Stop();
        if (f == 190) recorded.director->Play();
        recorder->BeforeFrame(WindowStep(f));
        for (const RunControls& now : Hands(f, held)) {
            Velorin::ApplyRunControls(*recorded.core, now, handed);
            handed = now;
        }
        Velorin::ApplyRunControls(*recorded.core, held, handed);  // the screen's hand-over of every frame
        recorded.world.Step(WindowStep(f));
    }
    recorder->End(*recorded.core);

    std::string text, error;
    for (const std::string& line : lines) text += line + "\n";
    std::optional<Velorin::Replay> replay = Velorin::ParseReplay(text, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->version, Velorin::Replay::kVersion);
    EXPECT_EQ(replay->steps.size(), static_cast<size_t>(kFrames));
    EXPECT_GE(replay->checkpoints.size(), 6u);
    // The tap's pause and resume take the frame's time at once, the key's only from the next frame: six lines.
    EXPECT_EQ(replay->pauses.size(), 6u);

    enum Playback { Whole, FixedSteps, NoPauses };
    for (const Playback playback : {Whole, FixedSteps, NoPauses}) {
        Game played;
        played.Start();
        auto* player = played.core->gameObject().AddComponent<ReplayPlayer>();
        player->replay = *replay;
        if (playback == NoPauses) player->replay.pauses.clear();
        const bool withSteps = playback != FixedSteps;
        std::string said;
        player->finished = [&](ReplayPlayer::Verdict, const std::string& message) { said = message; };
        player->Begin(*played.core, played.world.time().frameCount);
        for (int f = 0; f <= kFrames && player->GetVerdict() == ReplayPlayer::Verdict::Playing; ++f)
            played.world.Step(withSteps ? player->NextFrame(RunTest::kFrame) : RunTest::kFrame);
        player->End(*played.core);
        if (playback == Whole) {
            EXPECT_EQ(player->GetVerdict(), ReplayPlayer::Verdict::Same) << said;
        } else if (playback == FixedSteps) {
            EXPECT_EQ(player->GetVerdict(), ReplayPlayer::Verdict::Diverged) << "the steps carry the run";
            EXPECT_NE(said.find("diverged at frame 60"), std::string::npos) << said;
        } else {
            EXPECT_EQ(player->GetVerdict(), ReplayPlayer::Verdict::Diverged) << "the pauses carry the run";
            EXPECT_NE(said.find("diverged at frame 180"), std::string::npos) << said;
        }
    }
}

}  // namespace

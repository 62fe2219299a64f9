// The replay file: what a recorder writes reads back the same; anything else is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/run/replay.h"

namespace {

using Velorin::Replay;

// Builds one version 1 replay in memory, turns it into text line by line and checks what the
// parser makes of it. Sample gives the data and Text writes it in frame order, the header first
// and the end last. The round-trip tests compare the parsed replay with the source by exact
// equality. The refusal tests damage that same text in one place each, so a change to Sample can
// also break the strings they search for.
Replay Sample() {
    Replay r;
    r.fairIndex = 3;
    // It is above the signed 64-bit maximum and above 2^53, so a detour through a signed integer
    // or a double would change it.
    r.seed = 18446744073709551557ull;  // the seed's whole range survives
    r.profile.skin = 24;
    r.profile.trail = 2;
    r.profile.stickOn = false;
    r.profile.turnControlsOnRight = true;
    r.profile.totalScore = 812;
    r.profile.calibrationStep = 2;
    r.profile.fpsBeforeAdjust = 59;
    // Has no exact binary or short decimal form, so it reads back equal only if enough digits are
    // written.
    r.profile.fixedDeltaTime = 1.0f / 90;
    r.profile.tutorialHand = true;
    Velorin::RunControls c;
    c.thrust = true;
    c.stickDelta = -3.8333334f;
    r.controls.emplace_back(1, c);
    // The same object is changed further, so thrust is still true at frame 61: a controls entry
    // holds the full state, not just what changed.
    c.left = c.shockWave = true;
    c.stickDelta = 0.1f;
    r.controls.emplace_back(61, c);
    r.checkpoints.push_back({60, 3, -20.062626f, 0.4483671f});
    r.end = Velorin::ReplayEnd{668, 7, 9.916687f, "crash"};
    return r;
}

// Takes exactly two controls entries, the first checkpoint and a set end, and writes frames 1, 60,
// 61 and 668. Entries beyond these are left out, and fewer would index past the end.
std::string Text(const Replay& r) {
    std::string text = Velorin::ReplayHeaderLine(r) + "\n";
    text += Velorin::ReplayControlsLine(r.controls[0].first, r.controls[0].second) + "\n";
    text += Velorin::ReplayCheckpointLine(r.checkpoints[0]) + "\n";
    text += Velorin::ReplayControlsLine(r.controls[1].first, r.controls[1].second) + "\n";
    text += Velorin::ReplayEndLine(*r.end) + "\n";
    return text;
}

TEST(ReplayTest, WhatIsWrittenReadsBackExactlyFloatsIncluded) {
    const Replay want = Sample();
    std::string error;
    std::optional<Replay> got = Velorin::ParseReplay(Text(want), error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(got->fairIndex, want.fairIndex);
    EXPECT_EQ(got->seed, want.seed);
    EXPECT_EQ(got->profile, want.profile);
    EXPECT_EQ(got->controls, want.controls);
    EXPECT_EQ(got->checkpoints, want.checkpoints);
    EXPECT_EQ(got->end, want.end);
}

TEST(ReplayTest, AWindowsReplayKeepsItsStepsAndRepeatsExactly) {
    Replay want = Sample();
    want.version = Replay::kVersion;
    // A double that needs all its digits, a repeating fraction, and zero, which is accepted as a
    // step while the refusal test below shows that -0.5 is not.
    want.steps = {{1, 0.016934499999999999}, {2, 1.0 / 3}, {61, 0.0}};
    want.controls[1].second.slowMotionRepeat = true;
    want.controls.emplace_back(61, Velorin::RunControls{});  // a second hand-over in one frame
    // By frame, a frame's step before its controls.
    std::vector<std::pair<int64_t, std::string>> lines;
    for (const auto& [frame, step] : want.steps) lines.emplace_back(frame, Velorin::ReplayStepLine(frame, step));
    for (const auto& [frame, c] : want.controls) lines.emplace_back(frame, Velorin::ReplayControlsLine(frame, c));
    // Compares frames only, so stability matters. Steps were added first and stay ahead of their
    // frame's controls, and the two hand-overs of frame 61 keep their order. The lines come out as
    // step 1, controls 1, step 2, step 61 and both controls of 61.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The checkpoint isn't written here, which is why checkpoints aren't compared below.
    std::string text = Velorin::ReplayHeaderLine(want) + "\n";
    for (const auto& line : lines) text += line.second + "\n";
    text += Velorin::ReplayEndLine(*want.end) + "\n";
    std::string error;
    std::optional<Replay> got = Velorin::ParseReplay(text, error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(got->version, Replay::kVersion);
    EXPECT_EQ(got->steps, want.steps);
    EXPECT_EQ(got->controls, want.controls);
    // A fixed-step replay is written as before: no repeat members where nothing repeats.
    EXPECT_EQ(Text(Sample()).find("Repeat"), std::string::npos);
    EXPECT_NE(Text(Sample()).find("\"version\":1"), std::string::npos);
}

TEST(ReplayTest, AnythingButAWholeReplayOfThisVersionIsRefusedWithItsReason) {
    const std::string good = Text(Sample());
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string end = Velorin::ReplayEndLine({668, 7, 9.9f, "crash"}) + "\n";
    // Changes the first match in a copy, so the good text stays whole for the other cases. The
    // searched text must be present: otherwise find gives npos and replace throws.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"blank lines only", "\n\n", "no replay"},
        {"a statistics file", "{\"run\":1,\"score\":3}\n", "not a replay"},
        {"not JSON", "PNG\x89\x01\n", "not JSON"},
        {"invalid UTF-8", header + "{\"f\":3,\"end\":{\"score\":1,\"time\":1,\"cause\":\"\xff\xfe\"}}\n", "line 2"},
        {"an array", "[1,2]\n", "not a JSON object"},
        {"another version", replace(good, "\"version\":1", "\"version\":3"), "version 3"},
        {"steps in a version 1 replay", header + Velorin::ReplayStepLine(4, 0.02) + "\n" + end, "has no frame steps"},
        {"a step out of range", replace(header, "\"version\":1", "\"version\":2") + "{\"f\":4,\"dt\":-0.5}\n" + end,
         "\"dt\" must be"},
        {"two steps of a frame",
         replace(header, "\"version\":1", "\"version\":2") + Velorin::ReplayStepLine(4, 0.02) + "\n" +
             Velorin::ReplayStepLine(4, 0.03) + "\n" + end,
         "two steps"},
        {"a wrong type", replace(good, "\"stickOn\":false", "\"stickOn\":\"no\""), "\"stickOn\" must be"},
        {"a missing field", replace(good, "\"thrust\":true,", ""), "\"thrust\" is missing"},
        {"frames backwards", header + Velorin::ReplayControlsLine(9, {}) + "\n" + Velorin::ReplayControlsLine(5, {}) + "\n" + end,
         "line 3"},
        {"cut short", good.substr(0, good.rfind("{\"f\":668")), "cut short"},
        {"more after the end", good + Velorin::ReplayControlsLine(700, {}) + "\n", "after the run's end"},
        {"a huge line", header + std::string(5000, ' ') + "{}\n" + end, "longer than"},
        {"deeply nested", header + std::string(3000, '[') + std::string(3000, ']') + "\n" + end, "line 2"},
        {"a number out of range", replace(good, "\"skin\":24", "\"skin\":99999999999"), "\"skin\" must be"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by the case before can't satisfy the check.
        std::string error;
        EXPECT_FALSE(Velorin::ParseReplay(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayTest, AFolderOrAMissingFileIsNoReplay) {
    const auto dir = std::filesystem::temp_directory_path() / "velorin-replay-test";
    // Succeeds as well when the folder is already there.
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_FALSE(Velorin::ReadReplay(dir, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_FALSE(Velorin::ReadReplay(dir / "none.jsonl", error));
    EXPECT_FALSE(error.empty());
    const auto file = dir / "good.jsonl";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is read.
    std::ofstream(file) << Text(Sample());
    EXPECT_TRUE(Velorin::ReadReplay(file, error)) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace

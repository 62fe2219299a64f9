#pragma once
// A replay: what one run depends on, as a small versioned JSON Lines file. The first line says what it is
// and what the run starts from (format version, the balance's fair index, the seed, the profile's part
// that the run reads); then, by frame of the run, every change of the controls, a checkpoint every
// kCheckpointFrames frames (score and rocket position), and a last line with how the run ended.
// Version 2 (every run but the autopilot's headless ones) also has the director's pause where it
// changes: whether it held the frame's time still, and whether it was paused once the frame's updates had
// run (a pause asked for by a key takes the time from the next frame on); and, played in a window, each
// frame's time step where it is not the fixed kFixedStep of a headless game, before the frame's other
// lines. A frame may hand over several controls lines (a person's press and release in one frame); they
// are played in their order. "slowMotionRepeat" and "shockWaveRepeat" are written only when set.
//
//   {"replay":"velorin","version":1,"fairIndex":3,"seed":7,"profile":{...}}
//   {"f":12,"dt":0.0171}
//   {"f":12,"thrust":true,"left":false,"right":false,"stick":0,"slowMotion":false,"shockWave":false}
//   {"f":60,"score":3,"x":1.25,"y":-8.5}
//   {"f":75,"timeStopped":false,"paused":true}
//   {"f":2710,"end":{"score":41,"time":45.166,"cause":"crash"}}
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/run/run_controls.h"

namespace Velorin {

// What the run reads of the profile and the device's calibration when it starts.
struct ReplayProfile {
    int32_t skin = -1;   // equipped offer ids; -1: none
    int32_t trail = -1;
    bool stickOn = true;
    bool turnControlsOnRight = false;
    int64_t totalScore = 0;  // chooses the map's layout
    int32_t calibrationStep = 0;  // of the frame-rate calibration
    int32_t fpsBeforeAdjust = 0;
    float fixedDeltaTime = 0;     // the physics step in force
    // The tutorial hand may stop the run (it has not been shown, and no autopilot flew: the hand waits
    // for a person).
    bool tutorialHand = false;
    bool operator==(const ReplayProfile&) const = default;
};

struct ReplayCheckpoint {
    int64_t frame = 0;
    int32_t score = 0;
    float x = 0, y = 0;
    bool operator==(const ReplayCheckpoint&) const = default;
};

struct ReplayPause {
    bool timeStopped = false;  // the director held the frame's time still
    bool paused = false;       // the director was paused after the frame's updates
    bool operator==(const ReplayPause&) const = default;
};

struct ReplayEnd {
    int64_t frame = 0;
    int32_t score = 0;
    float time = 0;
    std::string cause;
    bool operator==(const ReplayEnd&) const = default;
};

struct Replay {
    static constexpr int32_t kVersion = 2;           // with steps and pauses; read: 1 and 2
    static constexpr int32_t kFixedStepVersion = 1;  // the autopilot's headless runs: no steps, no pauses
    static constexpr double kFixedStep = 1.0 / 60.0;  // of a headless frame, seconds
    static constexpr int64_t kCheckpointFrames = 60;
    static constexpr size_t kMaxBytes = 64u << 20;  // a run of hours with the stick moving every frame

    int32_t version = kFixedStepVersion;
    int32_t fairIndex = 0;
    uint64_t seed = 1;
    ReplayProfile profile;
    std::vector<std::pair<int64_t, RunControls>> controls;  // in force from that frame on, frames rising
    std::vector<ReplayCheckpoint> checkpoints;              // frames rising
    std::vector<std::pair<int64_t, double>> steps;          // frames whose step is not kFixedStep, rising
    std::vector<std::pair<int64_t, ReplayPause>> pauses;    // from that frame on, frames rising; none before
    std::optional<ReplayEnd> end;
};

// The lines, each without its newline.
std::string ReplayHeaderLine(const Replay& replay);
std::string ReplayControlsLine(int64_t frame, const RunControls& controls);
std::string ReplayCheckpointLine(const ReplayCheckpoint& checkpoint);
std::string ReplayStepLine(int64_t frame, double step);
std::string ReplayPauseLine(int64_t frame, const ReplayPause& pause);
std::string ReplayEndLine(const ReplayEnd& end);

// Reads a whole replay from text; nullopt with the reason (and the line) in error for anything that is
// not one: empty, foreign, another version, damaged lines, frames out of order, steps or pauses in a
// version 1 replay, no end.
std::optional<Replay> ParseReplay(const std::string& text, std::string& error);
// The same from a file (a folder, an unreadable or a too large file get their reason).
std::optional<Replay> ReadReplay(const std::filesystem::path& path, std::string& error);

}  // namespace Velorin

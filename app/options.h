#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;     // stop after this many frames
    std::optional<double> seconds;     // stop after this many seconds (of the frame clock)
    uint64_t seed = 1;
    bool autotap = false;
    std::string scene;                 // a development scene instead of the game ("gallery")
    int shuffle = -1;                  // the map layout the scene starts with; -1: its own choice
    std::string screenshot;            // write a PNG of the last frame here
    std::string root;                  // folder holding assets/ and config/
    std::string dataDir;               // the player's data folder
    std::string server;                // velorin-server's URL; empty: the embedded backend
    std::string devIdentity;           // the development identity's folder; empty: the build's setting
    int windowWidth = 540;             // of the window, or of the picture drawn headless
    int windowHeight = 960;
    bool fullscreen = false;           // start the window full screen
    std::string script;                // a script of a player's steps to play (app/script.h)
    bool autopilot = false;            // the autopilot flies the runs
    std::optional<float> skill;        // the autopilot's skill, 0..1; none: its own default
    std::optional<int64_t> runs;       // play this many runs back to back, then quit (headless)
    std::string stats;                 // JSON Lines of the runs' statistics; "-": standard output
    std::string record;                // write the replay of the first run here
    std::string replay;                // play this replay back and check it (headless)
};

// Whether standard output carries data (the statistics), so that the log must go to standard error.
inline bool StatsOnStandardOutput(const Options& o) { return o.stats == "-"; }

// Parses argv; on a bad argument returns nullopt and puts the reason in error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace App

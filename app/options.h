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
};

// Parses argv; on a bad argument returns nullopt and puts the reason in error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace App

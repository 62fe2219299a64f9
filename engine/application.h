#pragma once
// What the running program tells one game about itself, and what the game asks of it. Each world has
// its own (World::application()).
#include <string>

namespace Engine {

struct Application {
    // Set by the program at start.
    bool isEditor = false;
    bool isMobilePlatform = false;
    bool isHeadless = false;
    std::string deviceName;
    // Asked for by the game; the program's loop honours them.
    int targetFrameRate = -1;  // -1: as fast as the display allows
    bool runInBackground = true;
    bool multiTouchEnabled = false;
    bool highBackgroundLoadingPriority = false;
    bool hasFocus = true;  // the window has the player's attention (set from the input's focus events)
    bool quitRequested = false;
    bool reloadRequested = false;

    void Quit() { quitRequested = true; }
    // Tears the running scene down and builds the start-up scene again, at the end of the frame.
    void ReloadStartupScene() { reloadRequested = true; }
};

}  // namespace Engine

#pragma once
// What the running program tells the game about itself, and what the game asks of it.
#include <string>

namespace Engine {

struct Application {
    // Set by the program at start.
    static inline bool isEditor = false;
    static inline bool isMobilePlatform = false;
    static inline bool isHeadless = false;
    static inline std::string deviceName;
    // Asked for by the game; the program's loop honours them.
    static inline int targetFrameRate = -1;  // -1: as fast as the display allows
    static inline bool runInBackground = true;
    static inline bool multiTouchEnabled = false;
    static inline bool highBackgroundLoadingPriority = false;
    static inline bool hasFocus = true;  // the window has the player's attention (set by the input source)
    static inline bool quitRequested = false;
    static inline bool reloadRequested = false;

    static void Quit() { quitRequested = true; }
    // Tears the running scene down and builds the start-up scene again, at the end of the frame.
    static void ReloadStartupScene() { reloadRequested = true; }
};

}  // namespace Engine

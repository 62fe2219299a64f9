#pragma once
// The output the game draws to, in pixels. The program sets it at start; the drawing system keeps it in
// step with the device every frame.
namespace Engine {
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160;
};
}  // namespace Engine

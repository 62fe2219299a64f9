#pragma once
// The output one game draws to, in pixels (World::screen()). The program sets it at start; the drawing
// system keeps it in step with the device every frame.
namespace Engine {
struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 160;
};
}  // namespace Engine

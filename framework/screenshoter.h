#pragma once
// Development: holding S pauses the game, waits 2 s of real time, saves the next drawn frame as
// "/{0}_{1}x{2}.png" (product name, screen width, height) under path, resumes and beeps; letting S go
// resumes at once.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class AudioSource;
class DrawingSystem;
}  // namespace Engine

namespace Framework {

class Screenshoter : public Engine::Component {
public:
    std::string path;
    std::string productName = "Velorin";
    Engine::DrawingSystem* drawing = nullptr;  // where frames come from
    Engine::Handle<Engine::AudioSource> beep;       // null: the audio source on this object

    // The file the next shot goes to.
    std::string FileName() const;

protected:
    void Update() override;

private:
    void Pause(bool on);
    Engine::Routine Shot_Routine();

    Engine::RoutineHandle shot_;
    bool paused_ = false;
};

}  // namespace Framework

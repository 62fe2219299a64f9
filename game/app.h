#pragma once
// The application bootstrap: frame-rate targets, development mode, remote configuration and the two
// transitions that bring the game up behind the curtain.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

class Build;
namespace Framework {
class Director;
}

namespace Velorin {

class App : public Engine::Component {
public:
    int32_t maxFRRequests = 0;
    Engine::Vector2 desktopTargetFPS{60, 60};  // x: normal target, y: maximum target
    Engine::Vector2 mobileTargetFPS{30, 60};
    Engine::Handle<Engine::GameObject> systemCamera, canvasHUDs, canvas, canvasPopups;
    Engine::Handle<Engine::GameObject> developmentButton;
    Engine::Handle<Engine::GameObject> fpsCounterGo;
    Engine::Handle<Build> build;
    bool development = false;

    bool IsDevelopment() const { return development; }
    void ToggleDevelopmentButton();
    void RequestMaxFR();
    void ReleaseMaxFR();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateTargetFR();
    void SetupRemoteConfig();
    void SubscribeDirector(Framework::Director& director);
    Engine::Routine DelayedTransition();
    // Asks the backend whether it answers until it does; the director's watchdog shows the connection
    // popup when that takes longer than its time.
    Engine::Routine ConnectionProbe();

    Engine::Handle<Framework::Director> subscribed_;
};

}  // namespace Velorin

#pragma once
// What the two fillers share: a screen that shows online data carries a filler that asks for it, shows
// a spinner while it waits, shows the no-connection button when no answer comes within 5 seconds of real
// time or the request fails, keeps requests minDelay apart, drops answers of requests that were replaced,
// timed out or aborted, and hands the data to its owner only once readyFunc() says the owner is ready.
// The owner is the first component implementing the owner interface on this object or above it.
//
// One request: Abort -> spinner -> wait out minDelay since the last start (real time) -> send, start the
// 5-second check -> answer: failed (no-connection shown) or succeeded (wait for readyFunc, then Fill).
// Lifecycle:
//   1. Awake      listens to the no-connection and refresh buttons: both repeat the last request
//   2. OnDisable  Abort: the request in flight is forgotten, its answer will find nothing to do
// Answers reach the filler through a handle and the request's number, so one that arrives after the
// filler was disabled, reused or destroyed changes nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/poolable.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine
namespace Framework {
class Button;
}

namespace Velorin {

class Filler : public Framework::Poolable {
public:
    static constexpr double kConnectionTimeout = 5;  // real seconds

    // Template data: in this object's tree.
    Engine::Handle<Engine::GameObject> spinner;
    Engine::Handle<Framework::Button> noServerConnectionButton;
    Engine::Handle<Framework::Button> refreshButton;  // optional
    Engine::Handle<Engine::AudioSource> audioSource;  // optional, played when data arrives

    std::function<bool()> readyFunc;  // none: ready at once
    float minDelay = 0;               // real seconds between the starts of two requests
    // Real time since start-up of the last start: the first request is never delayed.
    double lastRequestTimeStamp = std::numeric_limits<float>::lowest();
    uint64_t task = 0;          // the request in flight (0: none)
    bool noConnection = false;  // the time-out fired for the current request

    // Stops every routine, forgets the request in flight and clears noConnection.
    void Abort();
    // If the spinner shows: hides it and both buttons.
    void HideConnectionInfo();
    // Hides the spinner and both buttons, whatever shows.
    void HideSigns();
    // Starts the last request again (the refresh button).
    void Repeat() { StartRequest(); }
    bool IsWaiting() const { return task != 0; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The owner's name in log lines: "[CloudFiller \"getRating\"]".
    virtual std::string Tag() const = 0;
    // Sends the request numbered id; its answer must come back through Succeeded/Failed/Canceled with id.
    virtual void Send(uint64_t id) = 0;
    // Hands the data of the answer that succeeded to the owner.
    virtual void Deliver() = 0;

    // Abort, then the request routine.
    void StartRequest();
    // Whether an answer of request id is still wanted; drops it otherwise.
    bool Wanted(uint64_t id, bool canceled);
    void Succeeded();
    void Failed(const std::string& why);

private:
    Engine::Routine Request_Routine();
    Engine::Routine ConnectionCheck_Routine();
    Engine::Routine DeferredFill_Routine();
    void ShowNoConnection();
    void SetActive(const Engine::Handle<Engine::GameObject>& go, bool active);
    void ShowButtons(bool show);

    uint64_t lastId_ = 0;
    Engine::RoutineHandle request_, connectionCheck_, deferredFill_;
};

}  // namespace Velorin

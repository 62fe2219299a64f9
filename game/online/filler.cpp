/*
 * Runs one online request at a time and guards it with a number and a time-out. StartRequest
 * aborts the previous request, then Request_Routine waits out the delay and calls the subclass's
 * Send. The subclass passes each answer through Wanted before calling Failed or Succeeded; success
 * waits for readyFunc and ends in Deliver. The task number is what ties an answer to the current
 * request.
 */
#include "game/online/filler.h"

#include "engine/assert.h"
#include "engine/audio/audio_source.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/button.h"

namespace Velorin {

void Filler::Awake() {
    for (Framework::Button* button : {noServerConnectionButton.Get(), refreshButton.Get()})
        if (button) button->Clicked.Subscribe([this](Framework::Button*) { Repeat(); }, this);
}

void Filler::OnDisable() {
    Abort();
}

void Filler::OnDestroy() {
    // Removes the subscriptions made in Awake, whose lambdas hold a bare this.
    for (Framework::Button* button : {noServerConnectionButton.Get(), refreshButton.Get()})
        if (button) button->Clicked.UnsubscribeOwner(this);
}

void Filler::Abort() {
    StopRoutine(request_);
    StopRoutine(connectionCheck_);
    StopRoutine(deferredFill_);
    // Stopping the routines does not recall a request already sent; the zero makes Wanted refuse
    // its answer.
    task = 0;
    noConnection = false;
}

void Filler::HideConnectionInfo() {
    Engine::GameObject* s = spinner.Get();
    // With the spinner hidden nothing changes, so buttons shown after a failure stay visible.
    if (!s || !s->activeSelf()) return;
    s->SetActive(false);
    ShowButtons(false);
}

void Filler::HideSigns() {
    SetActive(spinner, false);
    ShowButtons(false);
}

void Filler::StartRequest() {
    // Comes before the check, so even a refused start cancels the earlier request.
    Abort();
    if (!gameObject().activeInHierarchy() || IsDestroying()) {
        VELORIN_MISUSE(Tag() + " A request of a filler that is not shown is refused");
        return;
    }
    request_ = StartRoutine(Request_Routine());
}

Engine::Routine Filler::Request_Routine() {
    SetActive(spinner, true);
    ShowButtons(false);
    const Engine::Time& time = world().time();
    // With minDelay 3 and the last start 1.2 s ago, the wait is 1.8 s. The very low initial stamp
    // makes the first result negative, so there is no wait.
    double delay = minDelay - (time.realtimeSinceStartup - lastRequestTimeStamp);
    if (delay > 0) {
        Engine::Log::Info(Tag() + " Delay: " + Engine::ToText(delay));
        co_await Engine::RealSeconds{delay};
    }
    // Stamped after the wait, so the spacing counts from the actual start.
    lastRequestTimeStamp = time.realtimeSinceStartup;
    // Counting up first makes 1 the first number and leaves 0 free to mean no request.
    uint64_t id = task = ++lastId_;
    // Started before the request, so an answer that comes at once finds it to stop.
    connectionCheck_ = StartRoutine(ConnectionCheck_Routine());
    Send(id);
}

Engine::Routine Filler::ConnectionCheck_Routine() {
    const Engine::Time& time = world().time();
    double start = time.realtimeSinceStartup;
    while (time.realtimeSinceStartup - start <= kConnectionTimeout) co_await Engine::NextFrame{};
    // The task number is still set after a time-out, so this flag is what makes Wanted refuse a
    // late answer.
    noConnection = true;
    Engine::Log::Warning(Tag() + " No answer within " + Engine::ToText(kConnectionTimeout) + " s");
    ShowNoConnection();
}

bool Filler::Wanted(uint64_t id, bool canceled) {
    // A stale answer must not stop the checks of the request that replaced it.
    if (id == 0 || id != task || noConnection || canceled) return false;
    StopRoutine(deferredFill_);
    StopRoutine(connectionCheck_);
    // Once cleared, a second answer with the same number is refused.
    task = 0;
    return true;
}

void Filler::Failed(const std::string& why) {
    Engine::Log::Error(Tag() + " Failed : " + why);
    ShowNoConnection();
}

void Filler::Succeeded() {
    Engine::Log::Info(Tag() + " Succeeded");
    // If the filler is disabled by now, the data is not delivered.
    if (isActiveAndEnabled()) deferredFill_ = StartRoutine(DeferredFill_Routine());
}

Engine::Routine Filler::DeferredFill_Routine() {
    // A local copy lets the wait keep its function even if readyFunc is replaced meanwhile.
    std::function<bool()> ready = readyFunc;
    if (ready) co_await Engine::Until{ready};
    // The spinner goes before Deliver, so the owner fills its view with the waiting sign already
    // hidden.
    SetActive(spinner, false);
    Deliver();
    if (Engine::AudioSource* sound = audioSource.Get()) sound->Play();
}

void Filler::ShowNoConnection() {
    SetActive(spinner, false);
    // The refresh button appears too, and either button repeats the request.
    ShowButtons(true);
    if (Framework::Button* button = noServerConnectionButton.Get()) button->Jellify(1);
}

void Filler::SetActive(const Engine::Handle<Engine::GameObject>& go, bool active) {
    if (Engine::GameObject* g = go.Get()) g->SetActive(active);
}

void Filler::ShowButtons(bool show) {
    for (Framework::Button* button : {noServerConnectionButton.Get(), refreshButton.Get()})
        if (button) button->gameObject().SetActive(show);
}

}  // namespace Velorin

#include "app/demo_pilot.h"

#include <optional>

#include "app/tap_target.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/screens/victory_popup.h"
#include "platform/ads/advert_screen.h"

namespace App {
namespace {

constexpr int kFinger = 6;  // apart from the mouse's, the script runner's and the start tap's

// The popups that can stand between two runs and the button a player answers each with: going on, or
// the way out that changes nothing.
struct Answer {
    const char* popup;
    const char* button;
};
constexpr Answer kAnswers[] = {
    {"Victory", "Continue"},     {"DailyAwards", "Ok"},         {"Calendar", "Message"}, {"Nickname", "Cancel"},
    {"Rate", "Later"},           {"Update", "Ok"},              {"Sale", "Back"},        {"WatchAds", "Back"},
    {"NoServerConnection", "Retry"},
};

// The result popup goes on only once every bubble is out; anything else as soon as it can be tapped.
bool ReadyForAnswer(Engine::GameObject& popup) {
    const auto* victory = popup.GetComponent<Velorin::VictoryPopup>();
    return !victory || victory->bubbleState == Velorin::VictoryPopup::BubbleState::Finished;
}

}  // namespace

bool DemoPilot::TapIn(Engine::GameObject& root, const char* button, const std::string& what) {
    std::string note;
    std::optional<TapTarget> target = FindTapTargetIn(root, button, note);
    if (!target) return false;
    Engine::Log::Info("[Demo] tap " + Engine::Quoted(button) + " on " + Engine::Quoted(what));
    input_.Tap(kFinger, target->screen, 1);
    framesSinceTap_ = 0;
    return true;
}

void DemoPilot::Update() {
    if (framesSinceTap_ >= 0 && ++framesSinceTap_ < kRetryFrames) return;
    framesSinceTap_ = -1;
    // An advert is above everything else: closed first, once it lets itself be closed.
    for (Engine::Transform* root : world().roots()) {
        auto* advert = root->gameObject().GetComponent<Platform::AdvertScreen>();
        if (advert && advert->closable() && TapIn(root->gameObject(), "Close", "Advert")) return;
    }
    const Framework::Director* director = Framework::Director::Of(world());
    Framework::Pool* pool = director ? director->Get<Framework::Pool>("Popups") : nullptr;
    if (!pool || !pool->IsGotAny()) return;
    for (const Answer& answer : kAnswers) {
        auto family = pool->familyByName.find(answer.popup);
        if (family == pool->familyByName.end()) continue;
        for (const Framework::Pool::Instance* instance : family->second.list) {
            Engine::GameObject* popup = instance->IsBusy() ? instance->go.Get() : nullptr;
            if (popup && ReadyForAnswer(*popup) && TapIn(*popup, answer.button, answer.popup)) return;
        }
    }
}

}  // namespace App

/*
 * Turns each screen call into one debug log line through Say; nothing is kept between calls, so
 * they may come in any order.
 */
#include "game/run/run_screen.h"

#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "framework/poolable.h"
#include "engine/game_object.h"

namespace Velorin {
namespace {
void Say(const std::string& call) { Engine::Log::Debug("[CoreUI] (no screen) " + call); }
}  // namespace

void LoggedRunScreen::Restart() { Say("Restart"); }
void LoggedRunScreen::ShowRemovedAds(bool show) { Say(std::string("ShowRemovedAds ") + (show ? "on" : "off")); }
void LoggedRunScreen::UpdateProgressBar(int32_t score, int32_t maxScore) {
    Say(Engine::Format("UpdateProgressBar {0}/{1}", score, maxScore));
}
void LoggedRunScreen::HideOnDeath() { Say("HideOnDeath"); }
void LoggedRunScreen::HideRocketHUD() { Say("HideRocketHUD"); }
void LoggedRunScreen::ShowShieldTimer(float seconds) { Say(Engine::Format("ShowShieldTimer {0}", seconds)); }
void LoggedRunScreen::HideShieldTimer() { Say("HideShieldTimer"); }
void LoggedRunScreen::ShowSlowMotionUlta() { Say("ShowSlowMotionUlta"); }
// A null message is accepted and logged as "none"; a real one is named by its game object.
void LoggedRunScreen::MsgToOma(Framework::Poolable* message) {
    Say("MsgToOma " + (message ? Engine::Quoted(message->gameObject().name()) : std::string("none")));
}
void LoggedRunScreen::FlyGems(int32_t count, Engine::Vector3, float, std::function<void()> arrived) {
    Say(Engine::Format("FlyGems {0}", count));
    // The callback runs inside this call, before FlyGems returns, so the caller's state must be
    // ready by then; an empty function is skipped, since calling one would throw.
    if (arrived) arrived();
}

}  // namespace Velorin

#pragma once
// The daily gem calendar: a grid of days with growing awards, opened for the day being paid. Once
// presented it lists 7 days (day below 6) or day + 4, marks the days before as paid ("Prev"), selects and
// centres the paid day and flies its award to the gem counter; when the flight ends the gems are added and
// the profile saved, then a message shows and the popup closes by itself. A popup closed before that pays
// the award as it closes: a day is paid exactly once per showing.
//
// Lifecycle:
//   1. OnGet     day 3 until Init, the way out behind and the message hidden; Fill once presented
//   2. Init      the day and the step of the awards beyond the table
//   3. OnReturn  the message routine stops with the popup
#include <cstdint>

#include "engine/handle.h"
#include "engine/routine.h"
#include "game/popup.h"

namespace Engine {
class ScrollRect;
}
namespace Framework {
class Button;
class Items;
class ScrollRoller;
}  // namespace Framework

namespace Velorin {

class Gems;

class CalendarPopup : public Popup {
public:
    static constexpr float kFlightDelay = 0.5f;   // real seconds from the filled rows to the flight
    static constexpr float kMessageDelay = 0.5f;  // real seconds from the paid award to the message

    // Template data, in the popup's own tree.
    Framework::Items* items = nullptr;  // of CalendarItem cells
    Framework::Button* messageButton = nullptr;
    Framework::Button* behindButton = nullptr;  // closes the popup once the message shows
    Framework::ScrollRoller* scrollRoller = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;

    int32_t day = 3;        // the 1-based day being paid
    int32_t extra = 0;      // the award's growth per day beyond the table
    float messageTime = 2;  // real seconds the message shows

    void Init(int32_t paidDay);
    void Fill();
    // The award of a 0-based day: the table's, then growing by extra per day beyond it.
    int32_t CountToGive(int32_t index) const;
    // How many days the calendar lists for a paid day.
    static int32_t RowsFor(int32_t paidDay);
    bool Paid() const { return paid_; }

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

private:
    void Rows_Filled();
    // Adds the day's gems and saves the profile, once per showing.
    void Pay();
    void PaidByFlight();
    Engine::Routine Message_Routine();
    Engine::Routine DelayedPay_Routine();

    bool paid_ = false;
    Engine::RoutineHandle message_;
    Engine::Handle<Gems> gems_;
};

}  // namespace Velorin

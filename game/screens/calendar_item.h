#pragma once
// One day of the gem calendar: its number and its award.
#include <cstdint>

#include "game/item.h"

namespace Engine {
class Label;
}

namespace Velorin {

class CalendarItem : public Item {
public:
    // Template data, in the row's own tree.
    Engine::Label* dayLabel = nullptr;
    Engine::Label* awardLabel = nullptr;

    int32_t index = 0;  // 0-based day
    int32_t award = 0;  // gems

    void Init(int32_t dayIndex, int32_t gems);
};

}  // namespace Velorin

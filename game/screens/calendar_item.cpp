/*
 * Keeps a day's index and award and writes them to its optional labels, the day counted from 1, so
 * index 0 reads "1".
 */
#include "game/screens/calendar_item.h"

#include "engine/ui/label.h"

namespace Velorin {

void CalendarItem::Init(int32_t dayIndex, int32_t gems) {
    index = dayIndex;
    award = gems;
    if (dayLabel) dayLabel->text = std::to_string(dayIndex + 1);
    if (awardLabel) awardLabel->text = std::to_string(gems) + "<sprite=\"Gem\" index=0>";
}

}  // namespace Velorin

#pragma once
// A stack of children along the axis: downward from the top centre (Vertical) or rightward from the
// left middle (Horizontal), startIndent from the start, space apart; the container's length becomes the
// stack plus endIndent.
#include <cstdint>

#include "framework/fitable.h"

namespace Framework {

class Ribbon : public Fitable {
public:
    float startIndent = 10;
    float space = 8;
    float endIndent = 10;
    bool forcePreferredSizeForTextChilds = false;
    int32_t customIdentIndex = -1;  // kept with the template data; the layout does not read it

    void Fit(bool onlyActive) override;
    // length = startIndent + endIndent + (first child's length + space) * count - space
    void EstimateAndFit(int count) override;
};

}  // namespace Framework

#pragma once
// An authoring tool for a scene of skins: names its children "Skin_1", "Skin_2", ... in child order and
// lines them up along x, delta apart, centred on its origin.
#include "engine/component.h"

namespace Velorin {

class SkinOrderer : public Engine::Component {
public:
    float delta = 4;  // world units between neighbours

    void Order();
};

}  // namespace Velorin

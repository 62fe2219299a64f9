#pragma once
// What those an object of a rain touches ask of it (Meteor implements it): what it is, so that they know
// which event to raise, and how big, which scales what it does.
#include "game/world/meteor_kind.h"

namespace Velorin {

class RainObject {
public:
    virtual ~RainObject() = default;
    virtual MeteorKind Kind() const = 0;
    virtual float GetSize() const = 0;
};

}  // namespace Velorin

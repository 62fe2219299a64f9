#pragma once
// What the run asks of the health badge over the UFO ("WorldUfoHUD" implements it, beside the picture it
// shares with the UFO): full health when a UFO comes, hidden when it goes.
namespace Velorin {

class UfoBadge {
public:
    virtual ~UfoBadge() = default;
    virtual void ChangeHealth(float previous, float current, float maximum) = 0;
    virtual void Hide() = 0;
};

}  // namespace Velorin

#pragma once
// What a mission asks of the meteor rains below it (MeteorRain implements it): the mission finds them
// among its descendants, restarts the active ones with the map and toggles them for testers.
namespace Velorin {

class MissionRain {
public:
    virtual ~MissionRain() = default;
    // Back to its state at the start of a try: no objects, nothing pending, not playing.
    virtual void Restart() = 0;
};

}  // namespace Velorin

#pragma once
// The game as it starts (ProfileGame) with an advertising service whose adverts load and report as the
// test says, and a run that only ends when the test ends it: EndRun gives the record its total before the
// run and the run its score and time, and enters Defeat as the rocket's death does.
#include <cstdint>
#include <string>

#include "profile_game.h"
#include "tests/game/scripted_ads.h"

namespace Velorin {
class Core;
class VictoryPopup;
}  // namespace Velorin

namespace Testing {

class VictoryGame {
public:
    explicit VictoryGame(const std::string& name);

    // The game up, the run going and kept from ending by itself; false when it did not come up.
    bool Start();
    // compete: the record's flag, which decides between the ratings and the nickname's invitation.
    void EndRun(int64_t totalBefore, int32_t score, float time, bool compete);
    // Frames until the result popup's bubbles are all out; false after 20 s.
    bool WaitCascade();
    Velorin::VictoryPopup* Victory() const;
    // The popup's label at a path below its form ("Results/Score").
    std::string Text(const std::string& path) const { return game.Text("Victory/Form/" + path); }
    bool Active(const std::string& path) const;
    // The interstitial (or rewarded) advert loaded and reported as loaded.
    void LoadAdvert(ScriptedAds::Unit* unit);
    // The advert closed (after a reward when asked), reported on the advert's thread.
    void CloseAdvert(ScriptedAds::Unit* unit, bool rewarded);

    ScriptedAds ads;  // outlives the game, whose world holds it
    ProfileGame game;
    Velorin::Core* core = nullptr;
};

}  // namespace Testing

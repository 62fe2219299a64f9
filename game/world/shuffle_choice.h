#pragma once
// Which layout a run is played on: the map changes once every so many points of the player's total score
// and cycles through the ordinary layouts.
#include <cstdint>

namespace Velorin {

class Mission;

// (totalScore / shuffleInterval) mod configsCount, by integer division; 0 when the interval is 0 or less
// (or the score below 0); the quotient itself when there are no layouts.
int32_t ShuffleNumber(int64_t totalScore, int64_t shuffleInterval, int32_t configsCount);

// At a restart: when the chosen layout is not the one laid out, lays it out and has the mission remember
// the new placement. True when it did (the camera is then aimed again); an unchanged number reloads
// nothing, so pictures and belt directions drawn at the last load stay.
bool ReshuffleIfChanged(Mission& mission, int64_t totalScore, int64_t shuffleInterval);

}  // namespace Velorin

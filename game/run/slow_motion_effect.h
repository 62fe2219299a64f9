#pragma once
// The visual of a running slow motion. It adds nothing to Effect: the run ends slow motion when it gives
// the effect back (the charge is spent, or the rocket died), so its template keeps something alive.
#include "framework/effect.h"

namespace Velorin {

class SlowMotionEffect : public Framework::Effect {};

}  // namespace Velorin

/*
 * Turns the steady clock's reading into fractional seconds, unaffected by wall-clock adjustments.
 */
#include "engine/time.h"

#include <chrono>

namespace Engine {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Engine

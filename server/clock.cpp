/*
 * Reads the system's wall clock, which can jump when it is adjusted.
 */
#include "server/clock.h"

#include <chrono>

namespace Server {

int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Server

#pragma once
// The game's own statistics as read back from analytics/{generation}: players per frame-rate bucket and
// players per counted launch.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin::Data {

// Players whose measured frame rate fell into each bucket of ten ("10" ... "60").
struct FPSData {
    int64_t x10 = 0, x20 = 0, x30 = 0, x40 = 0, x50 = 0, x60 = 0;
};

struct AnalyticsData {
    FPSData fps;                        // "fps"
    std::vector<std::string> sessions;  // "sessions": the launch counters in the order of n, from n = 1
};

// The folder's value as AnalyticsData. The numbered launch counters come as a list whose element 0 is
// empty, or, when they are few and far between, as an object keyed by n; either way sessions starts at
// n = 1 (a missing n reads as ""). False with the reason when the text is not such a folder.
bool FromJson(std::string_view text, AnalyticsData& out, std::string& error);

}  // namespace Velorin::Data

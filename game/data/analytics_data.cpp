/*
 * Reads the statistics and brings both forms of the launch counters to one list starting at launch
 * 1. Only unparsable text or a root that is not an object is refused; missing or mistyped parts
 * fall back to zeros and empty strings.
 */
#include "game/data/analytics_data.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/json_parse.h"

namespace Velorin::Data {
namespace {

using nlohmann::json;

std::string CounterText(const json& value) {
    // Tested before is_number, which is true for integers as well.
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number()) return value.dump();
    if (value.is_string()) return value.get<std::string>();
    return {};
}

int64_t Count(const json& fps, const char* key) {
    auto it = fps.find(key);
    // A count that is not an integer, such as 2.5, reads as 0.
    return it != fps.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

bool FromJson(std::string_view text, AnalyticsData& out, std::string& error) {
    json doc = Engine::ParseJson(text, &error);
    if (doc.is_discarded()) return false;
    if (!doc.is_object()) {
        error = "the statistics are not an object";
        return false;
    }
    AnalyticsData data;
    if (auto fps = doc.find("fps"); fps != doc.end() && fps->is_object())
        data.fps = {Count(*fps, "10"), Count(*fps, "20"), Count(*fps, "30"),
                    Count(*fps, "40"), Count(*fps, "50"), Count(*fps, "60")};
    if (auto sessions = doc.find("sessions"); sessions != doc.end()) {
        if (sessions->is_array()) {
            // Skips the unused element 0: [null, 7, 4] gives "7", "4".
            for (size_t n = 1; n < sessions->size(); ++n) data.sessions.push_back(CounterText((*sessions)[n]));
        } else if (sessions->is_object()) {
            std::map<int64_t, std::string> byNumber;
            for (auto& [key, value] : sessions->items()) {
                int64_t n = 0;
                // The whole key must be a number, so "3x" is dropped.
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
                // Launch numbers beyond any real count are not spread out into a list.
                if (ec == std::errc() && end == key.data() + key.size() && n >= 1 && n <= 100000)
                    byNumber[n] = CounterText(value);
            }
            // Sized by the highest launch: keys "2" and "5" give five entries, with 1, 3 and 4
            // empty.
            if (!byNumber.empty()) data.sessions.resize(static_cast<size_t>(byNumber.rbegin()->first));
            for (auto& [n, value] : byNumber) data.sessions[static_cast<size_t>(n - 1)] = value;
        }
    }
    // Assigned only here, so a refusal leaves out untouched.
    out = std::move(data);
    return true;
}

}  // namespace Velorin::Data

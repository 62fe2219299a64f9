/*
 * Serves configuration from three maps: what the service holds, what the last good fetch made
 * active, and the defaults. A fetch copies the service values into the active ones and posts its
 * answer; the getters look in the active values first, then in the defaults, and convert the text
 * on each read.
 */
#include "platform/cloud/embedded_remote_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform {

void EmbeddedRemoteConfig::FetchAndActivate(std::function<void(const Answer<bool>&)> done) {
    Answer<bool> answer;
    if (fetchFails_) {
        answer = Answer<bool>::Fault("Fetch failed: no connection");
    } else {
        // Compared before the copy, which replaces the whole map: a key the service dropped falls
        // back to its default.
        bool changed = active_ != service_;
        active_ = service_;
        answer = Answer<bool>::Ok(changed);
    }
    mainThread_.Post([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

const std::string* EmbeddedRemoteConfig::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool EmbeddedRemoteConfig::GetBoolean(const std::string& key) const {
    const std::string* v = Find(key);
    if (!v) return false;
    std::string lower = *v;
    // The unsigned parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

int64_t EmbeddedRemoteConfig::GetLong(const std::string& key) const {
    const std::string* v = Find(key);
    // Reads the leading number only: "12abc" gives 12, "3.9" gives 3 and "abc" gives 0.
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

double EmbeddedRemoteConfig::GetDouble(const std::string& key) const {
    const std::string* v = Find(key);
    return v ? std::strtod(v->c_str(), nullptr) : 0;
}

std::string EmbeddedRemoteConfig::GetString(const std::string& key) const {
    const std::string* v = Find(key);
    return v ? *v : std::string();
}

}  // namespace Platform

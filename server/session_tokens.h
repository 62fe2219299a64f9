#pragma once
// The backend's own tokens: which account a call comes from, signed with HMAC-SHA256 under the
// backend's secret, valid for an hour unless told otherwise (in the shape of a JSON Web Token, "HS256").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Server {

constexpr int64_t kTokenLifetimeSeconds = 3600;

class SessionTokens {
public:
    explicit SessionTokens(std::string secret, int64_t lifetimeSeconds = kTokenLifetimeSeconds)
        : secret_(std::move(secret)), lifetimeSeconds_(lifetimeSeconds) {}

    int64_t LifetimeSeconds() const { return lifetimeSeconds_; }

    std::string Issue(const std::string& uid, int64_t nowMs) const;
    // The account id of a token signed with this secret that has not expired; none otherwise.
    std::optional<std::string> Verify(std::string_view token, int64_t nowMs) const;

private:
    std::string secret_;
    int64_t lifetimeSeconds_;
};

}  // namespace Server

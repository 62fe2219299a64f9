#pragma once
// Reads the keys of a function's data with their types checked; the first problem is kept as the
// answer's message. Internal to the backend.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace Server {

class FunctionArgs {
public:
    // data must be an object (or null, which reads as an empty one).
    explicit FunctionArgs(const nlohmann::json& data);

    // Each returns nullopt when the key is absent (a problem only when required) or wrong.
    std::optional<int64_t> Int(const char* key, int64_t min, int64_t max, bool required = true);
    std::optional<double> Number(const char* key, double min, double max, bool required = true);
    // A string of at most maxBytes bytes.
    std::optional<std::string> Text(const char* key, size_t maxBytes, bool required = true);
    const nlohmann::json* Object(const char* key, bool required = true);

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

private:
    const nlohmann::json* Get(const char* key, bool required, const char* kind);
    void Problem(const std::string& text);

    const nlohmann::json* data_;
    std::string problem_;
};

}  // namespace Server

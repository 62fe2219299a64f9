/*
 * Reads typed values out of a JSON object and remembers the first thing wrong with it. The readers
 * share Get for the lookup, then check type and range themselves and report through Problem. A
 * handler can thus read all its keys in a row and ask ok() once at the end.
 */
#include "server/function_args.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Server {

using nlohmann::json;

// Only the address is kept, so data must outlive this object and the pointers Object returns.
FunctionArgs::FunctionArgs(const json& data) : data_(&data) {
    if (!data.is_object() && !data.is_null()) Problem("The data is not an object");
}

// Later problems are dropped, so a non-object is reported as such and not as a missing key.
void FunctionArgs::Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
}

const json* FunctionArgs::Get(const char* key, bool required, const char* kind) {
    const json* found = nullptr;
    if (data_->is_object()) {
        auto it = data_->find(key);
        // A null counts as absent: fine for an optional key, "missing" for a required one.
        if (it != data_->end() && !it->is_null()) found = &*it;
    }
    if (!found && required) Problem(std::string("\"") + key + "\" is missing (" + kind + ")");
    return found;
}

std::optional<int64_t> FunctionArgs::Int(const char* key, int64_t min, int64_t max, bool required) {
    const json* v = Get(key, required, "an integer");
    if (!v) return std::nullopt;
    // Values above INT64_MAX are held as unsigned and would turn negative in get<int64_t>():
    // 18446744073709551615 would read as -1. A float such as 3.0 is refused too.
    bool fits = v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX));
    if (!fits || v->get<int64_t>() < min || v->get<int64_t>() > max) {
        Problem(std::string("\"") + key + "\" must be an integer from " + std::to_string(min) + " to " +
                std::to_string(max));
        return std::nullopt;
    }
    return v->get<int64_t>();
}

std::optional<double> FunctionArgs::Number(const char* key, double min, double max, bool required) {
    const json* v = Get(key, required, "a number");
    if (!v) return std::nullopt;
    // NaN compares false with both bounds, so only isfinite stops it. Integers are accepted as
    // numbers.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
        Problem(std::string("\"") + key + "\" must be a finite number in range");
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<std::string> FunctionArgs::Text(const char* key, size_t maxBytes, bool required) {
    const json* v = Get(key, required, "a string");
    if (!v) return std::nullopt;
    if (!v->is_string() || v->get_ref<const std::string&>().size() > maxBytes) {
        Problem(std::string("\"") + key + "\" must be a string of at most " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    return v->get<std::string>();
}

const json* FunctionArgs::Object(const char* key, bool required) {
    const json* v = Get(key, required, "an object");
    if (v && !v->is_object()) {
        Problem(std::string("\"") + key + "\" must be an object");
        return nullptr;
    }
    return v;
}

}  // namespace Server

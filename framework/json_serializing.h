#pragma once
// The one set of JSON rules every record of the game is read and written with, and the mapper that applies
// them. A record describes its members once, in a Map(JsonMapper&, Record&) function beside it; the same
// function reads and writes.
//
// The rules (CustomSettings): members the record lacks are ignored on reading; a member that is missing or
// null leaves the field as it is (its default, for a fresh record); absent values are not written; colours
// are written "#RRGGBBAA" and read from any HTML notation. A member of the wrong type fails the whole read,
// with the member's path in the error.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/color.h"

namespace Framework {

class JsonMapper;

class JsonSerializing {
public:
    // Records are trees, so there are no reference loops to skip; colours always go through ColorConverter.
    struct Settings {
        bool writeNullValues = false;      // absent values are written as null instead of left out
        bool ignoreUnknownMembers = true;  // otherwise a member the record lacks fails the read
    };
    // The settings every record of the game is read and written with.
    static const Settings CustomSettings;

    // Whether the text parses as JSON (any JSON value, nested no deeper than the limit of every JSON read);
    // when not, error (if given) says what is wrong and where. Never throws.
    static bool IsJson(std::string_view text, std::string* error = nullptr);
    // The JSON text re-indented by two spaces; nullopt when it is not JSON.
    static std::optional<std::string> Pretty(std::string_view text);

    // Reads a whole text into a record; on failure returns false with the reason in error. The text must
    // hold a JSON object.
    template <class R>
    static bool FromJson(std::string_view text, R& out, std::string& error, const Settings& settings = CustomSettings);
    // Writes a record as one line of JSON, or indented by indent spaces.
    template <class R>
    static std::string ToJson(const R& record, int indent = -1, const Settings& settings = CustomSettings);

private:
    static bool ReadText(std::string_view text, const std::function<void(JsonMapper&)>& map, std::string& error,
                         const Settings& settings);
    static std::string WriteText(const std::function<void(JsonMapper&)>& map, int indent, const Settings& settings);
};

// Colours in JSON: written as "#RRGGBBAA" (upper-case digits), read from any HTML notation ("#RGB",
// "#RRGGBB" reads opaque, names).
class ColorConverter {
public:
    static std::string Write(const Engine::Color& color);
    static std::optional<Engine::Color> Read(std::string_view text);
};

// A view on one JSON object, either reading from it into fields or writing fields into it.
class JsonMapper {
public:
    void Field(const char* key, bool& value);
    void Field(const char* key, int32_t& value);
    void Field(const char* key, int64_t& value);
    void Field(const char* key, float& value);
    void Field(const char* key, double& value);
    void Field(const char* key, std::string& value);
    // Absent texts are not written.
    void Field(const char* key, std::optional<std::string>& value);
    // UTF-16 code units, one per character of the JSON string.
    void Field(const char* key, std::optional<std::u16string>& value);
    void Field(const char* key, Engine::Color& value);
    void Field(const char* key, std::vector<float>& value);
    void Field(const char* key, std::vector<int32_t>& value);
    // 32-bit enumerations travel as their numbers.
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* key, E& value) {
        auto number = static_cast<int32_t>(value);
        Field(key, number);
        if (reading_) value = static_cast<E>(number);
    }

    // Nested records; each needs a Map(JsonMapper&, R&) found by argument-dependent lookup.
    template <class R>
    void Field(const char* key, std::optional<R>& record) {
        Object(key, record.has_value(), [&] { record.emplace(); }, [&](JsonMapper& m) { Map(m, *record); });
    }
    template <class R>
    void Field(const char* key, std::shared_ptr<R>& record) {
        Object(key, record != nullptr, [&] { record = std::make_shared<R>(); }, [&](JsonMapper& m) { Map(m, *record); });
    }
    // Null entries of a list of records are skipped.
    template <class R>
    void Field(const char* key, std::vector<R>& list) {
        Objects(key, list.size(), [&](size_t n) { list.clear(), list.reserve(n); },
                [&](size_t i, JsonMapper& m) {
                    if (reading_) list.emplace_back();
                    Map(m, reading_ ? list.back() : list[i]);
                });
    }
    // Null values of a map of records are skipped.
    template <class R>
    void Field(const char* key, std::map<std::string, R>& map) {
        std::vector<const std::string*> keys;
        if (!reading_)
            for (auto& entry : map) keys.push_back(&entry.first);
        Entries(key, keys, [&] { map.clear(); },
                [&](const std::string& name, JsonMapper& m) { Map(m, map[name]); });
    }

private:
    friend class JsonSerializing;
    JsonMapper(nlohmann::json* node, bool reading, std::string path, std::string* error,
               const JsonSerializing::Settings& settings)
        : node_(node), reading_(reading), path_(std::move(path)), error_(error), settings_(settings) {}
    JsonMapper Sub(nlohmann::json* node, std::string path) const {
        return JsonMapper(node, reading_, std::move(path), error_, settings_);
    }
    // Runs map over this object; when reading with unknown members refused, fails on a member map skipped.
    void Visit(const std::function<void(JsonMapper&)>& map);

    // The member to read (null when missing or null), or the slot to write.
    const nlohmann::json* Member(const char* key);
    nlohmann::json& Slot(const char* key);
    void Absent(const char* key);
    std::string PathOf(std::string_view key) const;
    void Fail(const char* key, std::string_view why);

    void Object(const char* key, bool present, const std::function<void()>& create,
                const std::function<void(JsonMapper&)>& map);
    void Objects(const char* key, size_t count, const std::function<void(size_t)>& reset,
                 const std::function<void(size_t, JsonMapper&)>& map);
    void Entries(const char* key, const std::vector<const std::string*>& keys, const std::function<void()>& reset,
                 const std::function<void(const std::string&, JsonMapper&)>& map);

    nlohmann::json* node_;
    bool reading_;
    std::string path_;
    std::string* error_;  // the first failure of the whole read
    const JsonSerializing::Settings& settings_;
    std::vector<std::string> seen_;  // members looked at, when unknown ones are refused
};

template <class R>
bool JsonSerializing::FromJson(std::string_view text, R& out, std::string& error, const Settings& settings) {
    R fresh{};
    if (!ReadText(text, [&](JsonMapper& m) { Map(m, fresh); }, error, settings)) return false;
    out = std::move(fresh);
    return true;
}

template <class R>
std::string JsonSerializing::ToJson(const R& record, int indent, const Settings& settings) {
    // The writer only reads the fields; Map takes them non-const so one function serves both directions.
    return WriteText([&](JsonMapper& m) { Map(m, const_cast<R&>(record)); }, indent, settings);
}

}  // namespace Framework

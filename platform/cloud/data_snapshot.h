#pragma once
// A read-only answer of the realtime database: the value tree at a path, as JSON text.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class DataSnapshot {
public:
    DataSnapshot() = default;
    // json: the value at the path ("null" or empty when nothing is there).
    DataSnapshot(std::string key, std::string json);

    const std::string& Key() const { return key_; }
    bool Exists() const { return exists_; }
    // The value as JSON text ("null" when it does not exist).
    const std::string& GetRawJsonValue() const { return json_; }
    // A descendant by a "/"-separated path; a snapshot that does not exist when nothing is there.
    DataSnapshot Child(const std::string& path) const;
    bool HasChild(const std::string& path) const { return Child(path).Exists(); }
    size_t ChildrenCount() const;
    std::vector<DataSnapshot> Children() const;
    // The value when it is a string / number / boolean of that kind.
    std::optional<std::string> AsString() const;
    std::optional<double> AsNumber() const;
    std::optional<bool> AsBool() const;

private:
    std::string key_;
    std::string json_ = "null";
    bool exists_ = false;
};

}  // namespace Platform

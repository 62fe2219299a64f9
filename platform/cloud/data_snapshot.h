#pragma once
// A read-only answer of the realtime database: the value tree at a path. The tree is parsed once and shared
// by the snapshot and every child taken from it, so reading entries by key costs a lookup, not a parse.
// Copies are cheap; a tree is never changed once made, so copies may travel between threads.
#include <cstddef>
#include <memory>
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
    bool Exists() const { return value_ != nullptr; }
    // The value as JSON text ("null" when it does not exist).
    std::string GetRawJsonValue() const;
    // A descendant by a "/"-separated path; a snapshot that does not exist when nothing is there.
    DataSnapshot Child(const std::string& path) const;
    bool HasChild(const std::string& path) const { return Child(path).Exists(); }
    size_t ChildrenCount() const;
    // The members of an object in key order, or the elements of an array keyed "0", "1", ...; nulls skipped.
    std::vector<DataSnapshot> Children() const;
    // The value when it is a string / number / boolean of that kind.
    std::optional<std::string> AsString() const;
    std::optional<double> AsNumber() const;
    std::optional<bool> AsBool() const;

private:
    friend struct DataSnapshotAccess;  // makes snapshots of values already parsed (data_snapshot_access.h)
    DataSnapshot(std::string key, std::shared_ptr<const void> value)
        : key_(std::move(key)), value_(std::move(value)) {}
    static DataSnapshot Missing(std::string key);

    std::string key_;
    // The value, inside a tree shared with the parent it came from; null when nothing is there.
    std::shared_ptr<const void> value_;
    // The text a snapshot made from text was read from; empty otherwise.
    std::string text_;
};

}  // namespace Platform

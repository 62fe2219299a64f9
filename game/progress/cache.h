#pragma once
// A record kept in one enciphered file of the persistent data folder. The cache owns the record; Get hands
// out the same object and callers change it in place; nothing is saved unless Save is called.
//
// Load: a missing file leaves the cache as it is; an empty file empties it; a damaged file is moved aside
// and one that cannot be read is left alone (cache_file.h), both with an error line, and the cache starts
// empty.
#include <memory>
#include <string>

#include "game/progress/cache_file.h"

namespace Velorin {

// T needs ToJson(const T&) and FromJson(std::string_view, T&, std::string& error) beside it.
template <class T>
class Cache : public CacheFile {
public:
    std::shared_ptr<T> profile;

    Cache(std::string filename, Crypto crypto) : CacheFile(std::move(filename), std::move(crypto)) { Load(); }

    bool IsEmpty() const { return profile == nullptr; }
    std::shared_ptr<T> Get() const { return profile; }
    // Replaces the cached object by a default one; writes nothing.
    std::shared_ptr<T> CreateDefault() {
        profile = std::make_shared<T>();
        return profile;
    }

    // True when the file existed, was not empty and was read.
    bool Load() {
        std::string json;
        switch (ReadJson(json)) {
            case Found::Nothing: return false;
            case Found::Empty:
            case Found::Failed: profile = nullptr; return false;
            case Found::Json: break;
        }
        auto fresh = std::make_shared<T>();
        std::string error;
        if (!FromJson(json, *fresh, error)) {
            Damaged("it does not read as a record: " + error);
            profile = nullptr;
            return false;
        }
        profile = std::move(fresh);
        return true;
    }

    // Writes the cached object; an empty cache writes nothing. False when the file could not be replaced
    // or saves are refused (the old file and the object in memory stay as they were).
    bool Save() const { return profile && WriteText(ToJson(*profile)); }

    // Deletes the file (unless it could not be read) and empties the cache.
    void Clear() {
        Delete();
        profile = nullptr;
    }
};

}  // namespace Velorin

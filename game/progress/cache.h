#pragma once
// A record kept in one enciphered file of the persistent data folder. The cache owns the record; Get hands
// out the same object and callers change it in place; nothing is saved unless Save is called.
//
// Load: a missing file leaves the cache as it is; an empty file empties it; a file that cannot be
// deciphered or read as a T is moved aside (with an error line) and the cache starts empty.
#include <memory>
#include <string>

#include "game/progress/cache_file.h"

namespace Velorin {

// T needs ToJson(const T&) and FromJson(std::string_view, T&, std::string& error) beside it.
template <class T>
class Cache : public CacheFile {
public:
    std::shared_ptr<T> profile;

    explicit Cache(std::string filename) : CacheFile(std::move(filename)) { Load(); }

    bool IsEmpty() const { return profile == nullptr; }
    std::shared_ptr<T> Get() const { return profile; }
    // Replaces the cached object by a default one; writes nothing.
    std::shared_ptr<T> CreateDefault() {
        profile = std::make_shared<T>();
        return profile;
    }

    // True when the file existed, was not empty and was read.
    bool Load() {
        std::string text;
        switch (ReadText(text)) {
            case ReadResult::Missing: return false;
            case ReadResult::Empty: profile = nullptr; return false;
            case ReadResult::Unreadable: return Damaged("the file cannot be opened");
            case ReadResult::Read: break;
        }
        auto json = ReadableJson(text);
        if (!json) return Damaged("neither JSON nor enciphered with this build's key");
        auto fresh = std::make_shared<T>();
        std::string error;
        if (!FromJson(*json, *fresh, error)) return Damaged(error);
        profile = std::move(fresh);
        return true;
    }

    // Writes the cached object; an empty cache writes nothing. False when the file could not be replaced
    // (the old file and the object in memory stay as they were).
    bool Save() const { return profile && WriteText(ToJson(*profile)); }

    // Deletes the file and empties the cache.
    void Clear() {
        Delete();
        profile = nullptr;
    }

private:
    bool Damaged(std::string_view reason) {
        MoveAside(reason);
        profile = nullptr;
        return false;
    }
};

}  // namespace Velorin

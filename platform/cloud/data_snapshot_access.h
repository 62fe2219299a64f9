#pragma once
// Snapshots of values already parsed, for this folder's .cpp files only: it includes nlohmann-json, which
// no header may.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/data_snapshot.h"

namespace Platform {

struct DataSnapshotAccess {
    // A snapshot that owns value (a null value does not exist).
    static DataSnapshot Make(std::string key, nlohmann::json value);
};

}  // namespace Platform

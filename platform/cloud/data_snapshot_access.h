#pragma once
// For this folder's databases only: snapshots of values they have parsed already, so nothing is parsed
// twice. No header may include nlohmann-json, so the value comes in type-erased.
#include <memory>
#include <string>

#include "platform/cloud/data_snapshot.h"

namespace Platform {

struct DataSnapshotAccess {
    // value: made by std::make_shared<const nlohmann::json> and never changed afterwards; a JSON null
    // (or no value) does not exist.
    static DataSnapshot Make(std::string key, std::shared_ptr<const void> value);
};

}  // namespace Platform

#pragma once
// The callable functions by name, with who may call each. Internal to the backend.
#include <string_view>

#include "server/core.h"

namespace Server {

// NotFound for an unknown name; Unauthenticated or PermissionDenied for a caller who may not call it.
Reply CallFunction(Core& core, const Identity& who, std::string_view name, const nlohmann::json& data);

}  // namespace Server

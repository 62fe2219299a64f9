#pragma once
// An engine object's handle as one number (slot and generation): a map key that, unlike an address, no
// later object ever takes.
#include <cstdint>

#include "engine/handle.h"

namespace Velorin {

inline uint64_t HandleKey(const Engine::Object& object) {
    return (static_cast<uint64_t>(object.HandleGeneration()) << 32) | object.HandleIndex();
}

}  // namespace Velorin

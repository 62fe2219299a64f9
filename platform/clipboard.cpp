/*
 * Fetches the clipboard through the world's service lookup, keyed by type.
 */
#include "platform/clipboard.h"

#include "engine/world.h"

namespace Platform {
Clipboard* Clipboard::Of(const Engine::World& world) { return world.Service<Clipboard>(); }
}  // namespace Platform

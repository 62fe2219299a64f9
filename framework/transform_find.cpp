/*
 * Strips and counts the upward steps first, then climbs and searches down: "../../A/B" looks for
 * "A/B" under the grandparent.
 */
#include "framework/transform_find.h"

#include <string>

#include "engine/transform.h"

namespace Framework {

Engine::Transform* TransformFind(Engine::Transform& from, std::string_view path) {
    std::string rest(path);
    size_t ups = 0;
    for (size_t at; (at = rest.find("../")) != std::string::npos;) {
        rest.erase(at, 3);
        ++ups;
    }
    Engine::Transform* node = &from;
    // Climbing past the root leaves node null and ends the loop.
    for (size_t i = 0; i < ups && node; ++i) node = node->parent();
    return node ? node->Find(rest) : nullptr;
}

}  // namespace Framework

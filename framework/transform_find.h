#pragma once
#include <string_view>

namespace Engine {
class Transform;
}

namespace Framework {
// A node by a path relative to from: every "../" in the path climbs one parent (none when there is no
// parent left), the rest of the path (with all "../" removed) is a descendant path below that node.
Engine::Transform* TransformFind(Engine::Transform& from, std::string_view path);
}  // namespace Framework

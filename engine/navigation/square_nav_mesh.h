#pragma once
// Private to the navigation: a flat square as a Detour tile cache (into which obstacles are stamped) and
// the nav mesh built from it. Detour's y axis is up: the game's (x, y) is Detour's (x, z).
#include <memory>

class dtNavMesh;
class dtTileCache;

namespace Engine {

struct NavSurface;

class SquareNavMesh {
public:
    // Null, with a log line, when the surface cannot be built.
    static std::unique_ptr<SquareNavMesh> Build(const NavSurface& surface);
    ~SquareNavMesh();
    SquareNavMesh(const SquareNavMesh&) = delete;
    SquareNavMesh& operator=(const SquareNavMesh&) = delete;

    dtTileCache& tileCache() { return *tileCache_; }
    dtNavMesh& navMesh() { return *navMesh_; }
    // Obstacles stand from below the surface to above it, this high.
    static constexpr float kObstacleBottom = -1, kObstacleHeight = 3;

private:
    struct Parts;
    SquareNavMesh();
    std::unique_ptr<Parts> parts_;  // what the tile cache calls back; outlives it
    dtTileCache* tileCache_ = nullptr;
    dtNavMesh* navMesh_ = nullptr;
};

}  // namespace Engine

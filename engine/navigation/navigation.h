#pragma once
// Navigation on a flat square surface for one agent (NavAgent) among circular obstacles (NavObstacle),
// on Detour: a tile cache into which obstacles are stamped, and a crowd that steers the agent. Points are
// the game's plane (x, y). Install one Navigation on a world; agents and obstacles of that world join it
// when enabled and leave when disabled.
//
// At the start of every frame (before Start and Update):
//   1. obstacles that moved at least obstacleMoveThreshold, changed radius, came or went are handed to the
//      tile cache, as many at a time as its request and tile queues hold; the tiles they touch are rebuilt,
//      at most maxTileRebuildsPerFrame per frame, so a move reaches the mesh within a few frames;
//   2. the agent moves by the frame's game time (not while paused) and its object follows it.
// Obstacles are grown by the agent's radius; the walkable area stops maxAgentRadius short of the border.
#include <memory>

#include "engine/math.h"
#include "engine/world.h"

namespace Engine {

class NavAgent;
class NavObstacle;

struct NavSurface {
    Vector2 center;
    float size = 100;           // side of the square, world units
    float cellSize = 0.5f;      // obstacles and the border are resolved to this
    float maxAgentRadius = 1;   // the agent's radius is held to it
    int tileCells = 32;         // tile side in cells: at least the widest obstacle, grown by the agent
    int maxObstacles = 128;     // at once; an obstacle takes two slots while it moves
};

class Navigation : public System {
public:
    // The one installed on the world, or null.
    static Navigation* Of(const World& world) { return world.Service<Navigation>(); }

    // Builds the surface now (a hitch of some milliseconds for a large one). Destroy it before the world.
    Navigation(World& world, const NavSurface& surface);
    ~Navigation() override;

    const NavSurface& surface() const { return surface_; }
    // False when the surface could not be built (logged); agents then stand still.
    bool IsBuilt() const;

    int maxTileRebuildsPerFrame = 4;
    float obstacleMoveThreshold;  // world units; the cell size unless set

    // Every obstacle's latest place and size is in the mesh.
    bool IsUpToDate() const;
    // The walkable point nearest to p (p itself when it is walkable).
    Vector2 NearestWalkable(Vector2 p) const;

    void BeginFrame() override;

private:
    friend class NavAgent;
    friend class NavObstacle;
    struct Impl;
    void Track(NavAgent& agent);
    void Untrack(NavAgent& agent);
    void Warp(NavAgent& agent, Vector2 to);
    void Track(NavObstacle& obstacle);
    void Untrack(NavObstacle& obstacle);

    World& world_;
    NavSurface surface_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine

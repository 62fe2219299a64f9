/*
 * Walks one agent around circular obstacles on a flat surface, using Detour's tile cache for the
 * mesh and its crowd for steering. Tracking an obstacle only fills a record; BeginFrame compares
 * the records with the live components, hands differences to the tile cache in batches, rebuilds a
 * few tiles, and then steps the agent on the resulting mesh. The agent's position flows back into
 * its object. When the mesh cannot be built, components are still tracked but the frame update
 * does nothing.
 */
#include "engine/navigation/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/square_nav_mesh.h"

namespace Engine {
namespace {

// The tile cache's own limits: requests it queues, tiles it rebuilds per batch, tiles an obstacle marks.
constexpr int kMaxRequests = 64, kMaxBatchTiles = 64, kMaxTouchedTiles = 8;

struct Point3 {
    float v[3];
};
// Detour has y up, so the game's x, y plane lies in its x, z plane: (3, 4) becomes {3, 0, 4}.
Point3 ToDetour(Vector2 p, float y = 0) { return {{p.x, y, p.y}}; }
Vector2 FromDetour(const float* v) { return {v[0], v[2]}; }

}  // namespace

struct Navigation::Impl {
    // owner leads to what the game wants, while ref, at and radius are what the tile cache last
    // received; SubmitBatch closes the gap. Components refer to a record by index, which survives
    // growth of the vector.
    struct Obstacle {
        Handle<NavObstacle> owner;  // null once it has left
        bool used = false;
        dtObstacleRef ref = 0;      // in the tile cache, as below
        Vector2 at;
        float radius = 0;           // grown by the agent's
        bool warned = false;
    };

    Navigation& owner;
    std::unique_ptr<SquareNavMesh> mesh;
    dtCrowd* crowd = nullptr;

    std::vector<Obstacle> obstacles;
    std::vector<uint32_t> freeObstacles;
    bool cacheBusy = false;  // requests handed over whose tiles are not all rebuilt
    bool slotsLogged = false;

    Handle<NavAgent> agent;
    int agentIndex = -1;
    bool moving = false;     // the crowd has a move target
    bool hasTarget = false;
    dtPolyRef targetRef = 0;
    Point3 target{};
    Vector2 targetFor;       // the destination the target was found for

    explicit Impl(Navigation& o) : owner(o) {}
    // Runs before the members are destroyed, so the crowd goes before the mesh it points into.
    ~Impl() { dtFreeCrowd(crowd); }

    // Obstacles are grown by this because Detour walks the agent as a point. Without an agent the
    // largest allowed radius is used, so a change of agent or radius can make every obstacle due
    // for a resize.
    float GrowBy() const {
        const NavAgent* a = agent.Get();
        return std::min(a ? a->radius_ : owner.surface_.maxAgentRadius, owner.surface_.maxAgentRadius);
    }

    // --- queries ---

    // The walkable point nearest to p: first among the polygons close by, then anywhere on the surface.
    bool Snap(Vector2 p, dtPolyRef& ref, Point3& at) const {
        const dtNavMeshQuery* q = crowd->getNavMeshQuery();
        float nearby = owner.surface_.cellSize * 4 + GrowBy();
        // Inside an obstacle the nearest edge can be a full radius away. With cellSize 0.25 and
        // growth 0.5 the reach is 1.5; an obstacle of grown radius 3 raises it to 3.5.
        for (const Obstacle& o : obstacles)
            if (o.used) nearby = std::max(nearby, o.radius + owner.surface_.cellSize * 2);
        Point3 center = ToDetour(p);
        float anywhere = owner.surface_.size + Vector2::Distance(p, owner.surface_.center);
        for (float reach : {nearby, anywhere}) {
            const float extents[3] = {reach, 2, reach};
            ref = 0;
            // Detour can report success with ref 0 when the box holds no polygon, so both are
            // checked.
            if (dtStatusSucceed(q->findNearestPoly(center.v, extents, crowd->getFilter(0), &ref, at.v)) && ref)
                return true;
        }
        return false;
    }

    // --- obstacles ---

    // The tiles an obstacle of that radius marks at that place.
    void TouchedTiles(Vector2 at, float radius, std::vector<dtCompressedTileRef>& tiles, int* count) const {
        const float bottom = SquareNavMesh::kObstacleBottom, top = bottom + SquareNavMesh::kObstacleHeight;
        Point3 lo = ToDetour({at.x - radius, at.y - radius}, bottom);
        Point3 hi = ToDetour({at.x + radius, at.y + radius}, top);
        dtCompressedTileRef found[32];
        int n = 0;
        mesh->tileCache().queryTiles(lo.v, hi.v, found, &n, 32);
        *count = n;
        for (int i = 0; i < n; ++i)
            if (std::find(tiles.begin(), tiles.end(), found[i]) == tiles.end()) tiles.push_back(found[i]);
    }

    // Hands the tile cache the changes that matter most, as many as its queues hold. False when none.
    bool SubmitBatch() {
        dtTileCache& cache = mesh->tileCache();
        float grow = GrowBy(), threshold = owner.obstacleMoveThreshold;
        struct Change {
            uint32_t index;
            float priority;
        };
        std::vector<Change> changes;
        for (uint32_t i = 0; i < obstacles.size(); ++i) {
            Obstacle& o = obstacles[i];
            if (!o.used) continue;
            const NavObstacle* ob = o.owner.Get();
            if (!ob) {
                // An owner that left needs a removal if its obstacle is in the tile cache; if it
                // never got in, the record is freed at once.
                if (o.ref) changes.push_back({i, INFINITY});
                else Free(i);
                continue;
            }
            // New obstacles, and those whose last add failed, go ahead of mere moves.
            if (!o.ref) {
                changes.push_back({i, INFINITY});
                continue;
            }
            float moved = Vector2::Distance(ob->transform().position().xy(), o.at);
            float resized = std::fabs(ob->radius_ + grow - o.radius);
            // Small moves wait until they add up to the threshold, as o.at changes only on
            // submission: at threshold 0.25, a move of 0.2 is left alone and one of 0.3 is due
            // with priority 0.3.
            if (moved >= threshold || resized > 1e-4f) changes.push_back({i, moved + resized});
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.priority > b.priority; });
        std::vector<dtCompressedTileRef> tiles;
        int requests = 0;
        for (const Change& c : changes) {
            Obstacle& o = obstacles[c.index];
            const NavObstacle* ob = o.owner.Get();
            Vector2 at = ob ? ob->transform().position().xy() : Vector2{};
            float radius = ob ? ob->radius_ + grow : 0;
            std::vector<dtCompressedTileRef> after = tiles;
            int touched = 0;
            if (o.ref) TouchedTiles(o.at, o.radius, after, &touched);
            if (ob) TouchedTiles(at, radius, after, &touched);
            // A move counts as two requests, a removal and an add: with 63 already made it would
            // reach 65 and has to wait.
            int need = requests + (o.ref ? 1 : 0) + (ob ? 1 : 0);
            if (need > kMaxRequests || static_cast<int>(after.size()) > kMaxBatchTiles) break;
            if (ob && touched > kMaxTouchedTiles && !o.warned) {
                o.warned = true;
                Log::Warning(Format("[Navigation] Obstacle \"{0}\" is wider than the tiles allow; part of it is "
                                    "left out",
                                    ob->gameObject().name()));
            }
            if (o.ref) {
                if (dtStatusFailed(cache.removeObstacle(o.ref))) break;
                // Cleared before the add: if that fails, the record counts as absent and is tried
                // again first.
                o.ref = 0;
                ++requests;
            }
            if (!ob) {
                Free(c.index);
            } else {
                Point3 base = ToDetour(at, SquareNavMesh::kObstacleBottom);
                dtObstacleRef ref = 0;
                if (dtStatusSucceed(cache.addObstacle(base.v, radius, SquareNavMesh::kObstacleHeight, &ref))) {
                    o.ref = ref;
                    o.at = at;
                    o.radius = radius;
                    ++requests;
                } else if (!slotsLogged) {
                    slotsLogged = true;
                    Log::Error(Format("[Navigation] No room for obstacle \"{0}\": more than {1} at once",
                                      ob->gameObject().name(), owner.surface_.maxObstacles));
                }
            }
            tiles.swap(after);
        }
        if (requests > 0) cacheBusy = true;
        return requests > 0;
    }

    void UpdateObstacles() {
        dtTileCache& cache = mesh->tileCache();
        // At least one step, so a setting of 0 cannot stall the rebuild. An update call rebuilds
        // at most one tile: six touched tiles with a budget of 4 take four steps now and two next
        // frame.
        for (int budget = std::max(1, owner.maxTileRebuildsPerFrame); budget > 0; --budget) {
            if (!cacheBusy && !SubmitBatch()) break;
            bool upToDate = false;
            cache.update(0, &mesh->navMesh(), &upToDate);
            if (upToDate) cacheBusy = false;
        }
    }

    // Call it only once the obstacle is out of the tile cache or its removal is queued, since the
    // reset forgets ref.
    void Free(uint32_t i) {
        obstacles[i] = Obstacle{};
        freeObstacles.push_back(i);
    }

    // --- the agent ---

    dtCrowdAgentParams Params(const NavAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::min(a.radius_, owner.surface_.maxAgentRadius);
        p.height = 2;
        p.maxAcceleration = a.acceleration_;
        p.maxSpeed = a.speed_;
        // Radius 0.5 gives 6 here and 15 for path optimisation; the floor of 0.1 keeps both
        // positive for a zero radius.
        p.collisionQueryRange = std::max(p.radius, 0.1f) * 12;
        p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        return p;
    }

    // Puts the agent on the surface at the point nearest to p, standing still.
    void Place(NavAgent& a, Vector2 p) {
        // Adding the agent afresh leaves it without speed or move target; moving is cleared to
        // match, while hasTarget stays so that UpdateAgent can set off again.
        if (agentIndex >= 0) crowd->removeAgent(agentIndex);
        agentIndex = -1;
        moving = false;
        dtPolyRef ref = 0;
        Point3 at = ToDetour(p);
        dtCrowdAgentParams params = Params(a);
        // If nothing walkable is found, agentIndex stays -1 and UpdateAgent leaves the crowd
        // alone.
        if (Snap(p, ref, at)) agentIndex = crowd->addAgent(at.v, &params);
        a.paramsChanged_ = false;
        a.position_ = FromDetour(at.v);
        a.velocity_ = {};
        MoveObject(a);
    }

    void MoveObject(NavAgent& a) {
        Transform& t = a.transform();
        t.SetPosition({a.position_.x, a.position_.y, t.position().z});
        // Read back from the transform rather than copied from position_, so rounding there is not
        // taken for a move by hand.
        a.placed_ = t.position().xy();
    }

    // Along the corridor's corners, then straight on to the target when the corners stop short of it.
    float Remaining(const dtCrowdAgent& ag, Vector2 from) const {
        Vector2 goal = FromDetour(target.v);
        if (!moving || ag.ncorners == 0) return Vector2::Distance(from, goal);
        float d = 0;
        Vector2 at = from;
        // From (0, 0) over corners (3, 0) and (3, 4) this adds 3 + 4 = 7, where the straight line
        // would be 5.
        for (int i = 0; i < ag.ncorners; ++i) {
            Vector2 corner = FromDetour(&ag.cornerVerts[i * 3]);
            d += Vector2::Distance(at, corner);
            at = corner;
        }
        if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) d += Vector2::Distance(at, goal);
        return d;
    }

    void UpdateAgent(float dt) {
        NavAgent* a = agent.Get();
        if (!a) return;
        // Any difference means other code moved the object, so the agent rejoins the surface there
        // before the crowd is stepped.
        if (a->transform().position().xy() != a->placed_) Place(*a, a->transform().position().xy());
        if (agentIndex < 0) return;
        if (a->paramsChanged_) {
            dtCrowdAgentParams p = Params(*a);
            crowd->updateAgentParameters(agentIndex, &p);
            a->paramsChanged_ = false;
        }
        // The gap of one cell prevents dithering at the edge: with stop 1 and cellSize 0.25 the
        // agent brakes within 1 and sets off again only beyond 1.25.
        const float stop = a->stoppingDistance_, resume = stop + owner.surface_.cellSize;
        if (a->destinationChanged_) {
            a->destinationChanged_ = false;
            if (!a->hasDestination_) {
                crowd->resetMoveTarget(agentIndex);
                moving = hasTarget = false;
            } else if (!hasTarget || Vector2::Distance(a->destination_, targetFor) > owner.surface_.cellSize * 0.5f) {
                // targetFor changes only with a new search, so small steps of the destination add
                // up: with cellSize 0.5, a drift of 0.2 keeps the target, and 0.4 from the same
                // point finds a new one.
                hasTarget = Snap(a->destination_, targetRef, target);
                targetFor = a->destination_;
                if (hasTarget && moving) crowd->requestMoveTarget(agentIndex, targetRef, target.v);
                if (!hasTarget && moving) {
                    crowd->resetMoveTarget(agentIndex);
                    moving = false;
                }
            }
        }
        const dtCrowdAgent* ag = crowd->getAgent(agentIndex);
        Vector2 at = FromDetour(ag->npos);
        if (hasTarget && !moving && Vector2::Distance(at, FromDetour(target.v)) > resume) {
            crowd->requestMoveTarget(agentIndex, targetRef, target.v);
            moving = true;
        }
        if (dt > 0) crowd->update(dt, nullptr);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {  // an obstacle came down on it
            Place(*a, FromDetour(ag->npos));
            return;
        }
        at = FromDetour(ag->npos);
        float remaining = hasTarget ? Remaining(*ag, at) : 0;
        // Before the corridor is ready, remaining is a straight line and may be far shorter than
        // the walk, so it must not stop the agent.
        bool pathKnown = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0;
        if (moving && pathKnown && remaining <= stop) {
            crowd->resetMoveTarget(agentIndex);  // brakes at the agent's acceleration
            moving = false;
        }
        a->position_ = at;
        a->velocity_ = FromDetour(ag->vel);
        a->remaining_ = remaining;
        MoveObject(*a);
    }
};

// Builds the mesh and crowd, joins the world, then tracks what is already enabled. It registers
// even when building fails, with mesh left null as the sign that the other methods check.
Navigation::Navigation(World& world, const NavSurface& surface)
    : obstacleMoveThreshold(surface.cellSize),
      world_(world),
      surface_(surface),
      impl_(std::make_unique<Impl>(*this)) {
    impl_->mesh = SquareNavMesh::Build(surface);
    if (impl_->mesh) {
        impl_->crowd = dtAllocCrowd();
        if (!impl_->crowd || !impl_->crowd->init(1, std::max(surface.maxAgentRadius, 0.1f), &impl_->mesh->navMesh())) {
            Log::Error("[Navigation] Cannot start the crowd");
            impl_->mesh.reset();
        }
    }
    world.SetService(this);
    world.AddSystem(this);
    // Picks up components that were enabled before this navigation existed. The navigation_ check
    // keeps an obstacle from getting a second record.
    for (Transform* root : world.roots()) {
        for (NavObstacle* o : root->gameObject().GetComponentsInChildren<NavObstacle>())
            if (o->isActiveAndEnabled() && !o->navigation_) Track(*o);
        for (NavAgent* a : root->gameObject().GetComponentsInChildren<NavAgent>())
            if (a->isActiveAndEnabled() && !a->navigation_) Track(*a);
    }
}

Navigation::~Navigation() {
    world_.ClearService(this);
    world_.RemoveSystem(this);
    // Components may outlive this object, and their destructors call Untrack through this pointer.
    if (NavAgent* a = impl_->agent.Get()) a->navigation_ = nullptr;
    for (Impl::Obstacle& o : impl_->obstacles)
        if (NavObstacle* ob = o.owner.Get()) ob->navigation_ = nullptr;
}

bool Navigation::IsBuilt() const { return impl_->mesh != nullptr; }

// Applies the same tests as SubmitBatch, so true means that no change is due or under way; without
// a mesh nothing can be pending.
bool Navigation::IsUpToDate() const {
    if (!impl_->mesh) return true;
    if (impl_->cacheBusy) return false;
    float grow = impl_->GrowBy();
    for (const Impl::Obstacle& o : impl_->obstacles) {
        if (!o.used) continue;
        const NavObstacle* ob = o.owner.Get();
        if (!ob) return false;
        if (!o.ref || Vector2::Distance(ob->transform().position().xy(), o.at) >= obstacleMoveThreshold ||
            std::fabs(ob->radius_ + grow - o.radius) > 1e-4f)
            return false;
    }
    return true;
}

Vector2 Navigation::NearestWalkable(Vector2 p) const {
    if (!impl_->mesh) return p;
    dtPolyRef ref = 0;
    Point3 at{};
    return impl_->Snap(p, ref, at) ? FromDetour(at.v) : p;
}

void Navigation::BeginFrame() {
    if (!impl_->mesh) return;
    impl_->UpdateObstacles();
    impl_->UpdateAgent(world_.time().deltaTime);
}

void Navigation::Track(NavAgent& a) {
    if (impl_->agent.Get()) {
        Log::Error(Format("[Navigation] One agent only: \"{0}\" stays where it is", a.gameObject().name()));
        return;
    }
    a.navigation_ = this;
    a.position_ = a.transform().position().xy();
    impl_->agent = &a;
    impl_->hasTarget = false;
    // A destination set before joining is looked up on this surface at the next update.
    a.destinationChanged_ = a.hasDestination_;
    if (a.radius_ > surface_.maxAgentRadius)
        Log::Warning(Format("[Navigation] Agent \"{0}\" is held to radius {1}", a.gameObject().name(),
                            surface_.maxAgentRadius));
    if (impl_->mesh) impl_->Place(a, a.position_);
}

void Navigation::Untrack(NavAgent& a) {
    a.navigation_ = nullptr;
    if (impl_->agent.Get() != &a) return;
    if (impl_->agentIndex >= 0) impl_->crowd->removeAgent(impl_->agentIndex);
    impl_->agentIndex = -1;
    impl_->agent = nullptr;
    impl_->moving = impl_->hasTarget = false;
}

void Navigation::Warp(NavAgent& a, Vector2 to) {
    if (impl_->mesh) {
        impl_->Place(a, to);
    } else {
        a.position_ = to;
        impl_->MoveObject(a);
    }
    // The destination survives a warp and is searched anew, whereas Place alone keeps the old
    // target.
    a.destinationChanged_ = a.hasDestination_;
    impl_->hasTarget = false;
}

// Only a record is made; with ref 0 it is due in the next batch. Freed records are reused before
// the vector grows.
void Navigation::Track(NavObstacle& o) {
    uint32_t i;
    if (!impl_->freeObstacles.empty()) {
        i = impl_->freeObstacles.back();
        impl_->freeObstacles.pop_back();
    } else {
        i = static_cast<uint32_t>(impl_->obstacles.size());
        impl_->obstacles.emplace_back();
    }
    Impl::Obstacle& rec = impl_->obstacles[i];
    rec.used = true;
    rec.owner = &o;
    o.navigation_ = this;
    o.record_ = i;
}

void Navigation::Untrack(NavObstacle& o) {
    o.navigation_ = nullptr;
    // The record stays in use until then, and an obstacle enabled again meanwhile gets another
    // one.
    impl_->obstacles[o.record_].owner = nullptr;  // the next batch takes it out of the mesh
}

}  // namespace Engine

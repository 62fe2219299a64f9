/*
 * Turns a NavSurface into the tile cache and nav mesh the navigation runs on. Build checks the
 * numbers, starts both empty on the same origin and tile side, then takes each grid tile through
 * Recast: rasterize, compact, erode, split into layers. The layers go into the tile cache, and a
 * last pass makes nav mesh tiles from them. The tile cache keeps pointers to the objects in Parts,
 * so these must live as long as it does. A failing step logs, returns null and frees what was made
 * so far.
 */
#include "engine/navigation/square_nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/navigation/navigation.h"

namespace Engine {
namespace {

constexpr float kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 0.4f;
constexpr float kContourError = 0.9f;  // cells: how far an obstacle's outline may stray from its circle
constexpr int kMaxLayersPerTile = 4;   // a flat square has one

// Tiles are kept uncompressed: a flat square is small.
struct CopyCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Polygons with flags 0 are unusable: every walkable one gets flag 1.
struct FlagWalkable final : dtTileCacheMeshProcess {
    // Called for each tile the tile cache builds, rebuilds after an obstacle change included, so
    // fresh polygons are flagged as well.
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i) flags[i] = areas[i] != DT_TILECACHE_NULL_AREA ? 1 : 0;
    }
};

// The Recast pieces of one tile, freed together.
struct TileBuild {
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* layers = nullptr;
    // Runs on each way out of the tile loop, early returns included; the rcFree functions accept
    // null, so a piece that was not allocated does no harm.
    ~TileBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightfieldLayerSet(layers);
    }
};

std::nullptr_t Fail(const std::string& what) {
    Log::Error("[Navigation] Cannot build the surface: " + what);
    return nullptr;
}

}  // namespace

struct SquareNavMesh::Parts {
    dtTileCacheAlloc alloc;
    CopyCompressor compressor;
    FlagWalkable process;
};

SquareNavMesh::SquareNavMesh() : parts_(std::make_unique<Parts>()) {}

// The body runs before the members are destroyed, so parts_ is still alive while the tile cache
// goes. Either pointer may be null when Build gave up early; Detour's free functions accept that.
SquareNavMesh::~SquareNavMesh() {
    dtFreeTileCache(tileCache_);
    dtFreeNavMesh(navMesh_);
}

std::unique_ptr<SquareNavMesh> SquareNavMesh::Build(const NavSurface& s) {
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused too.
    if (!(s.size > 0) || !(s.cellSize > 0) || !(s.maxAgentRadius >= 0) || s.tileCells < 8 || s.maxObstacles < 1) {
        return Fail("size, cell size and tile cells must be positive, the agent's radius not negative");
    }
    float half = s.size / 2;
    const float bmin[3] = {s.center.x - half, -1, s.center.y - half};
    const float bmax[3] = {s.center.x + half, 1, s.center.y + half};
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = 45;
    // Recast counts in cells. Height and radius round up to keep the clearance, climb rounds down
    // so that no higher step passes; a radius of 1 with cells of 0.5 gives 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.maxAgentRadius / cfg.cs));
    cfg.tileSize = s.tileCells;
    // The border lets erosion see the ground of the neighbouring tiles; without it each tile would
    // shrink at its own edges and gaps would open between them. With the defaults it is 2 + 3 = 5
    // cells, so a tile is worked on as 32 + 10 = 42 cells square.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Layer sizes go into unsigned char header fields below; with the bordered width held to 255,
    // the narrower layer fits.
    if (cfg.width > 255) {
        return Fail("a tile and its border exceed 255 cells; use fewer tile cells or a larger cell size");
    }
    // Rounded up so that a part tile still covers the edge: 100 / 0.5 = 200 cells give (200 + 31)
    // / 32 = 7 tiles a side. The seventh reaches past the square, where there is no triangle and
    // so nothing walkable.
    const int tw = (gw + s.tileCells - 1) / s.tileCells, th = (gh + s.tileCells - 1) / s.tileCells;

    std::unique_ptr<SquareNavMesh> mesh(new SquareNavMesh());
    dtTileCacheParams tc{};
    dtVcopy(tc.orig, bmin);
    tc.cs = cfg.cs;
    tc.ch = cfg.ch;
    tc.width = tc.height = s.tileCells;
    tc.walkableHeight = kAgentHeight;
    tc.walkableRadius = s.maxAgentRadius;
    tc.walkableClimb = kAgentClimb;
    tc.maxSimplificationError = kContourError;
    tc.maxTiles = tw * th * kMaxLayersPerTile;
    tc.maxObstacles = s.maxObstacles;
    mesh->tileCache_ = dtAllocTileCache();
    if (!mesh->tileCache_ ||
        dtStatusFailed(mesh->tileCache_->init(&tc, &mesh->parts_->alloc, &mesh->parts_->compressor,
                                              &mesh->parts_->process))) {
        return Fail("the tile cache would not start");
    }

    // Poly references have 22 bits for tile and polygon together.
    unsigned maxTiles = static_cast<unsigned>(tw * th * kMaxLayersPerTile);
    // With the defaults 7 * 7 * 4 = 196 tiles round up to 256, which is 8 bits, leaving 14 bits or
    // 16384 polygons a tile. The cap of 14 keeps at least 8 bits for polygons.
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(maxTiles))), 14);
    dtNavMeshParams np{};
    dtVcopy(np.orig, bmin);
    np.tileWidth = np.tileHeight = s.tileCells * s.cellSize;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    mesh->navMesh_ = dtAllocNavMesh();
    if (!mesh->navMesh_ || dtStatusFailed(mesh->navMesh_->init(&np))) {
        return Fail("the nav mesh would not start");
    }

    // The square as two triangles facing up.
    const float verts[] = {bmin[0], 0, bmin[2], bmin[0], 0, bmax[2], bmax[0], 0, bmax[2], bmax[0], 0, bmin[2]};
    // The winding decides the normal: reversed, both triangles would face down and
    // rcMarkWalkableTriangles would leave their areas at 0, unwalkable.
    const int tris[] = {0, 1, 2, 0, 2, 3};
    const float tileSide = s.tileCells * s.cellSize;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            rcConfig t = cfg;
            t.bmin[0] = bmin[0] + tx * tileSide - cfg.borderSize * cfg.cs;
            t.bmin[1] = bmin[1];
            t.bmin[2] = bmin[2] + ty * tileSide - cfg.borderSize * cfg.cs;
            t.bmax[0] = bmin[0] + (tx + 1) * tileSide + cfg.borderSize * cfg.cs;
            t.bmax[1] = bmax[1];
            t.bmax[2] = bmin[2] + (ty + 1) * tileSide + cfg.borderSize * cfg.cs;
            TileBuild b;
            unsigned char areas[2] = {0, 0};
            b.solid = rcAllocHeightfield();
            b.chf = rcAllocCompactHeightfield();
            b.layers = rcAllocHeightfieldLayerSet();
            if (!b.solid || !b.chf || !b.layers ||
                !rcCreateHeightfield(&b.ctx, *b.solid, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch))
                return Fail("out of memory");
            rcMarkWalkableTriangles(&b.ctx, t.walkableSlopeAngle, verts, 4, tris, 2, areas);
            if (!rcRasterizeTriangles(&b.ctx, verts, 4, tris, areas, 2, *b.solid, t.walkableClimb) ||
                !rcBuildCompactHeightfield(&b.ctx, t.walkableHeight, t.walkableClimb, *b.solid, *b.chf) ||
                !rcErodeWalkableArea(&b.ctx, t.walkableRadius, *b.chf) ||
                !rcBuildHeightfieldLayers(&b.ctx, *b.chf, t.borderSize, t.walkableHeight, *b.layers))
                return Fail("a tile would not build");
            // A tile with nothing walkable left after erosion has no layers and adds nothing. The
            // upper limit matches the layers per tile counted in maxTiles.
            for (int i = 0; i < std::min(b.layers->nlayers, kMaxLayersPerTile); ++i) {
                const rcHeightfieldLayer& layer = b.layers->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&mesh->parts_->compressor, &header, layer.heights,
                                                         layer.areas, layer.cons, &data, &size)))
                    return Fail("a tile layer would not build");
                // With this flag the tile cache owns data once addTile succeeds and frees it
                // itself; on failure it is still ours, hence the dtFree.
                if (dtStatusFailed(mesh->tileCache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    dtFree(data);
                    return Fail("the tile cache is full");
                }
            }
        }
    }
    // addTile only stores layers; the nav mesh has no polygons until this pass.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx)
            if (dtStatusFailed(mesh->tileCache_->buildNavMeshTilesAt(tx, ty, mesh->navMesh_)))
                return Fail("a nav mesh tile would not build");
    return mesh;
}

}  // namespace Engine

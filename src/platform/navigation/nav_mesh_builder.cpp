/*
 * Turns walkable faces and blocked volumes into one loaded Detour mesh, or into an error text with
 * an empty mesh pointer. The build runs as a fixed chain: height field, compact field, regions,
 * contours, polygons, detail mesh, and Detour receives the last two. A stage that fails returns at
 * once, and the owning pointers release what was built before it. The hull and text helpers stand
 * outside that chain and keep no state.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "platform/core/log.h"

namespace engine::nav_detail {

// Detour allocates these objects with its own allocator, so they must go back through its matching
// free functions; a plain delete would not match.
void DetourDeleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void DetourDeleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void DetourDeleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

namespace {

// The walkable polygons carry this flag; the default query filter only accepts flagged polygons.
constexpr unsigned short kWalkableFlag = 1;
// Six is also the most vertices Detour accepts in a polygon, so a larger value would make
// dtCreateNavMeshData fail.
constexpr int kVertsPerPoly = 6;

// One deleter serves every Recast type: the overload is picked by the pointer's type, so each
// early return in BuildNavMesh frees the intermediate data.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Passes Recast's own complaints on to the log.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        // A negative length would become a huge size in the cast, so it is clamped to an empty
        // message.
        std::string text = "Navigation: Recast: " + std::string(msg, static_cast<std::size_t>(std::max(0, len)));
        if (category == RC_LOG_ERROR)
            Log::Error(text);
        else
            Log::Warning(text);
    }
};

// Twice the signed area of triangle o, a, b on the ground plane: o (0,0), a (1,0), b (1,1) in x, z
// gives 1. Swapping a and b gives -1, and points on one line give 0.
float Cross2(Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

NavMeshBuildResult Fail(std::string why) {
    NavMeshBuildResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::string Describe(Vector3 v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Reports the first bad field only. The float rules are written as !(value > 0) rather than value
// <= 0 because a comparison with NaN is false, so NaN is rejected too.
std::string ValidateSettings(const NavigationSettings& s) {
    auto bad = [](const char* field, float value, const char* rule) {
        return std::string("NavigationSettings.") + field + " is " + std::to_string(value) + "; it must be " + rule;
    };
    if (!(s.cellSize > 0)) return bad("cellSize", s.cellSize, "> 0");
    if (!(s.cellHeight > 0)) return bad("cellHeight", s.cellHeight, "> 0");
    if (!(s.agentHeight > 0)) return bad("agentHeight", s.agentHeight, "> 0");
    if (!(s.agentRadius >= 0)) return bad("agentRadius", s.agentRadius, ">= 0");
    if (!(s.agentMaxClimb >= 0)) return bad("agentMaxClimb", s.agentMaxClimb, ">= 0");
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90)) return bad("agentMaxSlope", s.agentMaxSlope, "in 0..90");
    if (!(s.edgeMaxLength >= 0)) return bad("edgeMaxLength", s.edgeMaxLength, ">= 0");
    if (!(s.edgeMaxError >= 0)) return bad("edgeMaxError", s.edgeMaxError, ">= 0");
    if (s.regionMinSize < 0) return bad("regionMinSize", static_cast<float>(s.regionMinSize), ">= 0");
    if (s.regionMergeSize < 0) return bad("regionMergeSize", static_cast<float>(s.regionMergeSize), ">= 0");
    if (!(s.detailSampleDistance >= 0)) return bad("detailSampleDistance", s.detailSampleDistance, ">= 0");
    if (!(s.detailSampleMaxError >= 0)) return bad("detailSampleMaxError", s.detailSampleMaxError, ">= 0");
    if (s.maxAgents < 1) return bad("maxAgents", static_cast<float>(s.maxAgents), ">= 1");
    if (!(s.maxAgentRadius > 0)) return bad("maxAgentRadius", s.maxAgentRadius, "> 0");
    if (!(s.searchExtents.x > 0 && s.searchExtents.y > 0 && s.searchExtents.z > 0))
        return "NavigationSettings.searchExtents must be > 0 on every axis";
    return {};
}

// Monotone chain: sorted points are swept forwards for one side of the hull and backwards for the
// other, dropping each corner that does not turn left. Duplicates and points along an edge go as
// well, since their cross product is about 0.
std::vector<Vector3> GroundHull(std::vector<Vector3> points) {
    std::sort(points.begin(), points.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Also keeps size() - 1 below from wrapping round on an empty list.
    if (points.size() < 3) return {};
    std::vector<Vector3> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f) --k;
        hull[k++] = points[i];
    }
    // The last sorted point already ends the first side, so the way back starts one before it. The
    // bound lower stops the popping from eating into that first side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-9f) --k;
        hull[k++] = points[i - 1];
    }
    // The sweep ends on the point it began with, so the repeat is cut: a unit square leaves k at 5
    // and keeps 4 corners.
    hull.resize(k - 1);
    if (hull.size() < 3) return {};
    return hull;
}

NavMeshBuildResult BuildNavMesh(const NavMeshBuildInput& input, const NavigationSettings& s) {
    if (std::string bad = ValidateSettings(s); !bad.empty()) return Fail(bad);
    if (input.faces.empty()) return Fail("no walkable surface to build on");

    // Bounds of the walkable faces, padded so that the mesh border is the faces' own edge. The
    // voxel tops round up to whole cell heights above the field's floor; a floor just under one
    // cell below the lowest face puts that face's mesh a millimetre above the face, not a cell.
    Vector3 lo = input.faces.front().corners[0], hi = lo;
    for (const auto& f : input.faces)
        for (Vector3 c : f.corners) {
            lo = Vector3::Min(lo, c);
            hi = Vector3::Max(hi, c);
        }
    const float pad = 2 * s.cellSize;
    // With a cell height of 0.2 and the lowest face at 0, the floor is -0.198; the face lies 0.99
    // cells up, rounds to 1, and its mesh lands at 0.002.
    float bmin[3] = {lo.x - pad, lo.y - 0.99f * s.cellHeight, lo.z - pad};
    float bmax[3] = {hi.x + pad, hi.y + s.agentHeight + s.cellHeight, hi.z + pad};
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
    if (width <= 0 || height <= 0) return Fail("the walkable surfaces cover no area");
    // Poly mesh vertices are 16-bit cell coordinates.
    if (width > 65000 || height > 65000) return Fail("the walkable surfaces span too many cells; raise cellSize");

    // Each rounding goes to the cautious side: height 1.9 over cells of 0.2 is 9.5 and becomes 10,
    // climb 0.5 becomes 2 rather than 2.5, and radius 0.5 over cells of 0.3 becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    BuildContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
        return Fail("out of memory for the height field");

    std::vector<float> verts;
    std::vector<int> tris;
    for (const auto& f : input.faces) {
        // Corners are not shared between faces, so the second face starts at vertex 4.
        const int base = static_cast<int>(verts.size() / 3);
        for (Vector3 c : f.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
        // Recast takes a face as walkable when its normal points up; pick the winding that does.
        const Vector3 n = Vector3::Cross(f.corners[1] - f.corners[0], f.corners[2] - f.corners[0]);
        // Both triangles share the diagonal from corner 0 to corner 2, and the normal of the first
        // three corners decides for the whole face, which therefore has to be flat and convex.
        if (n.y >= 0)
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);
    // Triangles steeper than agentMaxSlope keep this null area. They are still rasterised, as
    // solid ground that cannot be walked on.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, walkableClimb))
        return Fail("rasterising the walkable surfaces failed");
    // The first filter can make low steps walkable again, so it runs before the other two, which
    // take away ledges and places with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
        return Fail("building the compact height field failed");
    solid.reset();

    // Obstacles are cut out before the erosion so that agents keep their radius from them too.
    // A volume blocks the floor below it when an agent standing there would reach into it.
    for (const auto& o : input.obstacles) {
        // Fewer than three corners enclose no area; GroundHull returns an empty list for such a
        // shape.
        if (o.footprint.size() < 3) continue;
        std::vector<float> poly;
        for (Vector3 p : o.footprint) poly.insert(poly.end(), {p.x, o.minY, p.z});
        // With agents 2 high, a box whose underside is at 1.5 blocks from -0.5 up and so cuts a
        // floor at 0; with its underside at 2.5 it blocks from 0.5 and leaves that floor alone.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.minY - s.agentHeight, o.maxY,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return Fail("shrinking the walkable area failed");
    // rcBuildRegions grows its regions from this distance field, so it must be built first, and
    // after the erosion that changes the area.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("building the distance field failed");
    // Recast wants areas in cells, so the settings are side lengths to be squared: a regionMinSize
    // of 8 means 64 cells.
    if (!rcBuildRegions(&ctx, *chf, 0, s.regionMinSize * s.regionMinSize, s.regionMergeSize * s.regionMergeSize))
        return Fail("building the regions failed");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, s.edgeMaxError, static_cast<int>(s.edgeMaxLength / s.cellSize), *contours))
        return Fail("building the contours failed");
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, kVertsPerPoly, *pmesh))
        return Fail("building the polygon mesh failed");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Below 0.9 the detail mesh takes no extra height samples. Otherwise the setting counts cells:
    // 6 with cells of 0.3 samples every 1.8 metres.
    const float sampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, sampleDist, s.cellHeight * s.detailSampleMaxError, *dmesh))
        return Fail("building the detail mesh failed");
    // Caught here because Detour would refuse an empty mesh as well, but without telling the
    // reason.
    if (pmesh->npolys == 0) return Fail("no walkable area is left once obstacles and the agent radius are taken off");

    // Recast leaves the flags at zero, and queries would then pass over every polygon.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;

    // The parameters only point into pmesh and dmesh, which must live until dtCreateNavMeshData
    // has copied them into its own block. Zeroing leaves the optional parts, such as off-mesh
    // links, out.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("Detour refused the polygon mesh");

    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("out of memory for the navigation mesh");
    }
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it with itself, but only once
    // init succeeds; on failure it is still ours to free.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour could not load the navigation mesh");
    }
    NavMeshBuildResult result;
    result.mesh = std::move(mesh);
    result.polygonCount = pmesh->npolys;
    return result;
}

}  // namespace engine::nav_detail

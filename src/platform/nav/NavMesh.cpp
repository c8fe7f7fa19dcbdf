/*
 * Builds a walkable polygon mesh from triangles with Recast and answers nearest-point and path
 * queries on it with Detour. Build goes from triangles to voxels, regions, contours and polygons,
 * then packs the result into a single Detour tile with a query object on top. Snap and FindPath
 * need a successful Build, which polygons_ records by being non-zero; before that they report
 * failure. Both first move the given points onto the mesh through Nearest, which relies on the
 * bounds stored by Build.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {
namespace {

// Upper limit for the polygons of one path and for the corners of a straightened one; it sizes the
// stack arrays in FindPath.
constexpr int kMaxPolys = 512;
constexpr int kMaxNodes = 4096;
constexpr unsigned short kWalkableFlag = 1;

// Recast objects must go back through the free function that matches their allocation. With this
// deleter each early return in Build releases what exists so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Detour passes a polygon only if it shares at least one flag with the include mask, so even with
// all bits included a polygon with flags 0 stays closed.
const dtQueryFilter& Filter() {
    static const dtQueryFilter filter = [] {
        dtQueryFilter f;
        f.setIncludeFlags(0xffff);
        f.setExcludeFlags(0);
        return f;
    }();
    return filter;
}

}  // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    Free();
}

void NavMesh::Free() {
    // The query refers to the mesh, so it goes first. Detour's free functions accept null, and the
    // pointers are reset, so calling Free again does no harm.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polygons_ = 0;
}

bool NavMesh::empty() const {
    return polygons_ == 0;
}

bool NavMesh::Build(const TriangleSoup& geometry, const NavMeshSettings& s, std::string& error) {
    // The old mesh goes before anything is checked, so a failed Build leaves the object empty and
    // does not keep the previous mesh.
    Free();
    if (geometry.indices.empty()) {
        error = "no walkable geometry";
        return false;
    }
    // Recast wants triangles wound so that floors face up; authored meshes come either way.
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (Vec3 v : geometry.vertices)
        verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(geometry.indices);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec3 a = geometry.vertices[tris[i]], b = geometry.vertices[tris[i + 1]],
             c = geometry.vertices[tris[i + 2]];
        // The y of the cross product tells which way the triangle faces. For a = (0,0,0), b =
        // (1,0,0), c = (0,0,1) it is -1, so b and c are swapped and it becomes +1. Otherwise the
        // slope test would reject that floor.
        if (Vec3::Cross(b - a, c - a).y < 0) std::swap(tris[i + 1], tris[i + 2]);
    }
    int nverts = static_cast<int>(geometry.vertices.size());
    int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes turn into whole cells, rounded to the strict side: height and radius up, climb down.
    // With cells 0.4 high, a height of 1.5 becomes 4 cells (1.6) and a climb of 0.9 becomes 2
    // cells (0.8), so the mesh never promises more than the agent can do.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // minRegionSize is the side of a square, while Recast wants an area in cells: a size of 4 with
    // cells of 0.5 gives 8, so 64 cells.
    int regionCells = static_cast<int>(s.minRegionSize / cfg.cs);
    cfg.minRegionArea = regionCells * regionCells;
    // Also counted in cells, so the real area changes with cellSize: 100 square units at 0.5.
    cfg.mergeRegionArea = 400;
    // Detour's polygons have a fixed number of vertex slots, and dtCreateNavMeshData refuses a
    // mesh that exceeds it.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Kept after the build because Nearest sizes its last search box from it.
    boundsSize_ = {cfg.bmax[0] - cfg.bmin[0], cfg.bmax[1] - cfg.bmin[1], cfg.bmax[2] - cfg.bmin[2]};

    rcContext ctx(false);
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        error = "cannot allocate the height field";
        return false;
    }
    // Area 0 means not walkable, and only triangles within the slope limit are marked. Steep ones
    // are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                              cfg.walkableClimb)) {
        error = "cannot rasterise the geometry";
        return false;
    }
    // This filter comes first because it makes low steps within the climb walkable. Run after the
    // other two, it could open up again ledges and low spots they had just closed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The order matters, and || stops at the first failure. Erosion pulls the area back from walls
    // by the agent's radius, so a path can treat the agent as a point, and the regions need the
    // distance field.
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "cannot build the walkable regions";
        return false;
    }
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        error = "cannot build the polygon mesh";
        return false;
    }
    if (pmesh->npolys == 0) {
        error = "nothing walkable in the geometry";
        return false;
    }
    // Recast leaves the flags at 0, which Filter would reject, so without this loop no query would
    // find a polygon.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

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
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "cannot create the navigation mesh data";
        return false;
    }
    mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; after a failure it is still
    // ours and is freed here.
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Free();
        error = "cannot initialise the navigation mesh";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes))) {
        Free();
        error = "cannot initialise the navigation query";
        return false;
    }
    // Set last, so empty() stays true until both mesh and query are ready.
    polygons_ = pmesh->npolys;
    return true;
}

namespace {

// Nearest polygon within growing search boxes, up to the mesh's whole extent.
dtPolyRef Nearest(const dtNavMeshQuery& q, Vec3 p, Vec3 bounds, float* snapped) {
    float centre[3] = {p.x, p.y, p.z};
    // The boxes are half extents. A mesh 100 units long gives 210, which reaches all of it from
    // any point inside, and the 10 keeps the box usable for a tiny mesh.
    float big = std::max({bounds.x, bounds.y, bounds.z}) * 2 + 10;
    for (float e : {1.0f, 4.0f, big}) {
        float ext[3] = {e, std::max(e, 2.0f), e};
        dtPolyRef ref = 0;
        // Detour also reports success when the box holds no polygon and leaves ref at 0, so both
        // have to be tested.
        if (dtStatusSucceed(q.findNearestPoly(centre, ext, &Filter(), &ref, snapped)) && ref)
            return ref;
    }
    return 0;
}

Vec3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

// Midpoint of the edge `from` shares with its neighbour `to` (one tile: no tile borders).
bool EdgeMidpoint(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, Vec3& mid) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &tile, &poly))) return false;
    for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const dtLink& link = tile->links[l];
        if (link.ref != to) continue;
        const float* a = &tile->verts[poly->verts[link.edge] * 3];
        // The modulo closes the outline: in a polygon of 5 vertices, edge 4 runs from vertex 4
        // back to vertex 0.
        const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
        mid = (V(a) + V(b)) * 0.5f;
        return true;
    }
    return false;
}

}  // namespace

bool NavMesh::Snap(Vec3 point, Vec3& out) const {
    if (empty()) return false;
    float snapped[3];
    // On failure out is left untouched.
    if (!Nearest(*query_, point, boundsSize_, snapped)) return false;
    out = V(snapped);
    return true;
}

// The query reuses one pool of search nodes for each findPath, so calls on the same NavMesh must
// not overlap. The points returned begin and end at the snapped positions, while startPoint and
// endPoint keep the requested ones.
Path NavMesh::FindPath(Vec3 start, Vec3 end, bool funnel) const {
    Path path;
    path.startPoint = start;
    path.endPoint = end;
    // Empties the point list, so a failed path never carries points, and keeps the requested start
    // and end for the caller.
    auto fail = [&](const char* why) {
        path.vectorPath.clear();
        path.error = true;
        path.errorLog = why;
        return path;
    };
    if (empty()) return fail("no navigation mesh (scan first)");
    float s[3], e[3];
    dtPolyRef startRef = Nearest(*query_, start, boundsSize_, s);
    dtPolyRef endRef = Nearest(*query_, end, boundsSize_, e);
    if (!startRef || !endRef) return fail("no polygon near the start or end point");
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = query_->findPath(startRef, endRef, s, e, &Filter(), polys, &npolys, kMaxPolys);
    // When the goal is out of reach, Detour still succeeds with a partial path to the closest
    // polygon it found. Only the last polygon shows that, so it is compared with the goal. A path
    // cut off at kMaxPolys fails the same test.
    if (dtStatusFailed(st) || npolys == 0 || polys[npolys - 1] != endRef)
        return fail("the end point cannot be reached from the start point");
    if (funnel) {
        float straight[kMaxPolys * 3];
        int count = 0;
        // Pulls the path tight through the polygon corridor, so only the corners where it turns
        // remain between the two ends.
        st = query_->findStraightPath(s, e, polys, npolys, straight, nullptr, nullptr, &count,
                                      kMaxPolys);
        if (dtStatusFailed(st) || count == 0) return fail("the straight path failed");
        path.vectorPath.reserve(count);
        for (int i = 0; i < count; ++i)
            path.vectorPath.push_back(V(straight + 3 * i));
        return path;
    }
    // Start, one midpoint per crossing, end: 3 polygons have 2 crossings and give 4 points. When
    // both ends lie in one polygon, just the two ends remain.
    path.vectorPath.reserve(npolys + 1);
    path.vectorPath.push_back(V(s));
    for (int i = 0; i + 1 < npolys; ++i) {
        Vec3 mid;
        if (EdgeMidpoint(*mesh_, polys[i], polys[i + 1], mid)) path.vectorPath.push_back(mid);
    }
    path.vectorPath.push_back(V(e));
    return path;
}

}  // namespace platform

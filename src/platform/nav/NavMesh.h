#pragma once
// A navigation mesh built with Recast from world-space triangles, queried with Detour.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/nav/Path.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

struct TriangleSoup;

// How the mesh is rasterised and which agent it is for (lengths in world units).
struct NavMeshSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 1.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45;  // degrees
    float minRegionSize = 2;   // islands smaller than this (world units across) are dropped
    int layerMask = -1;        // which colliders' layers are walkable geometry
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh; false with `error` set when nothing walkable came out.
    bool Build(const TriangleSoup& geometry, const NavMeshSettings& settings, std::string& error);
    bool empty() const;
    int polygonCount() const { return polygons_; }

    // funnel: Detour's straight path (string pulling); otherwise the corridor through the
    // midpoints of the edges between the path's polygons.
    Path FindPath(Vec3 start, Vec3 end, bool funnel) const;
    // The nearest point on the mesh; false when the mesh is empty.
    bool Snap(Vec3 point, Vec3& snapped) const;

    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* detourQuery() const { return query_; }

private:
    void Free();
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
    Vec3 boundsSize_;
};

}  // namespace platform

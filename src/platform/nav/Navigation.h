#pragma once
// The running engine's navigation: one mesh built from the walkable geometry of the active
// scene (enabled, non-trigger colliders on settings().layerMask that do not move with a
// dynamic body), rebuilt when Scan() is asked for. Path requests from Seekers are answered
// on a later frame, after that frame's Update, on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/nav/NavMesh.h"

namespace platform {

class Seeker;
struct TriangleSoup;

class Navigation {
public:
    static NavMeshSettings& settings();
    // Rebuilds the mesh now ("rescan"); false (logged) when nothing walkable was found.
    static bool Scan();
    static bool scanned();
    static const NavMesh& mesh();
    // Other walkable geometry (rendered meshes, say): adds world-space triangles on the mask.
    using GeometrySource = std::function<void(TriangleSoup& out, int layerMask)>;
    static int AddGeometrySource(GeometrySource source);
    static void RemoveGeometrySource(int token);
    // A path computed at once (the seekers' requests end here). Scans first if no scan ran.
    static Path FindPath(Vec3 start, Vec3 end, bool funnel);
    // Seeker use: queues a request for a later frame; the request's id.
    static uint64_t Request(Seeker* seeker, Vec3 start, Vec3 end,
                            std::function<void(const Path&)> callback);
};

}  // namespace platform

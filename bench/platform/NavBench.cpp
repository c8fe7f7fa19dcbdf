// Path requests through seekers (queued, answered the next frame, engine frame included)
// against the same queries made straight on Detour: 16 requests per iteration each.
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <vector>

#include "BenchEngine.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Collider.h"

namespace platform {
namespace {

constexpr int kRequests = 16;

// Takes opposite corners and turns them into a centre and a full size: (-20, -1, -20) to (-3, 0,
// 20) becomes a box at (-11.5, -0.5, 0) of size (17, 1, 40).
void Slab(Vec3 min, Vec3 max) {
    GameObject* g = GameObject::Create("Slab");
    g->transform()->set_position((min + max) * 0.5f);
    g->AddComponent<BoxCollider>()->set_size(max - min);
}

// An arena platform with a hole and a few pillars to walk around.
void Arena() {
    Slab({-20, -1, -20}, {-3, 0, 20});
    Slab({3, -1, -20}, {20, 0, 20});
    Slab({-3, -1, 3}, {3, 0, 20});
    Slab({-3, -1, -20}, {3, 0, -3});
    for (float x : {-12.0f, 12.0f})
        for (float z : {-12.0f, 12.0f})
            Slab({x - 1, 0, z - 1}, {x + 1, 3, z + 1});
    // The scan comes last so that the ground and pillars already exist when it runs.
    Navigation::Scan();
}

// Start and end i have their midpoint at z = -0.5 and x between -1 and 1.5, inside the 6 x 6 hole,
// so no request can be answered by a straight line.
Vec3 Start(int i) {
    return {-16.0f + static_cast<float>(i % 4), 0, -16.0f + static_cast<float>(i)};
}
Vec3 End(int i) {
    return {16.0f - static_cast<float>(i % 3), 0, 15.0f - static_cast<float>(i)};
}

void BM_NavPathRequest(benchmark::State& state) {
    bench::BenchEngine sim;
    Arena();
    std::vector<Seeker*> seekers;
    for (int i = 0; i < kRequests; ++i) {
        GameObject* g = GameObject::Create("AI");
        seekers.push_back(g->AddComponent<Seeker>());
        g->AddComponent<FunnelModifier>();
    }
    size_t waypoints = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i)
            seekers[i]->StartPath(Start(i), End(i),
                                  [&](const Path& p) { waypoints += p.vectorPath.size(); });
        // This frame answers the requests queued just above, so their callbacks are part of the
        // timed work.
        sim.Frame();
    }
    benchmark::DoNotOptimize(waypoints);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_NavPathRequest)->Unit(benchmark::kMicrosecond);

void BM_NavRawDetourQuery(benchmark::State& state) {
    // The engine is here only to hold the arena's objects; the timed loop runs no frames.
    bench::BenchEngine sim;
    Arena();
    const dtNavMeshQuery* q = Navigation::mesh().detourQuery();
    dtQueryFilter filter;
    // Half extents of the search box around each end point. Request 3 starts at (-13, -13), right
    // on a pillar's corner, so points have to be snapped to the mesh before a path is sought.
    const float ext[3] = {1, 2, 1};
    dtPolyRef polys[512];
    float straight[512 * 3];
    size_t waypoints = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            Vec3 a = Start(i), b = End(i);
            float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, sa[3], sb[3];
            dtPolyRef ra = 0, rb = 0;
            q->findNearestPoly(pa, ext, &filter, &ra, sa);
            q->findNearestPoly(pb, ext, &filter, &rb, sb);
            // Both counts restart at zero for each request, so a query that finds no path adds no
            // waypoints.
            int n = 0, m = 0;
            q->findPath(ra, rb, sa, sb, &filter, polys, &n, 512);
            // The polygon corridor becomes corner points, three floats each, which is why
            // `straight` holds 512 * 3; the limit of 512 matches both buffers.
            q->findStraightPath(sa, sb, polys, n, straight, nullptr, nullptr, &m, 512);
            waypoints += static_cast<size_t>(m);
        }
    }
    benchmark::DoNotOptimize(waypoints);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_NavRawDetourQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

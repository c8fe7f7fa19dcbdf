/*
 * Keeps one navigation mesh for the whole engine and a queue of path requests waiting on it.
 * Request stamps each entry with an id and the current frame; a later Tick computes the path,
 * marks the seeker finished and runs the callback. Scan gathers triangles from colliders, then
 * from the registered sources, and builds the mesh from them. It also reads the settings, so a
 * change to them shows only after another scan.
 */
#include "platform/nav/Navigation.h"

#include <deque>
#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/EngineService.h"

namespace platform {
namespace {

class NavigationSystem {
public:
    static constexpr FramePhase kPhase = FramePhase::Update;
    static constexpr int kOrder = 100;

    struct Request {
        uint64_t id;
        Ref<Seeker> seeker;
        Vec3 start, end;
        Seeker::OnPathDelegate callback;
        int frame;
    };

    // Answers the requests of earlier frames; ones made by the callbacks wait a frame.
    void Tick() {
        int frame = Time::frameCount();
        // Entries are queued in frame order, so looking at the front is enough: one made in frame
        // 10 stops the loop in frame 10 and is answered in frame 11.
        while (!queue.empty() && queue.front().frame < frame) {
            Request r = std::move(queue.front());
            queue.pop_front();
            Seeker* seeker = r.seeker.get();
            if (!seeker || seeker->currentRequest() != r.id) continue;  // replaced or gone
            auto* funnel = seeker->GetComponent<FunnelModifier>();
            Path path = Navigation::FindPath(r.start, r.end, funnel && funnel->enabled());
            // Comes before the callback, so the seeker's IsDone() is already true inside it.
            seeker->Finished(r.id);
            if (r.callback) r.callback(path);
        }
    }

    NavMeshSettings settings;
    NavMesh mesh;
    bool scanned = false;
    std::map<int, Navigation::GeometrySource> sources;
    int nextSource = 1;
    std::deque<Request> queue;
    // Starts at 1 because a seeker holds 0 when it has no request.
    uint64_t nextRequest = 1;
};

NavigationSystem& System() {
    return EngineService<NavigationSystem>::Get();
}

}  // namespace

NavMeshSettings& Navigation::settings() {
    return System().settings;
}

bool Navigation::Scan() {
    NavigationSystem& sys = System();
    // Set before the build, so a failed scan counts too and FindPath does not rescan on every
    // call.
    sys.scanned = true;
    int mask = sys.settings.layerMask;
    TriangleSoup soup;
    for (Collider* c : GameObject::FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        // Bit n of the mask admits layer n: mask 5 (binary 101) takes layers 0 and 2. The & 31
        // keeps the shift within the int's width.
        if (!((mask >> (c->gameObject()->layer() & 31)) & 1)) continue;
        Rigidbody* rb = c->attachedRigidbody();
        if (rb && !rb->isKinematic()) continue;  // moving bodies are not ground
        c->AppendTriangles(soup);
    }
    // Sources receive the mask because the layer test above covers colliders only.
    for (auto& [token, source] : sys.sources)
        source(soup, mask);
    std::string error;
    if (!sys.mesh.Build(soup, sys.settings, error)) {
        Log::Warning("navigation scan: " + error);
        return false;
    }
    return true;
}

bool Navigation::scanned() {
    return System().scanned;
}

const NavMesh& Navigation::mesh() {
    return System().mesh;
}

int Navigation::AddGeometrySource(GeometrySource source) {
    NavigationSystem& sys = System();
    sys.sources[sys.nextSource] = std::move(source);
    return sys.nextSource++;
}

void Navigation::RemoveGeometrySource(int token) {
    // An unknown token is ignored; triangles already built in stay until the next scan.
    System().sources.erase(token);
}

Path Navigation::FindPath(Vec3 start, Vec3 end, bool funnel) {
    NavigationSystem& sys = System();
    if (!sys.scanned) Scan();
    return sys.mesh.FindPath(start, end, funnel);
}

uint64_t Navigation::Request(Seeker* seeker, Vec3 start, Vec3 end,
                             std::function<void(const Path&)> callback) {
    NavigationSystem& sys = System();
    uint64_t id = sys.nextRequest++;
    sys.queue.push_back(
        {id, Ref<Seeker>(seeker), start, end, std::move(callback), Time::frameCount()});
    return id;
}

}  // namespace platform

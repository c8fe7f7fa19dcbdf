#include "platform/render/DrawPlan.h"

#include <cstring>

#include "platform/render/Mesh.h"

namespace platform {
namespace {

constexpr float kAll = 1e30f;

bool SameLook(const MeshDraw& a, const MeshDraw& b) {
    const Material& m = *a.material;
    const Material& n = *b.material;
    return a.mesh == b.mesh && m.mainTexture.get() == n.mainTexture.get() && m.blend == n.blend;
}

bool SameTriangles(const ImmediateBatch& a, const ImmediateBatch& b, bool clipped) {
    if (a.texture != b.texture || a.blend != b.blend) return false;
    if (!clipped) return true;
    return a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

MeshInstance Instance(const MeshDraw& d, const Mat4& viewProj) {
    MeshInstance in;
    Mat4 mvp = viewProj * d.model;
    std::memcpy(in.mvp, mvp.m, sizeof in.mvp);
    std::memcpy(in.model, d.model.m, sizeof in.model);
    const Material& m = *d.material;
    const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
    const float uvST[4] = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                           m.mainTextureOffset.y};
    std::memcpy(in.color, color, sizeof in.color);
    std::memcpy(in.uvST, uvST, sizeof in.uvST);
    const int32_t look[4] = {m.lit ? 1 : 0, static_cast<int32_t>(m.look), 0, 0};
    std::memcpy(in.look, look, sizeof in.look);
    return in;
}

// The box `lo`..`hi` seen through `m`, in normalised device coordinates; everywhere when a
// corner is at or behind the camera's plane.
FramePlan::Box Project(const Mat4& m, Vec3 lo, Vec3 hi) {
    FramePlan::Box box{{kAll, kAll, kAll}, {-kAll, -kAll, -kAll}};
    for (int c = 0; c < 8; ++c) {
        Vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        const float* e = m.m;
        float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
        if (w <= 1e-6f) return {{-kAll, -kAll, -kAll}, {kAll, kAll, kAll}};
        Vec3 q{(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12]) / w,
               (e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13]) / w,
               (e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]) / w};
        box.Grow({q, q});
    }
    return box;
}

// Meshes are placed by their bounds, which every mesh maker computes.
FramePlan::Box MeshBox(const MeshDraw& d, const Mat4& viewProj) {
    return Project(viewProj * d.model, d.mesh->bounds().min(), d.mesh->bounds().max());
}

FramePlan::Box VertexBox(const std::vector<Vertex>& vertices) {
    FramePlan::Box box{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices)
        box.Grow({v.position, v.position});
    return box;
}

// Blended draws mix wherever they cover the same pixel, whatever their depth.
FramePlan::Box Flat(FramePlan::Box box) {
    box.lo.z = box.hi.z = 0;
    return box;
}

PlannedDraw Triangles(const ImmediateBatch& b, size_t first) {
    PlannedDraw d;
    d.texture = b.texture;
    d.blend = b.blend;
    d.clip = b.clip;
    d.clipRect = b.clipRect;
    d.first = static_cast<uint32_t>(first);
    return d;
}

}  // namespace

void FramePlan::Build(const FrameData& frame, uint32_t maxInstances, uint32_t instanceAlign) {
    maxInstances_ = std::max(maxInstances, 1u);
    instanceAlign_ = std::max(instanceAlign, 1u);
    width = frame.width;
    height = frame.height;
    outputWidth = frame.outputWidth > 0 ? frame.outputWidth : frame.width;
    outputHeight = frame.outputHeight > 0 ? frame.outputHeight : frame.height;
    light = frame.light;
    time = frame.time;
    background = frame.background;
    instances.clear();
    stream.clear();
    passes.resize(frame.passes.size());
    for (size_t i = 0; i < frame.passes.size(); ++i) {
        const CameraPass& pass = frame.passes[i];
        PassPlan& plan = passes[i];
        Mat4 viewProj = pass.projection * pass.view;
        plan.viewProj = viewProj;
        plan.viewport = pass.viewport;
        plan.target = pass.target;
        if (pass.target) {
            plan.targetWidth = pass.target->width();
            plan.targetHeight = pass.target->height();
            plan.targetFilter = pass.target->filterMode;
            plan.targetWrap = pass.target->wrapMode;
        }
        plan.clearColor = pass.clearColor;
        plan.clearDepth = pass.clearDepth;
        plan.background = pass.background;
        PlanOpaque(pass, viewProj, plan.opaque);
        PlanBlended(pass, viewProj, plan.blended);
        PlanScreen(pass.overlay, plan.overlay);
    }
    PlanScreen(frame.ui, ui);
    // Room for a whole block after the last draw's first instance.
    size_t tail = (instances.size() + instanceAlign_ - 1) / instanceAlign_ * instanceAlign_;
    instances.resize(tail + maxInstances_);
}

template <typename Same>
void FramePlan::AssignLooks(size_t n, Same same) {
    looks_.resize(n);
    lookFirst_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t k = 0;
        while (k < lookFirst_.size() && !same(lookFirst_[k], i))
            ++k;
        if (k == lookFirst_.size()) lookFirst_.push_back(i);
        looks_[i] = k;
    }
}

// A list schedule: the earliest draw not yet placed opens a group of its look, which then
// takes every later draw of that look whose earlier neighbours (boxes that touch it) are
// placed. Draws keep their order where they may share pixels, and the nearest-first order of
// opaque meshes roughly holds.
void FramePlan::Schedule(size_t n) {
    waiting_.assign(n, 0);  // earlier neighbours not placed yet; UINT32_MAX once placed
    afterStart_.assign(n + 1, 0);
    after_.clear();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j)
            if (boxes_[i].Touches(boxes_[j])) {
                after_.push_back(static_cast<uint32_t>(j));
                ++waiting_[j];
            }
        afterStart_[i + 1] = static_cast<uint32_t>(after_.size());
    }
    heads_.clear();
    next_.assign(n, UINT32_MAX);
    for (size_t first = 0; first < n; ++first) {
        if (waiting_[first] == UINT32_MAX) continue;
        uint32_t look = looks_[first], tail = UINT32_MAX;
        for (size_t j = first; j < n; ++j) {
            if (waiting_[j] != 0 || looks_[j] != look) continue;
            waiting_[j] = UINT32_MAX;
            for (uint32_t a = afterStart_[j]; a < afterStart_[j + 1]; ++a)
                --waiting_[after_[a]];
            if (tail == UINT32_MAX)
                heads_.push_back(static_cast<uint32_t>(j));
            else
                next_[tail] = static_cast<uint32_t>(j);
            tail = static_cast<uint32_t>(j);
        }
    }
}

void FramePlan::AddMeshes(const MeshDraw* const* draws, size_t n, const Mat4& viewProj,
                          std::vector<PlannedDraw>& out) {
    for (size_t done = 0; done < n;) {
        size_t first = (instances.size() + instanceAlign_ - 1) / instanceAlign_ * instanceAlign_;
        instances.resize(first);
        size_t count = std::min<size_t>(n - done, maxInstances_);
        for (size_t k = 0; k < count; ++k)
            instances.push_back(Instance(*draws[done + k], viewProj));
        PlannedDraw& d = out.emplace_back();
        d.mesh = draws[done]->mesh;
        d.material = draws[done]->material;
        d.texture = d.material->mainTexture.get();
        d.blend = d.material->blend;
        d.first = static_cast<uint32_t>(first);
        d.count = static_cast<uint32_t>(count);
        done += count;
    }
}

template <typename MeshOf, typename BatchOf>
void FramePlan::EmitGroups(MeshOf meshOf, BatchOf batchOf, const Mat4& viewProj,
                           std::vector<PlannedDraw>& out) {
    for (uint32_t head : heads_) {
        if (meshOf(head)) {
            sorted_.clear();
            for (uint32_t i = head; i != UINT32_MAX; i = next_[i])
                sorted_.push_back(meshOf(i));
            AddMeshes(sorted_.data(), sorted_.size(), viewProj, out);
            continue;
        }
        PlannedDraw& d = out.emplace_back(Triangles(*batchOf(head), stream.size()));
        for (uint32_t i = head; i != UINT32_MAX; i = next_[i]) {
            const std::vector<Vertex>& v = batchOf(i)->vertices;
            stream.insert(stream.end(), v.begin(), v.end());
        }
        d.count = static_cast<uint32_t>(stream.size() - d.first);
    }
}

// Opaque meshes come sorted by sorting order, queue and distance (nearest first). The depth
// test decides what shows whatever the order, but for surfaces at the very same depth,
// where the later wins: so a mesh moves only past draws its box does not reach in depth and
// on screen.
void FramePlan::PlanOpaque(const CameraPass& pass, const Mat4& viewProj,
                           std::vector<PlannedDraw>& out) {
    out.clear();
    const std::vector<MeshDraw>& draws = pass.opaque;
    boxes_.clear();
    for (const MeshDraw& d : draws)
        boxes_.push_back(MeshBox(d, viewProj));
    AssignLooks(draws.size(), [&](uint32_t a, uint32_t b) {
        const MeshDraw& f = draws[a];
        const MeshDraw& d = draws[b];
        return f.sortingOrder == d.sortingOrder &&
               f.material->renderQueue == d.material->renderQueue && SameLook(f, d);
    });
    Schedule(draws.size());
    EmitGroups([&](uint32_t i) { return &draws[i]; },
               [](uint32_t) -> const ImmediateBatch* { return nullptr; }, viewProj, out);
}

// Transparent meshes and effects share one back-to-front order; a draw moves only past
// draws its box does not reach on screen.
void FramePlan::PlanBlended(const CameraPass& pass, const Mat4& viewProj,
                            std::vector<PlannedDraw>& out) {
    out.clear();
    items_.clear();
    for (auto& d : pass.transparent)
        items_.push_back({d.sortingOrder, d.distance, &d, nullptr});
    for (auto& b : pass.effects)
        if (!b.vertices.empty()) items_.push_back({b.sortingOrder, b.distance, nullptr, &b});
    std::stable_sort(items_.begin(), items_.end(), [](const Blended& a, const Blended& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    boxes_.clear();
    for (const Blended& it : items_) {
        if (it.mesh) {
            boxes_.push_back(Flat(MeshBox(*it.mesh, viewProj)));
        } else {
            Box world = VertexBox(it.batch->vertices);
            boxes_.push_back(Flat(Project(viewProj, world.lo, world.hi)));
        }
    }
    // Effects are not clipped.
    AssignLooks(items_.size(), [&](uint32_t a, uint32_t b) {
        const Blended& f = items_[a];
        const Blended& d = items_[b];
        if (f.mesh) return d.mesh && SameLook(*f.mesh, *d.mesh);
        return d.batch && SameTriangles(*f.batch, *d.batch, false);
    });
    Schedule(items_.size());
    EmitGroups([&](uint32_t i) { return items_[i].mesh; },
               [&](uint32_t i) { return items_[i].batch; }, viewProj, out);
    for (PlannedDraw& d : out)
        d.clip = false;
}

// Screen triangles in painting order, in pixels: they mix where they cover the same pixel.
void FramePlan::PlanScreen(const std::vector<ImmediateBatch>& batches,
                           std::vector<PlannedDraw>& out) {
    out.clear();
    // Empty batches draw nothing and stand nowhere.
    sortedBatches_.clear();
    for (const ImmediateBatch& b : batches)
        if (!b.vertices.empty()) sortedBatches_.push_back(&b);
    boxes_.clear();
    for (const ImmediateBatch* b : sortedBatches_)
        boxes_.push_back(Flat(VertexBox(b->vertices)));
    AssignLooks(sortedBatches_.size(), [&](uint32_t a, uint32_t b) {
        return SameTriangles(*sortedBatches_[a], *sortedBatches_[b], true);
    });
    Schedule(sortedBatches_.size());
    EmitGroups([](uint32_t) -> const MeshDraw* { return nullptr; },
               [&](uint32_t i) { return sortedBatches_[i]; }, Mat4{}, out);
}

}  // namespace platform

/*
 * Works out, for one frame packet at a time, which pictures and meshes have to travel to the GL
 * side. Pack walks the plan's draws and compares the context and revision noted on each object
 * with the current ones. Where they differ, it copies the data into the packet and updates the
 * note at once, so an object drawn twice in a frame is copied once. Release gathers the addresses
 * of dying objects until the next Pack hands them over. Everything shares one State without a
 * lock, so the calls must come from a single thread.
 */
#include "platform/render/GpuResources.h"

#include "platform/render/Mesh.h"

namespace platform {
namespace {

struct State {
    uint32_t context = 0;
    std::vector<const Texture2D*> texturesGone;
    std::vector<const Mesh*> meshesGone;
};
// Never destroyed: textures and meshes held in function statics may go after it at exit.
State& S() {
    static State* s = new State;
    return *s;
}

void SendTexture(FramePacket& p, Texture2D& t) {
    uint32_t context = S().context;
    // A render target's pixels are the GPU's own; an empty picture draws as white.
    if (dynamic_cast<const RenderTexture*>(&t)) return;
    int w = t.width(), h = t.height();
    if (w == 0 || h == 0) {
        if (t.gpuContext == context) p.releasedTextures.push_back(&t);
        // Clearing gpuContext makes the picture go whole once it has pixels again.
        t.gpuContext = 0;
        return;
    }
    bool fresh = t.gpuContext != context;
    if (!fresh && t.gpuRevision == t.revision()) return;
    TextureUpload u;
    u.texture = &t;
    u.whole = fresh || t.gpuWidth != w || t.gpuHeight != h;
    u.width = w;
    u.height = h;
    u.region = u.whole ? Texture2D::Region{0, 0, w, h} : t.changedRegion();
    u.filter = t.filterMode;
    u.wrap = t.wrapMode;
    t.gpuContext = context;
    t.gpuRevision = t.revision();
    t.gpuWidth = w;
    t.gpuHeight = h;
    t.MarkSent();
    if (u.region.empty()) return;
    // An offset rather than a pointer, since later textures make the pixel buffer grow and perhaps
    // move. Rows are packed without gaps at 4 bytes a pixel: a region 10 wide and 5 high takes 5
    // rows of 40, so 200 bytes.
    u.offset = p.pixels.size();
    size_t row = static_cast<size_t>(u.region.x1 - u.region.x0) * 4;
    p.pixels.resize(u.offset + row * (u.region.y1 - u.region.y0));
    uint8_t* out = p.pixels.data() + u.offset;
    for (int y = u.region.y0; y < u.region.y1; ++y, out += row)
        std::copy_n(t.data() + (static_cast<size_t>(y) * w + u.region.x0) * 4, row, out);
    p.textures.push_back(u);
}

void SendMesh(FramePacket& p, Mesh& m) {
    uint32_t context = S().context;
    if (m.gpuContext == context && m.gpuRevision == m.revision()) return;
    m.gpuContext = context;
    m.gpuRevision = m.revision();
    MeshUpload& u = p.meshes.emplace_back();
    u.mesh = &m;
    size_t n = m.vertices.size();
    // Twelve floats per vertex: position 3, normal 3, texture coordinate 2, colour 4. Arrays
    // shorter than the vertices are filled up with an upward normal, zero coordinates and white.
    u.vertices.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        Vec3 v = m.vertices[i];
        Vec3 nr = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2{};
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        u.vertices.insert(u.vertices.end(),
                          {v.x, v.y, v.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    u.indices = m.triangles;
}

void SendDraws(FramePacket& p, const std::vector<PlannedDraw>& draws) {
    for (const PlannedDraw& d : draws) {
        if (d.mesh) SendMesh(p, *d.mesh);
        if (d.texture) SendTexture(p, *d.texture);
    }
}

}  // namespace

void GpuResources::SetContext(uint32_t context) {
    State& s = S();
    s.context = context;
    s.texturesGone.clear();
    s.meshesGone.clear();
}

void GpuResources::Pack(FramePacket& p) {
    State& s = S();
    p.Clear();
    // The swaps come before the draws, because SendTexture can add an emptied picture to the same
    // list.
    p.releasedTextures.swap(s.texturesGone);
    p.releasedMeshes.swap(s.meshesGone);
    for (PassPlan& pass : p.plan.passes) {
        // Its GL names are made when the pass draws; they go with the texture.
        if (pass.target) pass.target->gpuContext = s.context;
        SendDraws(p, pass.opaque);
        SendDraws(p, pass.blended);
        SendDraws(p, pass.overlay);
    }
    SendDraws(p, p.plan.ui);
}

void GpuResources::Release(const Texture2D& t) {
    State& s = S();
    if (s.context != 0 && t.gpuContext == s.context) s.texturesGone.push_back(&t);
}

void GpuResources::Release(const Mesh& m) {
    State& s = S();
    if (s.context != 0 && m.gpuContext == s.context) s.meshesGone.push_back(&m);
}

}  // namespace platform

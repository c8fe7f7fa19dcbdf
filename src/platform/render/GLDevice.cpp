// epoxy must come before any other GL or SDL header.
#include <epoxy/gl.h>

#include "platform/render/GLDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/render/DrawPlan.h"
#include "platform/render/GLCalls.h"
#include "platform/render/GLPrograms.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

// Instances one draw may read from the block bound (at most; fewer where the GPU's blocks
// are smaller than 128 x 176 bytes).
constexpr uint32_t kMaxInstances = 128;
// Frames the CPU may hand over before the GPU has finished the oldest of them.
constexpr int kFramesInFlight = 2;
constexpr GLuint64 kFenceTimeoutNs = 1'000'000'000;

// What GL has bound and enabled, as this device last set it; reset at the start of each
// frame (a screenshot's read-back and the resources' release bind behind its back), so that
// within a frame a change costs a call and a repetition none.
struct Bound {
    GLuint framebuffer = UINT32_MAX, program = UINT32_MAX, vao = UINT32_MAX,
           arrayBuffer = UINT32_MAX, texture = UINT32_MAX;
    int blend = -1, blendOn = -1, blendFunc = -1, depthTest = -1, depthMask = -1, scissorTest = -1;
    uint32_t block = UINT32_MAX;  // the first instance of the block bound
    GLint viewport[4] = {-1, -1, -1, -1};
    Rect scissor{-1, -1, -1, -1};
    Mat4 flatMvp;
    bool flatMvpSet = false;
};

struct State {
    bool active = false;
    MeshProgram mesh;
    FlatProgram flat;
    GLuint flatVao = 0, stream = 0, instances = 0;
    GLuint white = 0;
    uint32_t maxInstances = kMaxInstances;
    uint32_t instanceAlign = 1;  // in instances
    // With base instances (GL 4.2) a draw names its first instance, and the block bound
    // serves every draw within it; else each draw binds the block from its first.
    bool baseInstance = false;
    GLuint instanceNumbers = 0;  // 0, 1, 2...: the instance number attribute's values
    uint32_t instanceNumberCount = 0;
    // The light and clock the mesh program holds, kept from frame to frame.
    float light[10] = {};
    bool lightSet = false;
    // The off-screen picture of a rendering resolution other than the drawable's; the
    // cameras and the UI draw into `screen`, which is 0 when they draw straight on the window.
    GLuint screen = 0, screenColor = 0, screenDepth = 0;
    int screenWidth = 0, screenHeight = 0;
    int refusedWidth = 0, refusedHeight = 0;  // a size the driver could not make, tried once
    std::unordered_set<Texture2D*> textures;
    std::unordered_set<Mesh*> meshes;
    GLsync fences[kFramesInFlight] = {};
    int nextFence = 0;
    bool fenceTimeoutLogged = false;
    Bound bound;
    FramePlan plan;  // reused: its vectors keep their capacity from frame to frame
};
// Never destroyed: textures held in function statics may be freed after it at exit.
State& S() {
    static State* s = new State;
    return *s;
}
Bound& B() {
    return S().bound;
}

void BindFramebuffer(GLuint f) {
    if (B().framebuffer == f) return;
    B().framebuffer = f;
    GL(glBindFramebuffer(GL_FRAMEBUFFER, f));
}
void UseProgram(GLuint p) {
    if (B().program == p) return;
    B().program = p;
    GL(glUseProgram(p));
}
void BindVao(GLuint v) {
    if (B().vao == v) return;
    B().vao = v;
    GL(glBindVertexArray(v));
}
void BindArrayBuffer(GLuint b) {
    if (B().arrayBuffer == b) return;
    B().arrayBuffer = b;
    GL(glBindBuffer(GL_ARRAY_BUFFER, b));
}
void BindTextureId(GLuint t) {
    if (B().texture == t) return;
    B().texture = t;
    GL(glBindTexture(GL_TEXTURE_2D, t));
}
void Enable(GLenum cap, int& bound, bool on) {
    if (bound == static_cast<int>(on)) return;
    bound = on;
    if (on)
        GL(glEnable(cap));
    else
        GL(glDisable(cap));
}
void SetDepthMask(bool on) {
    if (B().depthMask == static_cast<int>(on)) return;
    B().depthMask = on;
    GL(glDepthMask(on ? GL_TRUE : GL_FALSE));
}
void SetViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    GLint v[4] = {x, y, w, h};
    if (std::equal(v, v + 4, B().viewport)) return;
    std::copy(v, v + 4, B().viewport);
    GL(glViewport(x, y, w, h));
}
void SetScissor(const Rect& r) {
    Enable(GL_SCISSOR_TEST, B().scissorTest, true);
    if (B().scissor == r) return;
    B().scissor = r;
    GL(glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                 static_cast<GLsizei>(std::max(0.0f, r.width)),
                 static_cast<GLsizei>(std::max(0.0f, r.height))));
}

void SetBlend(BlendMode b) {
    if (B().blend == static_cast<int>(b)) return;
    B().blend = static_cast<int>(b);
    Enable(GL_BLEND, B().blendOn, b != BlendMode::Opaque);
    if (b == BlendMode::Opaque || B().blendFunc == static_cast<int>(b)) return;
    B().blendFunc = static_cast<int>(b);
    if (b == BlendMode::Additive)
        GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    else
        GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA));
}

void SetFilter(const Texture2D& t) {
    GLint f = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w));
}

// Sends what changed of the picture: the changed rectangle alone while the size stays.
void Upload(Texture2D& t) {
    if (!t.glId) {
        GL(glGenTextures(1, &t.glId));
        S().textures.insert(&t);
    }
    BindTextureId(t.glId);
    if (t.glWidth == t.width() && t.glHeight == t.height()) {
        const Texture2D::Region& r = t.changedRegion();
        if (!r.empty()) {
            GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width()));
            GL(glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA,
                               GL_UNSIGNED_BYTE,
                               t.data() + (static_cast<size_t>(r.y0) * t.width() + r.x0) * 4));
            GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
        }
    } else {
        GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, t.data()));
        SetFilter(t);
        t.glWidth = t.width();
        t.glHeight = t.height();
    }
    t.glRevision = t.revision();
    t.MarkSent();
}

void BindTexture(Texture2D* t) {
    if (!t) return BindTextureId(S().white);
    bool target = dynamic_cast<RenderTexture*>(t) != nullptr;
    if (t->width() == 0 && !target) return BindTextureId(S().white);
    if (!target && t->glRevision != t->revision()) return Upload(*t);
    BindTextureId(t->glId ? t->glId : S().white);
}

// Sizes a colour texture and a depth buffer and attaches them to the framebuffer, which
// stays bound. The texture's filtering is the caller's.
void AllocateTarget(GLuint framebuffer, GLuint color, GLuint depth, int w, int h) {
    BindTextureId(color);
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, depth));
    GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h));
    BindFramebuffer(framebuffer);
    GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 depth));
}

void EnsureTarget(RenderTexture& t) {
    if (t.glFramebuffer && t.glFbWidth == t.width() && t.glFbHeight == t.height()) return;
    if (!t.glId) GL(glGenTextures(1, &t.glId));
    if (!t.glFramebuffer) GL(glGenFramebuffers(1, &t.glFramebuffer));
    if (!t.glDepth) GL(glGenRenderbuffers(1, &t.glDepth));
    S().textures.insert(&t);
    AllocateTarget(t.glFramebuffer, t.glId, t.glDepth, t.width(), t.height());
    SetFilter(t);
    t.glFbWidth = t.width();
    t.glFbHeight = t.height();
}

void ReleaseScreenTarget() {
    State& s = S();
    if (s.screen) GL(glDeleteFramebuffers(1, &s.screen));
    if (s.screenColor) GL(glDeleteTextures(1, &s.screenColor));
    if (s.screenDepth) GL(glDeleteRenderbuffers(1, &s.screenDepth));
    s.screen = s.screenColor = s.screenDepth = 0;
    s.screenWidth = s.screenHeight = 0;
    s.bound = Bound{};
}

// Colour and depth at the rendering resolution, made or resized when it changes. The
// stretch onto the window is a blit, which filters by itself.
void EnsureScreenTarget(int w, int h) {
    State& s = S();
    if (s.screen && s.screenWidth == w && s.screenHeight == h) return;
    if (w == s.refusedWidth && h == s.refusedHeight) return;
    if (!s.screen) {
        GL(glGenFramebuffers(1, &s.screen));
        GL(glGenTextures(1, &s.screenColor));
        GL(glGenRenderbuffers(1, &s.screenDepth));
    }
    AllocateTarget(s.screen, s.screenColor, s.screenDepth, w, h);
    if (GL(glCheckFramebufferStatus(GL_FRAMEBUFFER)) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("cannot render at " + std::to_string(w) + " x " + std::to_string(h) +
                   ": drawing straight on the window");
        ReleaseScreenTarget();
        s.refusedWidth = w;
        s.refusedHeight = h;
        return;
    }
    s.screenWidth = w;
    s.screenHeight = h;
}

void UploadMesh(Mesh& m) {
    if (m.glVao && m.glRevision == m.revision()) return;
    if (!m.glVao) {
        GL(glGenVertexArrays(1, &m.glVao));
        GL(glGenBuffers(1, &m.glVbo));
        GL(glGenBuffers(1, &m.glIbo));
        S().meshes.insert(&m);
    }
    size_t n = m.vertices.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = m.vertices[i];
        Vec3 nr = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2{};
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    BindVao(m.glVao);
    BindArrayBuffer(m.glVbo);
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                    data.data(), GL_STATIC_DRAW));
    GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo));
    GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)),
                    m.triangles.data(), GL_STATIC_DRAW));
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        GL(glEnableVertexAttribArray(a));
        GL(glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offset)));
        offset += sizes[a] * sizeof(float);
    }
    if (S().baseInstance) {
        BindArrayBuffer(S().instanceNumbers);
        GL(glEnableVertexAttribArray(kInstanceNumberAttribute));
        GL(glVertexAttribIPointer(kInstanceNumberAttribute, 1, GL_UNSIGNED_INT, 0, nullptr));
        GL(glVertexAttribDivisor(kInstanceNumberAttribute, 1));
    }
    m.glRevision = m.revision();
}

// The light and the clock are the frame's, sent when they change.
void UseMeshProgram(const FrameData& frame) {
    State& s = S();
    const MeshProgram& p = s.mesh;
    UseProgram(p.id);
    Vec3 l = frame.light.direction.normalized();
    Color c = frame.light.color, a = frame.light.ambient;
    float k = frame.light.intensity;
    const float light[10] = {l.x, l.y, l.z, c.r * k, c.g * k, c.b * k, a.r, a.g, a.b, frame.time};
    bool set = s.lightSet;
    auto changed = [&](int from, int n) {
        return !set || !std::equal(light + from, light + from + n, s.light + from);
    };
    if (changed(0, 3)) GL(glUniform3f(p.lightDir, l.x, l.y, l.z));
    if (changed(3, 3)) GL(glUniform3f(p.lightColor, light[3], light[4], light[5]));
    if (changed(6, 3)) GL(glUniform3f(p.ambient, a.r, a.g, a.b));
    if (changed(9, 1)) GL(glUniform1f(p.time, frame.time));
    std::copy(light, light + 10, s.light);
    s.lightSet = true;
}

void DrawMeshes(const PlannedDraw& d, const FrameData& frame) {
    UseMeshProgram(frame);
    UploadMesh(*d.mesh);
    const Material& mat = *d.material;
    SetBlend(mat.blend);
    BindTexture(mat.mainTexture.get());
    BindVao(d.mesh->glVao);
    State& s = S();
    uint32_t& block = B().block;
    bool inBlock =
        block != UINT32_MAX && d.first >= block &&
        (s.baseInstance ? d.first + d.count <= block + s.maxInstances : d.first == block);
    if (!inBlock) {
        block = d.first;
        GL(glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.instances,
                             static_cast<GLintptr>(block * sizeof(MeshInstance)),
                             s.maxInstances * sizeof(MeshInstance)));
        if (s.baseInstance) GL(glUniform1i(s.mesh.blockBase, static_cast<GLint>(block)));
    }
    auto indices = static_cast<GLsizei>(d.mesh->triangles.size());
    auto count = static_cast<GLsizei>(d.count);
    if (s.baseInstance)
        GL(glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                                               count, d.first));
    else
        GL(glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count));
}

// Clipping applies to the screen's triangles only.
void DrawTriangles(const PlannedDraw& d, const Mat4& mvp, bool screen) {
    const FlatProgram& p = S().flat;
    UseProgram(p.id);
    if (!B().flatMvpSet || std::memcmp(B().flatMvp.m, mvp.m, sizeof mvp.m) != 0) {
        B().flatMvp = mvp;
        B().flatMvpSet = true;
        GL(glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m));
    }
    BindVao(S().flatVao);
    SetBlend(d.blend);
    BindTexture(d.texture);
    if (d.clip && screen)
        SetScissor(d.clipRect);
    else
        Enable(GL_SCISSOR_TEST, B().scissorTest, false);
    GL(glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count)));
}

void DrawUI(const std::vector<PlannedDraw>& ui, int w, int h) {
    if (ui.empty()) return;
    Enable(GL_DEPTH_TEST, B().depthTest, false);
    SetDepthMask(false);
    Mat4 ortho = Mat4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000, 1000);
    for (const PlannedDraw& d : ui)
        DrawTriangles(d, ortho, true);
}

void DrawPass(const CameraPass& pass, const PassPlan& plan, const FrameData& frame) {
    int fbw = frame.width, fbh = frame.height;
    if (pass.target) {
        EnsureTarget(*pass.target);
        BindFramebuffer(pass.target->glFramebuffer);
        fbw = pass.target->width();
        fbh = pass.target->height();
    } else {
        BindFramebuffer(S().screen);
    }
    GLint vx = static_cast<GLint>(pass.viewport.x), vy = static_cast<GLint>(pass.viewport.y);
    GLsizei vw = static_cast<GLsizei>(pass.viewport.width),
            vh = static_cast<GLsizei>(pass.viewport.height);
    SetViewport(vx, vy, vw, vh);
    SetDepthMask(true);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        GL(glClearColor(pass.background.r, pass.background.g, pass.background.b,
                        pass.background.a));
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        SetScissor({static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                    static_cast<float>(vh)});
        GL(glClear(clear));
    }

    Mat4 viewProj = pass.projection * pass.view;
    Enable(GL_SCISSOR_TEST, B().scissorTest, false);
    Enable(GL_DEPTH_TEST, B().depthTest, true);
    for (const PlannedDraw& d : plan.opaque)
        DrawMeshes(d, frame);
    SetDepthMask(false);
    for (const PlannedDraw& d : plan.blended) {
        if (d.mesh)
            DrawMeshes(d, frame);
        else
            DrawTriangles(d, viewProj, false);
    }
    SetViewport(0, 0, fbw, fbh);
    DrawUI(plan.overlay, fbw, fbh);
}

void ClearScreen(const FrameData& frame) {
    BindFramebuffer(S().screen);
    SetViewport(0, 0, frame.width, frame.height);
    Enable(GL_SCISSOR_TEST, B().scissorTest, false);
    GL(glClearColor(frame.background.r, frame.background.g, frame.background.b, 1));
    SetDepthMask(true);
    GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

// Waits, when kFramesInFlight frames are still with the GPU, until the oldest is done.
void WaitForFrameSlot() {
    State& s = S();
    GLsync& oldest = s.fences[s.nextFence];
    if (!oldest) return;
    GLenum r = GL(glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs));
    if ((r == GL_TIMEOUT_EXPIRED || r == GL_WAIT_FAILED) && !s.fenceTimeoutLogged) {
        Log::Warning("the GPU took over a second for a frame: not waiting for it any longer");
        s.fenceTimeoutLogged = true;
    }
    GL(glDeleteSync(oldest));
    oldest = nullptr;
}

void EndFrame() {
    State& s = S();
    s.fences[s.nextFence] = GL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    s.nextFence = (s.nextFence + 1) % kFramesInFlight;
}

// The frame's immediate triangles and mesh instances, each sent in one piece.
void UploadStreams(const FramePlan& plan) {
    State& s = S();
    if (!plan.stream.empty()) {
        BindArrayBuffer(s.stream);
        GL(glBufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(plan.stream.size() * sizeof(Vertex)),
                        plan.stream.data(), GL_STREAM_DRAW));
    }
    if (s.baseInstance && plan.instances.size() > s.instanceNumberCount) {
        s.instanceNumberCount = std::max<uint32_t>(4096, 2 * plan.instances.size());
        std::vector<uint32_t> numbers(s.instanceNumberCount);
        for (uint32_t i = 0; i < numbers.size(); ++i)
            numbers[i] = i;
        BindArrayBuffer(s.instanceNumbers);
        GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(numbers.size() * sizeof(uint32_t)),
                        numbers.data(), GL_STATIC_DRAW));
    }
    GL(glBindBuffer(GL_UNIFORM_BUFFER, s.instances));
    GL(glBufferData(GL_UNIFORM_BUFFER,
                    static_cast<GLsizeiptr>(plan.instances.size() * sizeof(MeshInstance)),
                    plan.instances.data(), GL_STREAM_DRAW));
}

}  // namespace

bool GLDevice::Init(std::string& error) {
    State& s = S();
    if (s.active) return true;
    GLint blockSize = 16384, align = 1;
    GL(glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockSize));
    GL(glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align));
    s.maxInstances = std::clamp<uint32_t>(static_cast<uint32_t>(blockSize) / sizeof(MeshInstance),
                                          1, kMaxInstances);
    // Instances per aligned step: the alignment over its common divisor with an instance.
    uint32_t a = static_cast<uint32_t>(std::max(align, 1)), b = sizeof(MeshInstance);
    s.instanceAlign = a / std::gcd(a, b);
    // RONDAFEL_GL_NO_BASE_INSTANCE=1 draws as a GL without them does (GLES 3.0).
    const char* without = std::getenv("RONDAFEL_GL_NO_BASE_INSTANCE");
    s.baseInstance = !(without && std::string(without) == "1") &&
                     (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
    if (!LinkPrograms(s.mesh, s.flat, s.maxInstances, s.baseInstance, error)) return false;
    GL(glGenBuffers(1, &s.instanceNumbers));

    GL(glGenVertexArrays(1, &s.flatVao));
    GL(glGenBuffers(1, &s.stream));
    GL(glGenBuffers(1, &s.instances));
    GL(glBindVertexArray(s.flatVao));
    GL(glBindBuffer(GL_ARRAY_BUFFER, s.stream));
    GL(glEnableVertexAttribArray(0));
    GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             reinterpret_cast<void*>(offsetof(Vertex, position))));
    GL(glEnableVertexAttribArray(1));
    GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             reinterpret_cast<void*>(offsetof(Vertex, uv))));
    GL(glEnableVertexAttribArray(2));
    GL(glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                             reinterpret_cast<void*>(offsetof(Vertex, color))));
    GL(glBindVertexArray(0));

    const uint8_t white[4] = {255, 255, 255, 255};
    GL(glGenTextures(1, &s.white));
    GL(glActiveTexture(GL_TEXTURE0));
    GL(glBindTexture(GL_TEXTURE_2D, s.white));
    GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    GL(glDisable(GL_CULL_FACE));
    GL(glDepthFunc(GL_LEQUAL));
    s.active = true;
    return true;
}

void GLDevice::Shutdown() {
    State& s = S();
    if (!s.active) return;
    for (Texture2D* t : s.textures) {
        if (t->glId) GL(glDeleteTextures(1, &t->glId));
        t->glId = 0;
        t->glRevision = 0;
        t->glWidth = t->glHeight = 0;
        if (auto* rt = dynamic_cast<RenderTexture*>(t)) {
            if (rt->glFramebuffer) GL(glDeleteFramebuffers(1, &rt->glFramebuffer));
            if (rt->glDepth) GL(glDeleteRenderbuffers(1, &rt->glDepth));
            rt->glFramebuffer = rt->glDepth = 0;
            rt->glFbWidth = rt->glFbHeight = 0;
        }
    }
    for (Mesh* m : s.meshes) {
        GL(glDeleteVertexArrays(1, &m->glVao));
        GL(glDeleteBuffers(1, &m->glVbo));
        GL(glDeleteBuffers(1, &m->glIbo));
        m->glVao = m->glVbo = m->glIbo = 0;
        m->glRevision = 0;
    }
    for (GLsync& f : s.fences)
        if (f) GL(glDeleteSync(f));
    GL(glDeleteProgram(s.mesh.id));
    GL(glDeleteProgram(s.flat.id));
    GL(glDeleteVertexArrays(1, &s.flatVao));
    GL(glDeleteBuffers(1, &s.stream));
    GL(glDeleteBuffers(1, &s.instances));
    GL(glDeleteBuffers(1, &s.instanceNumbers));
    GL(glDeleteTextures(1, &s.white));
    ReleaseScreenTarget();
    s = State{};
}

bool GLDevice::Active() {
    return S().active;
}

uint64_t GLDevice::callCount() {
    return glcalls::count;
}

void GLDevice::ReleaseTexture(Texture2D& t) {
    State& s = S();
    if (!s.active || !s.textures.erase(&t)) return;
    if (t.glId) GL(glDeleteTextures(1, &t.glId));
    if (s.bound.texture == t.glId) s.bound.texture = UINT32_MAX;
    t.glId = 0;
}

void GLDevice::ReleaseTarget(RenderTexture& t) {
    State& s = S();
    if (!s.active) return;
    if (t.glFramebuffer) GL(glDeleteFramebuffers(1, &t.glFramebuffer));
    if (t.glDepth) GL(glDeleteRenderbuffers(1, &t.glDepth));
    if (s.bound.framebuffer == t.glFramebuffer) s.bound.framebuffer = UINT32_MAX;
    t.glFramebuffer = t.glDepth = 0;
    ReleaseTexture(t);
}

void GLDevice::ReleaseMesh(Mesh& m) {
    State& s = S();
    if (!s.active || !s.meshes.erase(&m)) return;
    GL(glDeleteVertexArrays(1, &m.glVao));
    GL(glDeleteBuffers(1, &m.glVbo));
    GL(glDeleteBuffers(1, &m.glIbo));
    if (s.bound.vao == m.glVao) s.bound.vao = UINT32_MAX;
    if (s.bound.arrayBuffer == m.glVbo) s.bound.arrayBuffer = UINT32_MAX;
}

void GLDevice::Submit(const FrameData& frame) {
    State& s = S();
    if (!s.active) return;
    s.bound = Bound{};  // whatever ran since the last frame may have changed the state
    WaitForFrameSlot();
    int outW = frame.outputWidth > 0 ? frame.outputWidth : frame.width;
    int outH = frame.outputHeight > 0 ? frame.outputHeight : frame.height;
    bool stretch = outW != frame.width || outH != frame.height;
    if (stretch)
        EnsureScreenTarget(frame.width, frame.height);
    else if (s.screen)
        ReleaseScreenTarget();
    FramePlan& plan = s.plan;
    plan.Build(frame, s.maxInstances, s.instanceAlign);
    UploadStreams(plan);
    // Cameras drawing into textures go first so that the screen can show their pictures.
    bool screenCleared = false;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < frame.passes.size(); ++i) {
            const CameraPass& p = frame.passes[i];
            if ((p.target != nullptr) != (round == 0)) continue;
            if (!p.target && !screenCleared) {
                // A first camera clearing the whole screen leaves nothing of another clear.
                bool whole = p.clearColor && p.clearDepth && p.viewport.x <= 0 &&
                             p.viewport.y <= 0 && p.viewport.xMax() >= frame.width &&
                             p.viewport.yMax() >= frame.height;
                if (!whole) ClearScreen(frame);
                screenCleared = true;
            }
            DrawPass(p, plan.passes[i], frame);
        }
    if (!screenCleared) {
        ClearScreen(frame);
    } else {
        BindFramebuffer(s.screen);
        SetViewport(0, 0, frame.width, frame.height);
    }
    DrawUI(plan.ui, frame.width, frame.height);
    if (s.screen) {
        // The whole picture over the whole drawable, smoothed.
        GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen));
        GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
        Enable(GL_SCISSOR_TEST, B().scissorTest, false);
        GL(glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                             GL_LINEAR));
        B().framebuffer = UINT32_MAX;
    }
    EndFrame();
}

std::unique_ptr<Texture2D> GLDevice::ReadPixels(int width, int height) {
    if (!S().active || width <= 0 || height <= 0) return nullptr;
    auto tex = std::make_unique<Texture2D>(width, height);
    std::vector<Color32> px(static_cast<size_t>(width) * height);
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GL(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data()));
    for (auto& p : px)
        p.a = 255;  // the screen is opaque whatever the blending left in alpha
    tex->SetPixels32(std::move(px));
    return tex;
}

}  // namespace platform

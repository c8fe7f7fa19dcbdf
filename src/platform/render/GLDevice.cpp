// epoxy must come before any other GL or SDL header.
#include <epoxy/gl.h>

#include "platform/render/GLDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/FramePacket.h"
#include "platform/render/GLCalls.h"
#include "platform/render/GLPrograms.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderThread.h"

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

// The GL names of a texture: a picture's, or a render target's with its framebuffer.
struct GpuTexture {
    GLuint id = 0, framebuffer = 0, depth = 0;
    int width = 0, height = 0;  // a target's, as allocated
};
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
};

struct State {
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
    // By the addresses of the main thread's objects, never read through (see FramePacket).
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLsync fences[kFramesInFlight] = {};
    int nextFence = 0;
    bool fenceTimeoutLogged = false;
    Bound bound;
};
// Only the render thread uses it. Never destroyed, as the program's other statics.
State& S() {
    static State* s = new State;
    return *s;
}
std::atomic<bool> g_active{false};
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

void SetFilter(FilterMode filter, TextureWrapMode wrap) {
    GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w));
}

// The whole picture, or the rectangle that changed of it while the size stays.
void Upload(const TextureUpload& u, const std::vector<uint8_t>& pixels) {
    GpuTexture& t = S().textures[u.texture];
    if (!t.id) GL(glGenTextures(1, &t.id));
    BindTextureId(t.id);
    const uint8_t* data = pixels.data() + u.offset;
    if (u.whole) {
        GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, u.width, u.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        data));
        SetFilter(u.filter, u.wrap);
    } else {
        const Texture2D::Region& r = u.region;
        GL(glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA,
                           GL_UNSIGNED_BYTE, data));
    }
}

// A texture the main thread never sent (or a target not drawn into yet) draws as white.
void BindTexture(const Texture2D* t) {
    if (t) {
        auto it = S().textures.find(t);
        if (it != S().textures.end() && it->second.id) return BindTextureId(it->second.id);
    }
    BindTextureId(S().white);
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

GLuint EnsureTarget(const PassPlan& pass) {
    GpuTexture& t = S().textures[pass.target];
    if (t.framebuffer && t.width == pass.targetWidth && t.height == pass.targetHeight)
        return t.framebuffer;
    if (!t.id) GL(glGenTextures(1, &t.id));
    if (!t.framebuffer) GL(glGenFramebuffers(1, &t.framebuffer));
    if (!t.depth) GL(glGenRenderbuffers(1, &t.depth));
    AllocateTarget(t.framebuffer, t.id, t.depth, pass.targetWidth, pass.targetHeight);
    SetFilter(pass.targetFilter, pass.targetWrap);
    t.width = pass.targetWidth;
    t.height = pass.targetHeight;
    return t.framebuffer;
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

void UploadMesh(const MeshUpload& u) {
    State& s = S();
    GpuMesh& m = s.meshes[u.mesh];
    if (!m.vao) {
        GL(glGenVertexArrays(1, &m.vao));
        GL(glGenBuffers(1, &m.vbo));
        GL(glGenBuffers(1, &m.ibo));
    }
    BindVao(m.vao);
    BindArrayBuffer(m.vbo);
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(u.vertices.size() * sizeof(float)),
                    u.vertices.data(), GL_STATIC_DRAW));
    GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo));
    GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(u.indices.size() * sizeof(uint32_t)), u.indices.data(),
                    GL_STATIC_DRAW));
    m.indices = static_cast<GLsizei>(u.indices.size());
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        GL(glEnableVertexAttribArray(a));
        GL(glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offset)));
        offset += sizes[a] * sizeof(float);
    }
    if (s.baseInstance) {
        BindArrayBuffer(s.instanceNumbers);
        GL(glEnableVertexAttribArray(kInstanceNumberAttribute));
        GL(glVertexAttribIPointer(kInstanceNumberAttribute, 1, GL_UNSIGNED_INT, 0, nullptr));
        GL(glVertexAttribDivisor(kInstanceNumberAttribute, 1));
    }
}

void ReleaseTexture(const Texture2D* key) {
    State& s = S();
    auto it = s.textures.find(key);
    if (it == s.textures.end()) return;
    GpuTexture& t = it->second;
    if (t.id) GL(glDeleteTextures(1, &t.id));
    if (t.framebuffer) GL(glDeleteFramebuffers(1, &t.framebuffer));
    if (t.depth) GL(glDeleteRenderbuffers(1, &t.depth));
    s.textures.erase(it);
}

void ReleaseMesh(const Mesh* key) {
    State& s = S();
    auto it = s.meshes.find(key);
    if (it == s.meshes.end()) return;
    GL(glDeleteVertexArrays(1, &it->second.vao));
    GL(glDeleteBuffers(1, &it->second.vbo));
    GL(glDeleteBuffers(1, &it->second.ibo));
    s.meshes.erase(it);
}

// The light and the clock are the frame's, sent when they change.
void UseMeshProgram(const FramePlan& frame) {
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

void DrawMeshes(const PlannedDraw& d, const FramePlan& frame) {
    State& s = S();
    auto mesh = s.meshes.find(d.mesh);
    if (mesh == s.meshes.end()) return;  // sent with the first packet that draws it
    UseMeshProgram(frame);
    SetBlend(d.blend);
    BindTexture(d.texture);
    BindVao(mesh->second.vao);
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
    GLsizei indices = mesh->second.indices;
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

void DrawPass(const PassPlan& pass, const FramePlan& frame) {
    int fbw = frame.width, fbh = frame.height;
    if (pass.target) {
        BindFramebuffer(EnsureTarget(pass));
        fbw = pass.targetWidth;
        fbh = pass.targetHeight;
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

    Enable(GL_SCISSOR_TEST, B().scissorTest, false);
    Enable(GL_DEPTH_TEST, B().depthTest, true);
    for (const PlannedDraw& d : pass.opaque)
        DrawMeshes(d, frame);
    SetDepthMask(false);
    for (const PlannedDraw& d : pass.blended) {
        if (d.mesh)
            DrawMeshes(d, frame);
        else
            DrawTriangles(d, pass.viewProj, false);
    }
    SetViewport(0, 0, fbw, fbh);
    DrawUI(pass.overlay, fbw, fbh);
}

void ClearScreen(const FramePlan& frame) {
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
    if (g_active) return true;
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
    Log::Info(std::string("renderer: ") +
              reinterpret_cast<const char*>(GL(glGetString(GL_RENDERER))) + ", GL " +
              reinterpret_cast<const char*>(GL(glGetString(GL_VERSION))));
    g_active = true;
    return true;
}

void GLDevice::Shutdown() {
    State& s = S();
    if (!g_active) return;
    for (auto& [key, t] : s.textures) {
        if (t.id) GL(glDeleteTextures(1, &t.id));
        if (t.framebuffer) GL(glDeleteFramebuffers(1, &t.framebuffer));
        if (t.depth) GL(glDeleteRenderbuffers(1, &t.depth));
    }
    for (auto& [key, m] : s.meshes) {
        GL(glDeleteVertexArrays(1, &m.vao));
        GL(glDeleteBuffers(1, &m.vbo));
        GL(glDeleteBuffers(1, &m.ibo));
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
    g_active = false;
}

bool GLDevice::Active() {
    return g_active;
}

uint64_t GLDevice::callCount() {
    RenderThread::Finish();
    return glcalls::count.load(std::memory_order_relaxed);
}

GLDevice::Limits GLDevice::limits() {
    return {S().maxInstances, S().instanceAlign};
}

size_t GLDevice::heldMeshes() {
    return S().meshes.size();
}

void GLDevice::Draw(const FramePacket& packet) {
    State& s = S();
    if (!g_active) return;
    s.bound = Bound{};  // whatever ran since the last frame may have changed the state
    WaitForFrameSlot();
    // The frees first: an object born since at a freed one's address is a new one.
    for (const Texture2D* t : packet.releasedTextures)
        ReleaseTexture(t);
    for (const Mesh* m : packet.releasedMeshes)
        ReleaseMesh(m);
    for (const TextureUpload& u : packet.textures)
        Upload(u, packet.pixels);
    for (const MeshUpload& u : packet.meshes)
        UploadMesh(u);
    const FramePlan& plan = packet.plan;
    bool stretch = plan.outputWidth != plan.width || plan.outputHeight != plan.height;
    if (stretch)
        EnsureScreenTarget(plan.width, plan.height);
    else if (s.screen)
        ReleaseScreenTarget();
    UploadStreams(plan);
    // Cameras drawing into textures go first so that the screen can show their pictures.
    bool screenCleared = false;
    for (int round = 0; round < 2; ++round)
        for (const PassPlan& p : plan.passes) {
            if ((p.target != nullptr) != (round == 0)) continue;
            if (!p.target && !screenCleared) {
                // A first camera clearing the whole screen leaves nothing of another clear.
                bool whole = p.clearColor && p.clearDepth && p.viewport.x <= 0 &&
                             p.viewport.y <= 0 && p.viewport.xMax() >= plan.width &&
                             p.viewport.yMax() >= plan.height;
                if (!whole) ClearScreen(plan);
                screenCleared = true;
            }
            DrawPass(p, plan);
        }
    if (!screenCleared) {
        ClearScreen(plan);
    } else {
        BindFramebuffer(s.screen);
        SetViewport(0, 0, plan.width, plan.height);
    }
    DrawUI(plan.ui, plan.width, plan.height);
    if (s.screen) {
        // The whole picture over the whole drawable, smoothed.
        GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen));
        GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
        Enable(GL_SCISSOR_TEST, B().scissorTest, false);
        GL(glBlitFramebuffer(0, 0, plan.width, plan.height, 0, 0, plan.outputWidth,
                             plan.outputHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR));
        B().framebuffer = UINT32_MAX;
    }
    EndFrame();
}

void GLDevice::ReadPixels(int width, int height, std::vector<Color32>& out) {
    out.clear();
    if (!g_active || width <= 0 || height <= 0) return;
    out.resize(static_cast<size_t>(width) * height);
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GL(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data()));
    for (auto& p : out)
        p.a = 255;  // the screen is opaque whatever the blending left in alpha
    S().bound.framebuffer = UINT32_MAX;
}

}  // namespace platform

// epoxy must come before any other GL or SDL header.
#include <epoxy/gl.h>

#include "platform/render/GLDevice.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

// Every GL call of the device goes through GL(), which counts it.
uint64_t g_calls = 0;
#define GL(call) (++g_calls, call)

const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
})";

// Water: two crossing swells that brighten the crests. Magma: slow churning bands of hot
// and cooling rock that glow whatever the light.
const char* kMeshFS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform int uLook;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * uColor * vColor;
    bool emissive = false;
    vec2 p = vWorld.xz * 0.5;
    if (uLook == 1) {
        float w = sin(p.x * 2.0 + uTime * 1.4) * 0.5 + sin(p.y * 2.7 - uTime * 1.1) * 0.5
                + sin((p.x + p.y) * 4.1 + uTime * 2.2) * 0.25;
        c.rgb = mix(c.rgb * 0.85, c.rgb * 1.3 + vec3(0.08, 0.12, 0.14), smoothstep(0.2, 1.1, w));
    } else if (uLook == 2) {
        float w = sin(p.x * 1.7 + uTime * 0.6 + sin(p.y * 2.3 + uTime * 0.4) * 1.5)
                + sin(p.y * 1.9 - uTime * 0.5 + sin(p.x * 2.9) * 1.2);
        vec3 crust = c.rgb * 0.35;
        vec3 hot = mix(c.rgb, vec3(1.0, 0.85, 0.35), 0.6);
        c.rgb = mix(crust, hot, smoothstep(-0.4, 1.2, w));
        emissive = true;
    }
    if (uLit == 1 && !emissive) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    fragColor = c;
})";

const char* kFlatVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
})";

const char* kFlatFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; })";

struct MeshProgram {
    GLuint id = 0;
    GLint mvp, model, uvST, color, tex, lit, look, lightDir, lightColor, ambient, time;
};
struct FlatProgram {
    GLuint id = 0;
    GLint mvp, tex;
};

struct State {
    bool active = false;
    MeshProgram mesh;
    FlatProgram flat;
    GLuint flatVao = 0, flatVbo = 0;
    GLuint white = 0;
    // The off-screen picture of a rendering resolution other than the drawable's; the
    // cameras and the UI draw into `screen`, which is 0 when they draw straight on the window.
    GLuint screen = 0, screenColor = 0, screenDepth = 0;
    int screenWidth = 0, screenHeight = 0;
    int refusedWidth = 0, refusedHeight = 0;  // a size the driver could not make, tried once
    std::unordered_set<Texture2D*> textures;
    std::unordered_set<Mesh*> meshes;
    // The blending last set within this frame's submission (-1: not known), so that a run
    // of draws with one mode sets it once.
    int blend = -1;
};
// Never destroyed: textures held in function statics may be freed after it at exit.
State& S() {
    static State* s = new State;
    return *s;
}

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint sh = GL(glCreateShader(type));
    GL(glShaderSource(sh, 1, &src, nullptr));
    GL(glCompileShader(sh));
    GLint ok = 0;
    GL(glGetShaderiv(sh, GL_COMPILE_STATUS, &ok));
    if (!ok) {
        char log[1024];
        GL(glGetShaderInfoLog(sh, sizeof log, nullptr, log));
        error = std::string("shader: ") + log;
        GL(glDeleteShader(sh));
        return 0;
    }
    return sh;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        GL(glDeleteShader(v));
        return 0;
    }
    GLuint p = GL(glCreateProgram());
    GL(glAttachShader(p, v));
    GL(glAttachShader(p, f));
    GL(glLinkProgram(p));
    GL(glDeleteShader(v));
    GL(glDeleteShader(f));
    GLint ok = 0;
    GL(glGetProgramiv(p, GL_LINK_STATUS, &ok));
    if (!ok) {
        char log[1024];
        GL(glGetProgramInfoLog(p, sizeof log, nullptr, log));
        error = std::string("program: ") + log;
        GL(glDeleteProgram(p));
        return 0;
    }
    return p;
}

void SetFilter(const Texture2D& t) {
    GLint f = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w));
}

void BindTexture(Texture2D* t) {
    GL(glActiveTexture(GL_TEXTURE0));
    if (!t || (t->width() == 0 && !dynamic_cast<RenderTexture*>(t))) {
        GL(glBindTexture(GL_TEXTURE_2D, S().white));
        return;
    }
    if (!dynamic_cast<RenderTexture*>(t) && t->glRevision != t->revision()) {
        if (!t->glId) {
            GL(glGenTextures(1, &t->glId));
            S().textures.insert(t);
        }
        GL(glBindTexture(GL_TEXTURE_2D, t->glId));
        GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
        if (t->glWidth == t->width() && t->glHeight == t->height()) {
            GL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, t->data()));
        } else {
            GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, t->data()));
        }
        SetFilter(*t);
        t->glWidth = t->width();
        t->glHeight = t->height();
        t->glRevision = t->revision();
        return;
    }
    GL(glBindTexture(GL_TEXTURE_2D, t->glId ? t->glId : S().white));
}

// Sizes a colour texture and a depth buffer and attaches them to the framebuffer, which
// stays bound. The texture's filtering is the caller's.
void AllocateTarget(GLuint framebuffer, GLuint color, GLuint depth, int w, int h) {
    GL(glBindTexture(GL_TEXTURE_2D, color));
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, depth));
    GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h));
    GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth));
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
    GL(glBindVertexArray(m.glVao));
    GL(glBindBuffer(GL_ARRAY_BUFFER, m.glVbo));
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW));
    GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo));
    GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
                 GL_STATIC_DRAW));
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        GL(glEnableVertexAttribArray(a));
        GL(glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset)));
        offset += sizes[a] * sizeof(float);
    }
    GL(glBindVertexArray(0));
    m.glRevision = m.revision();
}

void SetBlend(BlendMode b) {
    if (S().blend == static_cast<int>(b)) return;
    S().blend = static_cast<int>(b);
    if (b == BlendMode::Opaque) {
        GL(glDisable(GL_BLEND));
        return;
    }
    GL(glEnable(GL_BLEND));
    if (b == BlendMode::Additive)
        GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    else
        GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
}

void DrawMesh(const MeshDraw& d, const Mat4& viewProj) {
    const MeshProgram& p = S().mesh;
    UploadMesh(*d.mesh);
    const Material& mat = *d.material;
    Mat4 mvp = viewProj * d.model;
    GL(glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m));
    GL(glUniformMatrix4fv(p.model, 1, GL_FALSE, d.model.m));
    GL(glUniform4f(p.uvST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                mat.mainTextureOffset.y));
    GL(glUniform4f(p.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a));
    GL(glUniform1i(p.lit, mat.lit ? 1 : 0));
    GL(glUniform1i(p.look, static_cast<int>(mat.look)));
    SetBlend(mat.blend);
    BindTexture(mat.mainTexture.get());
    GL(glBindVertexArray(d.mesh->glVao));
    GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.mesh->triangles.size()), GL_UNSIGNED_INT,
                   nullptr));
}

void UseMeshProgram(const FrameData& frame) {
    const MeshProgram& p = S().mesh;
    GL(glUseProgram(p.id));
    Vec3 l = frame.light.direction.normalized();
    Color lc = frame.light.color;
    float k = frame.light.intensity;
    GL(glUniform3f(p.lightDir, l.x, l.y, l.z));
    GL(glUniform3f(p.lightColor, lc.r * k, lc.g * k, lc.b * k));
    GL(glUniform3f(p.ambient, frame.light.ambient.r, frame.light.ambient.g, frame.light.ambient.b));
    GL(glUniform1f(p.time, frame.time));
    GL(glUniform1i(p.tex, 0));
}

void DrawBatches(const std::vector<const ImmediateBatch*>& batches, const Mat4& mvp, bool screen) {
    if (batches.empty()) return;
    const FlatProgram& p = S().flat;
    GL(glUseProgram(p.id));
    GL(glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m));
    GL(glUniform1i(p.tex, 0));
    GL(glBindVertexArray(S().flatVao));
    GL(glBindBuffer(GL_ARRAY_BUFFER, S().flatVbo));
    for (const ImmediateBatch* b : batches) {
        if (b->vertices.empty()) continue;
        SetBlend(b->blend);
        BindTexture(b->texture);
        if (b->clip && screen) {
            GL(glEnable(GL_SCISSOR_TEST));
            GL(glScissor(static_cast<GLint>(b->clipRect.x), static_cast<GLint>(b->clipRect.y),
                      static_cast<GLsizei>(std::max(0.0f, b->clipRect.width)),
                      static_cast<GLsizei>(std::max(0.0f, b->clipRect.height))));
        }
        GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->vertices.size() * sizeof(Vertex)),
                     b->vertices.data(), GL_STREAM_DRAW));
        GL(glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b->vertices.size())));
        if (b->clip && screen) GL(glDisable(GL_SCISSOR_TEST));
    }
}

void DrawUI(const std::vector<ImmediateBatch>& ui, int w, int h) {
    if (ui.empty()) return;
    GL(glDisable(GL_DEPTH_TEST));
    GL(glDepthMask(GL_FALSE));
    std::vector<const ImmediateBatch*> list;
    list.reserve(ui.size());
    for (auto& b : ui)
        list.push_back(&b);
    DrawBatches(list, Mat4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000, 1000),
                true);
}

void DrawPass(const CameraPass& pass, const FrameData& frame) {
    int fbw = frame.width, fbh = frame.height;
    if (pass.target) {
        EnsureTarget(*pass.target);
        GL(glBindFramebuffer(GL_FRAMEBUFFER, pass.target->glFramebuffer));
        fbw = pass.target->width();
        fbh = pass.target->height();
    } else {
        GL(glBindFramebuffer(GL_FRAMEBUFFER, S().screen));
    }
    GLint vx = static_cast<GLint>(pass.viewport.x), vy = static_cast<GLint>(pass.viewport.y);
    GLsizei vw = static_cast<GLsizei>(pass.viewport.width),
            vh = static_cast<GLsizei>(pass.viewport.height);
    GL(glViewport(vx, vy, vw, vh));
    GL(glEnable(GL_SCISSOR_TEST));
    GL(glScissor(vx, vy, vw, vh));
    GL(glDepthMask(GL_TRUE));
    GLbitfield clear = 0;
    if (pass.clearColor) {
        GL(glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a));
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) GL(glClear(clear));
    GL(glDisable(GL_SCISSOR_TEST));

    Mat4 viewProj = pass.projection * pass.view;
    GL(glEnable(GL_DEPTH_TEST));
    GL(glDepthFunc(GL_LEQUAL));
    UseMeshProgram(frame);
    for (auto& d : pass.opaque)
        DrawMesh(d, viewProj);

    // Transparent meshes and effects share one back-to-front order.
    GL(glDepthMask(GL_FALSE));
    struct Item {
        int order;
        float distance;
        const MeshDraw* mesh;
        const ImmediateBatch* batch;
    };
    std::vector<Item> items;
    for (auto& d : pass.transparent)
        items.push_back({d.sortingOrder, d.distance, &d, nullptr});
    for (auto& b : pass.effects)
        items.push_back({b.sortingOrder, b.distance, nullptr, &b});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    bool meshProgram = true;
    for (auto& it : items) {
        if (it.mesh) {
            if (!meshProgram) UseMeshProgram(frame);
            meshProgram = true;
            DrawMesh(*it.mesh, viewProj);
        } else {
            DrawBatches({it.batch}, viewProj, false);
            meshProgram = false;
        }
    }
    GL(glViewport(0, 0, fbw, fbh));
    DrawUI(pass.overlay, fbw, fbh);
    GL(glBindVertexArray(0));
}

}  // namespace

bool GLDevice::Init(std::string& error) {
    State& s = S();
    if (s.active) return true;
    s.mesh.id = Link(kMeshVS, kMeshFS, error);
    if (!s.mesh.id) return false;
    s.flat.id = Link(kFlatVS, kFlatFS, error);
    if (!s.flat.id) return false;
    auto& m = s.mesh;
    m.mvp = GL(glGetUniformLocation(m.id, "uMvp"));
    m.model = GL(glGetUniformLocation(m.id, "uModel"));
    m.uvST = GL(glGetUniformLocation(m.id, "uUvST"));
    m.color = GL(glGetUniformLocation(m.id, "uColor"));
    m.tex = GL(glGetUniformLocation(m.id, "uTex"));
    m.lit = GL(glGetUniformLocation(m.id, "uLit"));
    m.look = GL(glGetUniformLocation(m.id, "uLook"));
    m.lightDir = GL(glGetUniformLocation(m.id, "uLightDir"));
    m.lightColor = GL(glGetUniformLocation(m.id, "uLightColor"));
    m.ambient = GL(glGetUniformLocation(m.id, "uAmbient"));
    m.time = GL(glGetUniformLocation(m.id, "uTime"));
    s.flat.mvp = GL(glGetUniformLocation(s.flat.id, "uMvp"));
    s.flat.tex = GL(glGetUniformLocation(s.flat.id, "uTex"));

    GL(glGenVertexArrays(1, &s.flatVao));
    GL(glGenBuffers(1, &s.flatVbo));
    GL(glBindVertexArray(s.flatVao));
    GL(glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo));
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
    GL(glBindTexture(GL_TEXTURE_2D, s.white));
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    GL(glDisable(GL_CULL_FACE));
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
    GL(glDeleteProgram(s.mesh.id));
    GL(glDeleteProgram(s.flat.id));
    GL(glDeleteVertexArrays(1, &s.flatVao));
    GL(glDeleteBuffers(1, &s.flatVbo));
    GL(glDeleteTextures(1, &s.white));
    ReleaseScreenTarget();
    s = State{};
}

bool GLDevice::Active() {
    return S().active;
}

uint64_t GLDevice::callCount() {
    return g_calls;
}

void GLDevice::ReleaseTexture(Texture2D& t) {
    State& s = S();
    if (!s.active || !s.textures.erase(&t)) return;
    if (t.glId) GL(glDeleteTextures(1, &t.glId));
    t.glId = 0;
}

void GLDevice::ReleaseTarget(RenderTexture& t) {
    State& s = S();
    if (!s.active) return;
    if (t.glFramebuffer) GL(glDeleteFramebuffers(1, &t.glFramebuffer));
    if (t.glDepth) GL(glDeleteRenderbuffers(1, &t.glDepth));
    t.glFramebuffer = t.glDepth = 0;
    ReleaseTexture(t);
}

void GLDevice::ReleaseMesh(Mesh& m) {
    State& s = S();
    if (!s.active || !s.meshes.erase(&m)) return;
    GL(glDeleteVertexArrays(1, &m.glVao));
    GL(glDeleteBuffers(1, &m.glVbo));
    GL(glDeleteBuffers(1, &m.glIbo));
}

void GLDevice::Submit(const FrameData& frame) {
    State& s = S();
    if (!s.active) return;
    s.blend = -1;  // whatever drew since the last frame may have changed it
    int outW = frame.outputWidth > 0 ? frame.outputWidth : frame.width;
    int outH = frame.outputHeight > 0 ? frame.outputHeight : frame.height;
    bool stretch = outW != frame.width || outH != frame.height;
    if (stretch)
        EnsureScreenTarget(frame.width, frame.height);
    else if (s.screen)
        ReleaseScreenTarget();
    // Cameras drawing into textures go first so that the screen can show their pictures.
    bool screenCleared = false;
    for (int pass = 0; pass < 2; ++pass)
        for (auto& p : frame.passes) {
            if ((p.target != nullptr) != (pass == 0)) continue;
            if (!p.target && !screenCleared) {
                GL(glBindFramebuffer(GL_FRAMEBUFFER, s.screen));
                GL(glViewport(0, 0, frame.width, frame.height));
                GL(glClearColor(frame.background.r, frame.background.g, frame.background.b, 1));
                GL(glDepthMask(GL_TRUE));
                GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
                screenCleared = true;
            }
            DrawPass(p, frame);
        }
    GL(glBindFramebuffer(GL_FRAMEBUFFER, s.screen));
    GL(glViewport(0, 0, frame.width, frame.height));
    if (!screenCleared) {
        GL(glClearColor(frame.background.r, frame.background.g, frame.background.b, 1));
        GL(glDepthMask(GL_TRUE));
        GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }
    DrawUI(frame.ui, frame.width, frame.height);
    GL(glBindVertexArray(0));
    if (s.screen) {
        // The whole picture over the whole drawable, smoothed.
        GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen));
        GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
        GL(glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR));
        GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    }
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

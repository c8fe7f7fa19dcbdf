/*
 * Builds the two shader programs and records the uniform locations needed to feed them. One draws
 * lit, instanced meshes whose per-instance data comes from a uniform block; the other draws plain
 * textured, coloured vertices through a single matrix. LinkPrograms completes the mesh vertex
 * source at run time, passes each pair of sources through Link and Compile, then sets the block
 * binding and sampler units. It needs a current GL context, and a failure at any stage comes back
 * as false with the driver's log in the error string.
 */
#include "platform/render/GLPrograms.h"

#include "platform/render/GLCalls.h"

namespace platform {
namespace {

// The version line and the block's size come first (see LinkPrograms).
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
struct Instance {
    mat4 mvp;
    mat4 model;
    vec4 color;
    vec4 uvST;
    ivec4 look;  // lit (0 or 1), look (standard, water, magma)
};
layout(std140) uniform Instances {
    Instance uInstances[MAX_INSTANCES];
};
#ifdef BASE_INSTANCE
layout(location = 4) in int aInstance;
uniform int uBlockBase;
#define INSTANCE (aInstance - uBlockBase)
#else
#define INSTANCE gl_InstanceID
#endif
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
flat out vec4 vTint;
flat out ivec2 vLook;
void main() {
    Instance i = uInstances[INSTANCE];
    gl_Position = i.mvp * vec4(aPos, 1.0);
    vNormal = mat3(i.model) * aNormal;
    vUv = aUv * i.uvST.xy + i.uvST.zw;
    vColor = aColor;
    vWorld = (i.model * vec4(aPos, 1.0)).xyz;
    vTint = i.color;
    vLook = i.look.xy;
})";

// Water: two crossing swells that brighten the crests. Magma: slow churning bands of hot
// and cooling rock that glow whatever the light.
const char* kMeshFS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
flat in vec4 vTint;
flat in ivec2 vLook;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vTint * vColor;
    bool emissive = false;
    vec2 p = vWorld.xz * 0.5;
    if (vLook.y == 1) {
        float w = sin(p.x * 2.0 + uTime * 1.4) * 0.5 + sin(p.y * 2.7 - uTime * 1.1) * 0.5
                + sin((p.x + p.y) * 4.1 + uTime * 2.2) * 0.25;
        c.rgb = mix(c.rgb * 0.85, c.rgb * 1.3 + vec3(0.08, 0.12, 0.14), smoothstep(0.2, 1.1, w));
    } else if (vLook.y == 2) {
        float w = sin(p.x * 1.7 + uTime * 0.6 + sin(p.y * 2.3 + uTime * 0.4) * 1.5)
                + sin(p.y * 1.9 - uTime * 0.5 + sin(p.x * 2.9) * 1.2);
        vec3 crust = c.rgb * 0.35;
        vec3 hot = mix(c.rgb, vec3(1.0, 0.85, 0.35), 0.6);
        c.rgb = mix(crust, hot, smoothstep(-0.4, 1.2, w));
        emissive = true;
    }
    if (vLook.x == 1 && !emissive) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    fragColor = c;
})";

// The attribute slots differ from the mesh program's: here 1 is the uv and 2 the colour, while
// there 1 is the normal, 2 the uv and 3 the colour. A vertex layout set up for one does not fit
// the other.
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

// Returns 0 on failure, a name GL never gives a real shader; error is written only then. The
// caller owns the shader returned.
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

// Gives back a program the caller owns, or 0 with error set by whichever stage failed first.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // No program holds the vertex shader yet, so it has to be deleted here.
        GL(glDeleteShader(v));
        return 0;
    }
    GLuint p = GL(glCreateProgram());
    GL(glAttachShader(p, v));
    GL(glAttachShader(p, f));
    GL(glLinkProgram(p));
    // Attached shaders are only marked for deletion and go with the program, so doing this before
    // the status check covers both outcomes.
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

}  // namespace

bool LinkPrograms(MeshProgram& mesh, FlatProgram& flat, uint32_t maxInstances, bool baseInstance,
                  std::string& error) {
    // GLSL wants the version line first, and the newline that opens kMeshVS ends the last define.
    // With 64 and true the source starts with the version, MAX_INSTANCES 64, then BASE_INSTANCE.
    // An Instance takes 176 bytes in std140 (two 64-byte matrices, three 16-byte vectors), so 64
    // of them need a block of 11264 bytes.
    std::string vs = "#version 330 core\n#define MAX_INSTANCES " + std::to_string(maxInstances) +
                     (baseInstance ? "\n#define BASE_INSTANCE" : "") + kMeshVS;
    mesh.id = Link(vs.c_str(), kMeshFS, error);
    if (!mesh.id) return false;
    flat.id = Link(kFlatVS, kFlatFS, error);
    if (!flat.id) return false;
    GLuint m = mesh.id;
    // Instance data must be bound at uniform buffer index 0 to reach the shader.
    GL(glUniformBlockBinding(m, GL(glGetUniformBlockIndex(m, "Instances")), 0));
    mesh.lightDir = GL(glGetUniformLocation(m, "uLightDir"));
    mesh.lightColor = GL(glGetUniformLocation(m, "uLightColor"));
    mesh.ambient = GL(glGetUniformLocation(m, "uAmbient"));
    mesh.time = GL(glGetUniformLocation(m, "uTime"));
    // Without BASE_INSTANCE the uniform does not exist and this is -1, which glUniform calls
    // silently ignore. With it, an aInstance of 130 and a base of 128 read uInstances[2].
    mesh.blockBase = GL(glGetUniformLocation(m, "uBlockBase"));
    flat.mvp = GL(glGetUniformLocation(flat.id, "uMvp"));
    // Both samplers read unit 0, the only one the renderer uses.
    for (GLuint p : {mesh.id, flat.id}) {
        // glUniform1i writes to the program in use, which then keeps the value.
        GL(glUseProgram(p));
        GL(glUniform1i(GL(glGetUniformLocation(p, "uTex")), 0));
    }
    GL(glUseProgram(0));
    return true;
}

}  // namespace platform

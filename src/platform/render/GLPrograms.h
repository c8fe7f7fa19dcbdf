#pragma once
// The renderer's two shader programs: lit, textured meshes drawn instanced (the instances
// from a uniform block), and flat textured triangles with vertex colours.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace platform {

struct MeshProgram {
    GLuint id = 0;
    GLint lightDir = -1, lightColor = -1, ambient = -1, time = -1;
};
struct FlatProgram {
    GLuint id = 0;
    GLint mvp = -1;
};

// The block of instances is bound at point 0 and holds `maxInstances` of MeshInstance;
// both samplers read texture unit 0. False with `error` when a program does not build.
bool LinkPrograms(MeshProgram& mesh, FlatProgram& flat, uint32_t maxInstances, std::string& error);

}  // namespace platform

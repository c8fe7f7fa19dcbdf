#pragma once
// The renderer's two shader programs: lit, textured meshes drawn instanced (the instances
// from a uniform block), and flat textured triangles with vertex colours.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace platform {

struct MeshProgram {
    GLuint id = 0;
    GLint lightDir = -1, lightColor = -1, ambient = -1, time = -1, blockBase = -1;
};
struct FlatProgram {
    GLuint id = 0;
    GLint mvp = -1;
};

// Where the mesh shader finds an instance in its block of `maxInstances` (bound at point 0):
// at gl_InstanceID, or, with `baseInstance`, at the instance number attribute 4 reads (a
// draw's base instance onwards) less uBlockBase, the number of the block's first.
constexpr GLuint kInstanceNumberAttribute = 4;

// Both samplers read texture unit 0. False with `error` when a program does not build.
bool LinkPrograms(MeshProgram& mesh, FlatProgram& flat, uint32_t maxInstances, bool baseInstance,
                  std::string& error);

}  // namespace platform

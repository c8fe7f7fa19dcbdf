#pragma once
// One frame as the render thread receives it. Everything it reads while it draws belongs to
// the packet: the plan, and copies of the pixels and vertices that must reach the GPU, so
// the main thread may change textures, meshes and materials meanwhile. Textures and meshes
// are named by their addresses, which the GL side never reads through; the GL names of an
// object freed on the main thread are freed by the next packet, before anything it uploads,
// so an object born later at the same address is never taken for the old one.
#include <cstdint>
#include <vector>

#include "platform/render/DrawPlan.h"

namespace platform {

struct TextureUpload {
    const Texture2D* texture = nullptr;
    // The whole picture anew (its size, filtering and wrapping with it), or a rectangle of
    // the picture as the GPU has it.
    bool whole = false;
    int width = 0, height = 0;
    Texture2D::Region region;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    size_t offset = 0;  // of the rectangle's rows (RGBA, bottom first, packed) in `pixels`
};

struct MeshUpload {
    const Mesh* mesh = nullptr;
    std::vector<float> vertices;  // position, normal, uv, colour: 12 floats a vertex
    std::vector<uint32_t> indices;
};

struct FramePacket {
    FramePlan plan;
    // Gone on the main thread since the last packet: their GL names are freed first.
    std::vector<const Texture2D*> releasedTextures;
    std::vector<const Mesh*> releasedMeshes;
    std::vector<TextureUpload> textures;
    std::vector<uint8_t> pixels;
    std::vector<MeshUpload> meshes;

    void Clear() {
        releasedTextures.clear();
        releasedMeshes.clear();
        textures.clear();
        pixels.clear();
        meshes.clear();
    }
};

}  // namespace platform

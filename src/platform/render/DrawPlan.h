#pragma once
// A built frame put in the order GL receives it, before any GL call: meshes of one look
// become one instanced draw, triangles of one texture and blending one draw, and every
// immediate triangle of the frame sits in one vertex stream. The picture is the one the
// frame's lists draw one by one: only draws that cannot touch each other's pixels change
// places. The plan holds every value the GL side reads (instances, vertices, the passes'
// cameras and targets, the light); meshes and textures it names by their addresses only,
// which the render thread never reads through (see FramePacket).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

// One drawn copy of a mesh as the mesh shader reads it (std140: four vec4 a matrix).
struct MeshInstance {
    float mvp[16];
    float model[16];
    float color[4];
    float uvST[4];    // texture scale (xy) and offset (zw)
    int32_t look[4];  // lit (0 or 1), the look (MaterialLook), unused, unused
};

struct PlannedDraw {
    // A mesh drawn `count` times from `first` in the instances, looking as `material` did
    // when planned (colour, texture placement and lighting are per instance)...
    Mesh* mesh = nullptr;
    const Material* material = nullptr;
    // ... or `count` vertices from `first` in the stream. Either way with this texture and
    // blending.
    Texture2D* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool clip = false;
    Rect clipRect;
    uint32_t first = 0, count = 0;
};

struct PassPlan {
    Mat4 viewProj;
    Rect viewport;  // pixels of the target
    RenderTexture* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    FilterMode targetFilter = FilterMode::Bilinear;
    TextureWrapMode targetWrap = TextureWrapMode::Clamp;
    bool clearColor = true, clearDepth = true;
    Color background;
    std::vector<PlannedDraw> opaque;
    std::vector<PlannedDraw> blended;  // back to front, meshes and triangles mixed
    std::vector<PlannedDraw> overlay;  // screen pixels
};

struct FramePlan {
    // Where a draw's pixels can be on screen (normalised device coordinates, or pixels)
    // and at what depth. Touching boxes count as reaching each other: an edge pixel may
    // belong to either.
    struct Box {
        Vec3 lo, hi;
        bool Touches(const Box& o) const {
            return o.lo.x <= hi.x && lo.x <= o.hi.x && o.lo.y <= hi.y && lo.y <= o.hi.y &&
                   o.lo.z <= hi.z && lo.z <= o.hi.z;
        }
        void Grow(const Box& o) {
            lo = {std::min(lo.x, o.lo.x), std::min(lo.y, o.lo.y), std::min(lo.z, o.lo.z)};
            hi = {std::max(hi.x, o.hi.x), std::max(hi.y, o.hi.y), std::max(hi.z, o.hi.z)};
        }
    };

    // At most `maxInstances` in one draw; every draw's first instance a multiple of
    // `instanceAlign` (the GPU's offset alignment for the instances' buffer), and after the
    // last draw's first instance `maxInstances` entries, so that each draw can bind a
    // whole block.
    void Build(const FrameData& frame, uint32_t maxInstances, uint32_t instanceAlign);

    // The frame's sizes, light, clock and background, as in FrameData.
    int width = 0, height = 0, outputWidth = 0, outputHeight = 0;
    LightState light;
    float time = 0;
    Color background{0, 0, 0, 1};
    std::vector<PassPlan> passes;  // as frame.passes
    std::vector<PlannedDraw> ui;
    std::vector<MeshInstance> instances;
    std::vector<Vertex> stream;

private:
    void PlanOpaque(const CameraPass& pass, const Mat4& viewProj, std::vector<PlannedDraw>& out);
    void PlanBlended(const CameraPass& pass, const Mat4& viewProj, std::vector<PlannedDraw>& out);
    void PlanScreen(const std::vector<ImmediateBatch>& batches, std::vector<PlannedDraw>& out);
    // Appends instanced draws of draws[0, n) (one look), split where they pass maxInstances.
    void AddMeshes(const MeshDraw* const* draws, size_t n, const Mat4& viewProj,
                   std::vector<PlannedDraw>& out);
    // Gives draws [0, n) their looks (looks_): draws `same` says look alike share one.
    template <typename Same>
    void AssignLooks(size_t n, Same same);
    // Puts draws [0, n) (looks in looks_, boxes in boxes_) in groups of one look, each a list
    // through next_ from its entry in heads_, keeping the order of any two whose boxes touch.
    void Schedule(size_t n);
    // Emits the groups: a mesh group as instanced draws, a group of triangles as one draw of
    // its batches' vertices, one after the other in the stream.
    template <typename MeshOf, typename BatchOf>
    void EmitGroups(MeshOf meshOf, BatchOf batchOf, const Mat4& viewProj,
                    std::vector<PlannedDraw>& out);

    uint32_t maxInstances_ = 1, instanceAlign_ = 1;
    // Scratch kept from frame to frame.
    std::vector<Box> boxes_;
    std::vector<uint32_t> looks_, lookFirst_, heads_, next_, waiting_, after_, afterStart_;
    std::vector<const MeshDraw*> sorted_;
    std::vector<const ImmediateBatch*> sortedBatches_;
    struct Blended {
        int order;
        float distance;
        const MeshDraw* mesh;
        const ImmediateBatch* batch;
    };
    std::vector<Blended> items_;
};

}  // namespace platform

#pragma once
// What one frame draws, built on the CPU before anything reaches GL: per camera a list
// of meshes and of immediate triangles (particles, trails, 3D text, shadows), then the UI.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Mesh;
class Camera;

struct Vertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
};

// Triangles in world space (or screen pixels for the UI) with one texture.
struct ImmediateBatch {
    std::vector<Vertex> vertices;  // three a triangle
    Texture2D* texture = nullptr;  // nullptr: white
    BlendMode blend = BlendMode::Alpha;
    bool clip = false;
    Rect clipRect;  // screen pixels
    int sortingOrder = 0;
    float distance = 0;  // from the camera, for back-to-front order
};

struct MeshDraw {
    Mat4 model;
    Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int sortingOrder = 0;
    float distance = 0;
};

struct CameraPass {
    Camera* camera = nullptr;
    Mat4 view, projection;
    Vec3 position;
    Rect viewport;  // pixels of the target
    RenderTexture* target = nullptr;
    bool clearColor = true, clearDepth = true;
    Color background;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<ImmediateBatch> effects;
    // Screen-space canvases drawn after this camera (by its depth).
    std::vector<ImmediateBatch> overlay;
};

struct LightState {
    Vec3 direction{0.3f, -1, 0.4f};  // towards where the light goes
    Color color{1, 1, 1, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
};

struct FrameData {
    int width = 0, height = 0;  // the rendering resolution
    // The drawable's size; when it differs, the frame is drawn off screen at width x height
    // and stretched over the drawable. 0: the same as the rendering resolution.
    int outputWidth = 0, outputHeight = 0;
    LightState light;
    float time = 0;
    std::vector<CameraPass> passes;
    // Canvases drawn over everything (no camera, or screen-space overlay).
    std::vector<ImmediateBatch> ui;
    Color background{0, 0, 0, 1};  // when no camera clears the screen
    void Clear() {
        passes.clear();
        ui.clear();
    }
};

// Appends a textured quad (corners counter-clockwise from the lower left).
void AddQuad(std::vector<Vertex>& out, const Vec3 p[4], const Vec2 uv[4], Color32 c);

}  // namespace platform

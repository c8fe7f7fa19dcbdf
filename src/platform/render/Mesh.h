#pragma once
// Triangles with normals, texture coordinates and optional vertex colours. Procedural
// shapes are unit-sized and centred on the origin like the usual engine's primitives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"

namespace platform {

struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

class Mesh : public Asset {
public:
    ~Mesh() override;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<uint32_t> triangles;

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Tells the renderer to send the changed arrays again.
    void MarkChanged() { ++revision_; }
    uint64_t revision() const { return revision_; }
    void Clear();

    // Shared built-in shapes by name ("Sphere", "Cube", "Cylinder", "Capsule", "Cone",
    // "Plane", "Quad", "Torus"); nullptr for an unknown name.
    static Mesh* Builtin(const std::string& name);

    static std::unique_ptr<Mesh> Sphere(int segments = 24, int rings = 16, float radius = 0.5f);
    static std::unique_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
    static std::unique_ptr<Mesh> Cylinder(int segments = 24, float radius = 0.5f, float height = 2);
    static std::unique_ptr<Mesh> Capsule(int segments = 24, float radius = 0.5f, float height = 2);
    static std::unique_ptr<Mesh> Cone(int segments = 24, float radius = 0.5f, float height = 1);
    // In the xz plane, facing up.
    static std::unique_ptr<Mesh> Plane(float size = 10, int cells = 10);
    // In the xy plane, facing -z (towards a camera looking along +z).
    static std::unique_ptr<Mesh> Quad(float size = 1);
    static std::unique_ptr<Mesh> Torus(int segments = 32, int sides = 12, float radius = 0.5f,
                                       float thickness = 0.15f);
    // Wavefront OBJ text: v, vt, vn and f (polygons are fanned into triangles). nullptr with
    // `error` set (line number) for a malformed file.
    static std::unique_ptr<Mesh> FromObj(const std::string& text, std::string& error);
    static std::unique_ptr<Asset> Load(const std::string& path, class AssetGroup& group);

    // What the render thread was last handed of the mesh (GpuResources, main thread).
    uint32_t gpuContext = 0;
    uint64_t gpuRevision = 0;

private:
    Bounds bounds_;
    uint64_t revision_ = 1;
};

}  // namespace platform

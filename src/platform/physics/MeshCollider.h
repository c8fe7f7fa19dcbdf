#pragma once
// Triangle-mesh geometry, in the object's local space (center is ignored). Static and
// kinematic meshes collide as exact triangles; on a dynamic body, as their convex hull.
// Authored as {"vertices": [[x,y,z], ...], "triangles": [i0, i1, i2, ...]} or as a
// primitive: {"primitive": "cylinder", "radius": r, "height": h, "segments": n}.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle
    // An upright cylinder centred on the origin.
    static std::shared_ptr<TriangleMesh> Cylinder(float radius, float height, int segments);
};

class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMesh> sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    void Deserialize(const Fields& fields) override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;
    void AppendTriangles(TriangleSoup& out) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace platform

/*
 * Holds triangle geometry, either read from fields or generated as a cylinder, and supplies it to
 * physics and navigation. CreateShape asks which Rigidbody the collider belongs to and builds a
 * convex hull for a dynamic body or an exact triangle mesh otherwise. Meshes are shared and
 * read-only once assigned, so a change means assigning another mesh through set_sharedMesh, which
 * asks for a rebuild.
 */
#include "platform/physics/MeshCollider.h"

#include <bullet/BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <bullet/btBulletCollisionCommon.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Bullet's mesh shape only points at its triangles: this one owns them.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// Bases are built in the order listed and destroyed in reverse, so the triangles exist before
// Bullet's shape reads them and outlive it. Swapping the two bases would pass an unset pointer to
// Bullet.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(MeshHolder::mesh.get(), true) {}
};

}  // namespace

std::shared_ptr<TriangleMesh> TriangleMesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<TriangleMesh>();
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // Each step adds a bottom and then a top vertex, so side i owns indices 2i and 2i + 1.
        m->vertices.push_back({radius * std::cos(a), -h, radius * std::sin(a)});
        m->vertices.push_back({radius * std::cos(a), h, radius * std::sin(a)});
    }
    // The two cap centres follow the rim: with 24 segments they are vertices 48 and 49.
    int bottom = static_cast<int>(m->vertices.size());
    m->vertices.push_back({0, -h, 0});
    m->vertices.push_back({0, h, 0});
    for (int i = 0; i < segments; ++i) {
        // The last side wraps to the first: with 24 segments, side 23 joins vertices 46 and 47 to
        // 0 and 1.
        int j = (i + 1) % segments;
        int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * j, t1 = 2 * j + 1;
        // Wound counter-clockwise seen from outside (left-handed, y up).
        m->triangles.insert(m->triangles.end(), {b0, t0, t1, b0, t1, b1});
        m->triangles.insert(m->triangles.end(), {bottom + 1, t1, t0});
        m->triangles.insert(m->triangles.end(), {bottom, b0, b1});
    }
    return m;
}

void MeshCollider::set_sharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    Changed();
}

void MeshCollider::Deserialize(const Fields& f) {
    Collider::Deserialize(f);
    std::string primitive;
    // A named primitive takes precedence and the vertex lists are then not read. An unknown name
    // is reported and leaves mesh_ as it was.
    if (f.Get("primitive", primitive)) {
        if (primitive == "cylinder") {
            mesh_ = TriangleMesh::Cylinder(f.Value("radius", 0.5f), f.Value("height", 2.0f),
                                           f.Value("segments", 24));
        } else {
            f.Report("unknown mesh primitive \"" + primitive + "\" (known: cylinder)");
        }
        return;
    }
    // The lists are read into a separate mesh and assigned only after the checks pass, so a bad or
    // empty triangle list keeps the previous mesh.
    auto mesh = std::make_shared<TriangleMesh>();
    f.Get("vertices", mesh->vertices);
    f.Get("triangles", mesh->triangles);
    for (int i : mesh->triangles)
        if (i < 0 || i >= static_cast<int>(mesh->vertices.size())) {
            f.Report("triangle index " + std::to_string(i) + " is outside the vertex list");
            return;
        }
    if (mesh->triangles.size() % 3 != 0) {
        f.Report("the triangle list must hold three indices per triangle");
        return;
    }
    if (!mesh->triangles.empty()) mesh_ = std::move(mesh);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale) const {
    // Without triangles a tiny sphere stands in, so the body still gets one shape for this
    // collider.
    if (!mesh_ || mesh_->triangles.empty()) return std::make_unique<btSphereShape>(1e-4f);
    auto scaled = [&](int i) { return ToBt(Vec3::Scale(mesh_->vertices[i], scale)); };
    Rigidbody* rb = attachedRigidbody();
    // Bullet's triangle mesh shape is meant for bodies that are not simulated, so a dynamic body
    // gets a hull.
    if (rb && !rb->isKinematic()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point.
        for (size_t i = 0; i < mesh_->vertices.size(); ++i)
            hull->addPoint(scaled(static_cast<int>(i)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto tm = std::make_unique<btTriangleMesh>();
    const auto& t = mesh_->triangles;
    // The bound drops an incomplete last triple: seven indices give two triangles. Meshes set
    // through set_sharedMesh have not had their length checked.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        tm->addTriangle(scaled(t[i]), scaled(t[i + 1]), scaled(t[i + 2]));
    return std::make_unique<OwnedMeshShape>(std::move(tm));
}

void MeshCollider::AppendTriangles(TriangleSoup& out) const {
    if (!mesh_) return;
    Mat4 m = transform()->localToWorldMatrix();
    const auto& t = mesh_->triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        out.Add(m.MultiplyPoint3x4(mesh_->vertices[t[i]]),
                m.MultiplyPoint3x4(mesh_->vertices[t[i + 1]]),
                m.MultiplyPoint3x4(mesh_->vertices[t[i + 2]]));
}

PLATFORM_COMPONENT(MeshCollider);

}  // namespace platform

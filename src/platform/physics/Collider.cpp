/*
 * Turns the settings of the primitive colliders into Bullet shapes and into triangles for
 * navigation, and reports changes to the physics world. The setters store a new value and call
 * Changed, which reaches the world only while the collider is registered; Deserialize writes the
 * fields directly and reports nothing. The two outputs treat scale differently: CreateShape bakes
 * the given scale into the dimensions, while AppendTriangles passes unscaled dimensions through a
 * matrix that carries it.
 */
#include "platform/physics/Collider.h"

#include <bullet/btBulletCollisionCommon.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
// Takes the largest magnitude of the three axes, so a mirrored scale still yields a positive
// factor: (-2, 1, 1) gives 2.
float MaxAbs(Vec3 v) {
    return std::max(std::fabs(v.x), MaxAbs(v.y, v.z));
}

// A coarse latitude-longitude sphere (navigation only needs the footprint).
void AppendSphere(TriangleSoup& out, const Mat4& m, float radius, int rings, int segments) {
    // Ring 0 is the top pole and ring `rings` the bottom one; segment `segments` comes back round
    // to the angle of segment 0, which closes the surface without index wrapping.
    auto at = [&](int r, int s) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return m.MultiplyPoint3x4({radius * std::sin(theta) * std::cos(phi),
                                   radius * std::cos(theta),
                                   radius * std::sin(theta) * std::sin(phi)});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Each grid cell becomes two triangles. In the first and last ring two corners meet at
            // a pole, so one of the two collapses; 6 rings by 12 segments add 144 triangles in
            // total.
            Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            out.Add(a, b, d);
            out.Add(a, d, c);
        }
}

}  // namespace

void TriangleSoup::Add(Vec3 a, Vec3 b, Vec3 c) {
    // Vertices are not shared between triangles: each call appends three and indexes them from the
    // current end of the list.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

void Collider::set_isTrigger(bool t) {
    // An unchanged value returns early, because Changed costs a rebuild of the whole body.
    if (t == isTrigger_) return;
    isTrigger_ = t;
    Changed();
}

void Collider::set_center(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    return w && registered_ ? w->AttachedRigidbody(this) : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::IfExists(); w && registered_) w->RemoveCollider(this);
    // Cleared here as well as in RemoveCollider, so the flag also drops when the world is already
    // gone.
    registered_ = false;
}

void Collider::Changed() {
    if (PhysicsWorld* w = PhysicsWorld::IfExists(); w && registered_) w->ColliderChanged(this);
}

void Collider::Deserialize(const Fields& f) {
    f.Get("isTrigger", isTrigger_);
    f.Get("center", center_);
}

Mat4 Collider::ShapeToWorld() const {
    // The centre is a local offset, so the object's rotation and scale apply to it as well.
    return transform()->localToWorldMatrix() * Mat4::TRS(center_, Quat::identity(), Vec3::one());
}

// ---- sphere ---------------------------------------------------------------------------

void SphereCollider::set_radius(float r) {
    if (r == radius_) return;
    radius_ = r;
    Changed();
}

void SphereCollider::Deserialize(const Fields& f) {
    Collider::Deserialize(f);
    f.Get("radius", radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5. The floor keeps a zero radius or scale from producing an empty shape.
    return std::make_unique<btSphereShape>(std::max(radius_ * MaxAbs(scale), 1e-4f));
}

void SphereCollider::AppendTriangles(TriangleSoup& out) const {
    AppendSphere(out, ShapeToWorld(), radius_, 6, 12);
}

// ---- box ------------------------------------------------------------------------------

void BoxCollider::set_size(Vec3 s) {
    if (s == size_) return;
    size_ = s;
    Changed();
}

void BoxCollider::Deserialize(const Fields& f) {
    Collider::Deserialize(f);
    f.Get("size", size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale) const {
    Vec3 h = Vec3::Scale(size_, scale) * 0.5f;
    // Bullet takes half extents, and they must be positive even when the scale mirrors an axis.
    return std::make_unique<btBoxShape>(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
}

void BoxCollider::AppendTriangles(TriangleSoup& out) const {
    Mat4 m = ShapeToWorld();
    Vec3 h = size_ * 0.5f;
    Vec3 v[8];
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (+x, -y,
    // +z), and the face table relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v[i] = m.MultiplyPoint3x4({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Faces wound so their normals point outward (counter-clockwise seen from outside).
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& f : faces) {
        out.Add(v[f[0]], v[f[1]], v[f[2]]);
        out.Add(v[f[0]], v[f[2]], v[f[3]]);
    }
}

// ---- capsule --------------------------------------------------------------------------

void CapsuleCollider::set_radius(float r) {
    if (r == radius_) return;
    radius_ = r;
    Changed();
}

void CapsuleCollider::set_height(float h) {
    if (h == height_) return;
    height_ = h;
    Changed();
}

void CapsuleCollider::Deserialize(const Fields& f) {
    Collider::Deserialize(f);
    f.Get("radius", radius_);
    f.Get("height", height_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale) const {
    float r = std::max(radius_ * MaxAbs(scale.x, scale.z), 1e-4f);
    // Bullet's capsule height leaves out the caps, so both are subtracted. Radius 0.5 and height 2
    // at scale 1 give a cylinder of 1; a height below the diameter clamps to 0 and leaves a
    // sphere.
    float cylinder = std::max(height_ * std::fabs(scale.y) - 2 * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::AppendTriangles(TriangleSoup& out) const {
    // Navigation treats a capsule as its bounding sphere stretched to the height.
    Mat4 m = ShapeToWorld() *
             Mat4::TRS({}, Quat::identity(), {1, std::max(height_ / (2 * radius_), 1.0f), 1});
    // With radius 0.5 and height 2 the stretch is 2, so the surface runs from -1 to 1 in local y.
    AppendSphere(out, m, radius_, 6, 12);
}

PLATFORM_COMPONENT(SphereCollider);
PLATFORM_COMPONENT(BoxCollider);
PLATFORM_COMPONENT(CapsuleCollider);

}  // namespace platform
